/*
 * Connects the invoice entry form's datasets to the database and builds the dialogs that edit
 * their rows. LigaConsultas gives each dataset its SQL, and the editable ones also get an update
 * object with write commands and events around open, insert and post. Insert handlers take keys
 * from sequences, and post handlers pass the row to rule functions that throw ERecusaNota, which
 * goes on to Recusa. The handlers share conn_, the header row in lista_.Q_Nota_Entrada and the
 * current key from Nota(). It has to run before the datasets are opened, since formats and field
 * flags are set in AfterOpen.
 */
#include "inbound/forms/U_Nota_Entrada_Detalhe_Novo.h"

#include "inbound/item_entrada.h"
#include "inbound/linhas_nota_entrada.h"

#include <QAction>
#include <QTabBar>
#include <cmath>
#include <set>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_Preview.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/boletim_nota_entrada.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/compensacao_nota_entrada.h"
#include "inbound/contrato_comissao_nota_entrada.h"
#include "inbound/distribuicao_financeira_nota.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/documentos_relacionados.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "inbound/forms/U_Nota_Entrada_Detalhe_Titulos_Compensacao.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "inbound/forms/ao_entrar.h"
#include "inbound/forms/grade_nota_entrada.h"
#include "inbound/historico_bem.h"
#include "inbound/invoices_nota_entrada.h"
#include "inbound/lancamento_item_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/nota_entrada.h"
#include "inbound/ordem_compra_nota_entrada.h"
#include "inbound/protocolo_pagamento.h"
#include "inbound/recalculo_itens_nota.h"
#include "inbound/titulos_nota_entrada.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/anexos_titulo_pagar.h"
#include "payables/titulos_pagar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {
namespace {

using entrada::tela::Num;
using entrada::tela::Recusa;

}  // namespace

namespace {

// The typed-in producer note's columns, written only for a row of kind 'P' (`tipo`: the new
// kind's parameter on insert, the stored column on change); `atribuicao` gives "COLUMN = ".
std::string NotaProdutorDigitada(const std::string& tipo, bool atribuicao) {
  // Each pair is a table column and the expression that feeds it. Five parameters lack the NP_
  // prefix because they carry the dataset's general document fields, such as ESPECIE and SERIE.
  // The order must stay equal to the NP_ columns at the end of the insert's column list, as the
  // insert form of this text has no column names and matches by position only.
  static const std::pair<const char*, const char*> kColunas[] = {
      {"NP_MODELO_DOCUMENTO_FISCAL", ":NP_MODELO_DOCUMENTO_FISCAL"},
      {"NP_ESPECIE", ":ESPECIE"},
      {"NP_CHAVE_ACESSO", ":CHAVE_ACESSO"},
      {"NP_NUMERO_NOTA_FISCAL_PRODUTOR", "TO_NUMBER(:NUMERO_DOCUMENTO)"},
      {"NP_SERIE", ":SERIE"},
      {"NP_ID_PROPRIEDADE_RURAL", ":NP_ID_PROPRIEDADE_RURAL"},
      {"NP_ID_ENTIDADE", ":NP_ID_ENTIDADE"},
      {"NP_DATA_EMISSAO", ":DATA_EMISSAO"}};
  // With ":TIPO" and false, the text starts "CASE WHEN :TIPO = 'P' THEN
  // :NP_MODELO_DOCUMENTO_FISCAL END, CASE WHEN ...". With "TIPO" and true, the second entry reads
  // "NP_ESPECIE = CASE WHEN TIPO = 'P' THEN :ESPECIE END". The CASE has no ELSE, so a row of
  // another kind gets NULL in all these columns.
  std::string r;
  for (const auto& [coluna, valor] : kColunas)
    r += std::string(r.empty() ? "" : ", ") + (atribuicao ? std::string(coluna) + " = " : "") +
         "CASE WHEN " + tipo + " = 'P' THEN " + valor + " END";
  // The text has no comma at either end, so the caller must put one before it when other columns
  // come first.
  return r;
}

// Reads the invoice's lines with the descriptions the grid and dialogs show. The joins are LEFT
// joins, so a line with no material, warehouse or asset data still appears. The exporter's
// supplier is picked with MIN and the material's supplier code with MAX, because one entity may
// have several suppliers and a plain join would repeat the line. The test against 'EX' sits in the
// ON clause, so it empties only the state's name and does not drop the line. The PREV_ totals and
// SELECIONADO are constants that give the form columns to fill in memory.
const char* const kSqlItens =
    "SELECT I.*, M.DESCRICAO DESCRICAO_MATERIAL, M.DESCRICAO NOME_MATERIAL, M.UNIDADE, "
    "A.NOME NOME_ALMOXARIFADO, M.ID_CLASSIFICACAO_FISCAL, CF.CODIGO_NCM, "
    "NAT.NOME DESCRICAO_NATUREZA_OPERACAO, M.UTILIZA_LOTE_VALIDADE, "
    "(SELECT MAX(PR.CODIGO_PRODUTO_ANP) FROM KAPRO_VEN.PRODUTO PR WHERE PR.CODIGO_MATERIAL = "
    "I.CODIGO_MATERIAL) CODIGO_PRODUTO_ANP, CAST(0 AS NUMBER(15, 2)) PREV_TOTAL_PRINCIPAL, "
    "CAST(0 AS NUMBER(15, 2)) PREV_TOTAL_ADICIONAL, CAST(0 AS NUMBER(15, 2)) PREV_TOTAL_GERAL, "
    "UFD.NOME UF_DESEMBARACO_DESCRICAO, FEX.CODIGO_FORNECEDOR CODIGO_FORNECEDOR_EXPORTADOR, "
    "FEX.RAZAO_SOCIAL RAZAO_FORNECEDOR_EXPORTADOR, ENI.NOME NOME_INTERMEDIADOR, "
    "BCAT.DESCRICAO DESC_CATEGORIA, BCAT.CALCULAR_DEPRECIACAO, BMAR.DESCRICAO DESC_MARCA_BEM, "
    "BMDL.DESCRICAO DESC_MODELO_BEM, BOC.DESCRICAO DESC_OBJETO_CUSTO, BLOC.DESCRICAO DESC_LOCAL, "
    "BAGR.DESCRICAO DESC_AGREGADO, (SELECT MIN(NS.NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA NS "
    "WHERE NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA) NOTA_REMESSA, 0 SELECIONADO, "
    "(SELECT MIN(SO.DESCRICAO) FROM KAPRO_FIS.SITUACAO_TRIBUTARIA SO WHERE "
    "SO.CODIGO_SITUACAO_TRIBUTARIA = I.IMPRIME_OBS_CST_ICMS_NOTA) DESC_CST_OBS_ICMS, "
    "(SELECT MAX(MF.CODIGO_MATERIAL_FORNECEDOR) FROM KAPRO_MAT.MATERIAL_FORNECEDOR MF WHERE "
    "MF.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND MF.CODIGO_FORNECEDOR = (SELECT "
    "NE.CODIGO_FORNECEDOR FROM KAPRO_MAT.NOTA_ENTRADA NE WHERE NE.SEQUENCIAL_NOTA_ENTRADA = "
    "I.SEQUENCIAL_NOTA_ENTRADA)) CODIGO_MATERIAL_FORNECEDOR FROM "
    "KAPRO_MAT.ITEM_ENTRADA I LEFT JOIN KAPRO_FIS.CATEGORIA "
    "BCAT ON BCAT.ID_CATEGORIA = I.ID_CATEGORIA_BEM LEFT JOIN KAPRO_FIS.MARCA_BEM BMAR ON "
    "BMAR.ID_MARCA_BEM = I.ID_MARCA_BEM LEFT JOIN KAPRO_FIS.MODELO_BEM BMDL ON BMDL.ID_MODELO_BEM "
    "= I.ID_MODELO_BEM LEFT JOIN KAPRO_GER.OBJETO_CUSTO BOC ON BOC.CODIGO_OBJETO_CUSTO = "
    "I.CODIGO_OBJETO_CUSTO_BEM LEFT JOIN KAPRO_FIS.LOCAL BLOC ON BLOC.ID_LOCAL = I.ID_LOCAL_BEM "
    "LEFT JOIN KAPRO_FIS.BEM BAGR ON BAGR.ID_BEM = I.ID_AGREGADO LEFT JOIN KAPRO_MAT.ESTADO UFD ON "
    "UFD.UF = I.UF_DESEMBARACO AND "
    "UFD.UF <> 'EX' LEFT JOIN KAPRO_MAT.FORNECEDOR FEX ON FEX.CODIGO_FORNECEDOR = (SELECT "
    "MIN(X.CODIGO_FORNECEDOR) FROM KAPRO_MAT.FORNECEDOR X WHERE X.ID_ENTIDADE = "
    "I.ID_ENTIDADE_EXPORTADOR) LEFT JOIN KAPRO_VEN.ENTIDADE ENI ON ENI.ID_ENTIDADE = "
    "I.IMPORT_ID_ENTIDADE_INTER LEFT JOIN "
    "KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL LEFT JOIN "
    "KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL "
    "LEFT JOIN KAPRO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO "
    "LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = "
    "I.CODIGO_NATUREZA_OPERACAO WHERE "
    "I.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA ORDER BY I.SEQUENCIAL_ITEM_ENTRADA";
// First part of the ITEM_ENTRADA columns that the line's update commands write; LigaConsultas
// appends entrada::kColunasItemEntrada to it. The key is not in this list because ComandosTabela
// receives it separately. Only real columns of the table belong here, not the joined descriptions
// of kSqlItens.
const char* const kItemColunas[] = {"CODIGO_MATERIAL",
                                    "IMPRIME_OBS_LIVROS",
                                    "IMPRIME_OBS_CST_ICMS_NOTA",
                                    "IMPRIME_OBS_ALIQUOTA_ICMS",
                                    "IMPRIME_OBS_ALIQUOTA_REDUCAO",
                                    "IMPRIME_OBS_BASE_CALCULO_ICMS",
                                    "IMPRIME_OBS_VALOR_ICMS",
                                    "CODIGO_NATUREZA_OPERACAO",
                                    "QUANTIDADE",
                                    "VALOR_UNITARIO",
                                    "VALOR_TOTAL",
                                    "VALOR_DESCONTO_ITEM",
                                    "BASE_CALCULO_ICMS",
                                    "ALIQUOTA_ICMS",
                                    "VALOR_ICMS",
                                    "ALIQUOTA_IPI",
                                    "VALOR_IPI",
                                    "VALOR_FRETE",
                                    "SITUACAO_TRIBUTARIA",
                                    "SEQUENCIAL_NOTA_ENTRADA",
                                    "UTILIZACAO",
                                    "QUANTIDADE_UND",
                                    "ICMS_DIFERIDO",
                                    "UF_DESEMBARACO",
                                    "CODIGO_ALMOXARIFADO",
                                    "CODIGO_SITUACAO_TRIBUTARIA",
                                    "REDUCAO_ICMS",
                                    "DIFERENCIAL_ALIQUOTA",
                                    "ALIQUOTA_ICMS_INTERNO",
                                    "ALIQUOTA_ICMS_NFE",
                                    "ALIQUOTA_IPI_NFE"};

// The invoice's ICMS, IPI, PIS, COFINS and (but on a freight invoice, :FRETE 1) ISS lines.
const char* const kSqlTributacao =
    "SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.SEQUENCIAL_NOTA_ENTRADA, T.CODIGO_TIPO_IMPOSTO, "
    "CASE T.CODIGO_TIPO_IMPOSTO WHEN 1 THEN CASE WHEN (SELECT MAX(C.CODIGO_PAIS_EMPRESA) FROM "
    "KAPRO.CONFIG_KAPRO C) = 5860 THEN 'IVA' ELSE 'ICMS' END WHEN 2 THEN 'IPI' WHEN 3 THEN 'PIS' "
    "WHEN 4 THEN 'COFINS' ELSE 'ISS' END IMPOSTO, T.CODIGO_TIPO_TRIBUTACAO, CASE "
    "T.CODIGO_TIPO_TRIBUTACAO WHEN 1 THEN 'Tributado' WHEN 2 THEN 'Isentas' WHEN 3 THEN 'Outras' "
    "WHEN 4 THEN 'Diferença' ELSE 'Substituição Tributária' END TRIBUTACAO, "
    "T.CODIGO_NATUREZA_OPERACAO, N.NOME DESCRICAO_NATUREZA_OPERACAO, T.BASE_CALCULO, T.ALIQUOTA, "
    "T.IMPOSTO_CREDITADO, T.OBSERVACOES, T.REDUCAO_BASE_ICMS, T.IMPOSTO_CALCULADO, "
    "T.ID_TRIBUTACAO_BASE, T.ALIQUOTA_ICMS_CORRESP, T.ORIGEM FROM KAPRO_MAT.TRIBUTACAO_ENTRADA T "
    "LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO N ON N.CODIGO_NATUREZA_OPERACAO = "
    "T.CODIGO_NATUREZA_OPERACAO WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND "
    "(T.CODIGO_TIPO_IMPOSTO IN (1, 2, 3, 4) OR (T.CODIGO_TIPO_IMPOSTO = 11 AND :FRETE = 0)) AND "
    "T.CODIGO_TIPO_TRIBUTACAO BETWEEN 1 AND 5 ORDER BY T.CODIGO_TIPO_IMPOSTO, "
    "T.CODIGO_NATUREZA_OPERACAO";

// SEQUENCIAL_NOTA_ENTRADA is the freight invoice being edited, and SEQUENCIAL_NOTA_RATEADA is the
// invoice that takes a share of the freight. The number, dates, totals and supplier come from the
// second one, so the grid shows who receives the freight and not who charged it.
const char* const kSqlFrete =
    "SELECT /*PRG #1754*/ F.ID_FRETE_NOTA_ENTRADA, F.SEQUENCIAL_NOTA_ENTRADA, "
    "F.SEQUENCIAL_NOTA_RATEADA, F.VALOR_FRETE, N.NOTA_ENTRADA, N.SERIE, N.ESPECIE, "
    "N.DATA_ENTRADA, N.TOTAL_PRODUTOS, N.VALOR_TOTAL, FO.RAZAO_SOCIAL, FO.CODIGO_FORNECEDOR FROM "
    "KAPRO_MAT.FRETE_NOTA_ENTRADA F LEFT JOIN KAPRO_MAT.NOTA_ENTRADA N ON "
    "N.SEQUENCIAL_NOTA_ENTRADA = F.SEQUENCIAL_NOTA_RATEADA LEFT JOIN KAPRO_MAT.FORNECEDOR FO ON "
    "FO.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR WHERE F.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA ORDER BY F.ID_FRETE_NOTA_ENTRADA";

// The cost lines with the names of their cost object and commitment. Both are LEFT joins, so a
// line that has only one of the two codes is still listed. ORIGEM is selected because it decides
// whether the line may be deleted.
const char* const kSqlCusto =
    "SELECT C.ID_NOTA_ENTRADA_CUSTO, C.SEQUENCIAL_NOTA_ENTRADA, C.CODIGO_OBJETO_CUSTO, "
    "O.DESCRICAO DESCRICAO_OBJETO_CUSTO, C.CODIGO_EMPENHO, E.DESCRICAO DESCRICAO_EMPENHO, "
    "C.VALOR, C.ORIGEM FROM KAPRO_MAT.NOTA_ENTRADA_CUSTO C LEFT JOIN KAPRO_GER.OBJETO_CUSTO O ON "
    "O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO LEFT JOIN KAPRO_GER.EMPENHO E ON "
    "E.CODIGO_EMPENHO = C.CODIGO_EMPENHO WHERE C.SEQUENCIAL_NOTA_ENTRADA = "
    ":SEQUENCIAL_NOTA_ENTRADA ORDER BY C.ID_NOTA_ENTRADA_CUSTO";

}  // namespace

// The datasets of the tabs, their update commands and events, and the line dialogs.
void TF_Nota_Entrada_Detalhe_Novo::LigaConsultas() {
  Q_Item_Entrada.SQL.SetText(kSqlItens);
  // With cached updates a posted line stays in memory until ApplyUpdates sends it, and this method
  // does not call that for the lines. A successful post therefore does not yet mean that the
  // line's row is in the table.
  Q_Item_Entrada.SetCachedUpdates(true);
  Q_Item_Entrada.SetUpdateObject(&Upd_Item_Entrada);
  entrada::ComandosTabela(
      Upd_Item_Entrada, "KAPRO_MAT.ITEM_ENTRADA", "SEQUENCIAL_ITEM_ENTRADA", [] {
        // The lambda is called on the spot to join the two column lists into the single vector
        // that ComandosTabela takes.
        std::vector<const char*> c(std::begin(kItemColunas), std::end(kItemColunas));
        c.insert(c.end(), entrada::kColunasItemEntrada.begin(), entrada::kColunasItemEntrada.end());
        return c;
      }());
  Q_Item_Entrada.AfterOpen = [this](data::DataSet& q) {
    // These columns come from joins, subqueries or constants and not from ITEM_ENTRADA. Clearing
    // their ProviderFlags keeps them out of what is written back, so a display column added to
    // kSqlItens needs an entry here too.
    for (const char* c : {"DESCRICAO_MATERIAL",
                          "NOME_MATERIAL",
                          "UNIDADE",
                          "NOME_ALMOXARIFADO",
                          "ID_CLASSIFICACAO_FISCAL",
                          "CODIGO_NCM",
                          "CODIGO_PRODUTO_ANP",
                          "PREV_TOTAL_PRINCIPAL",
                          "PREV_TOTAL_ADICIONAL",
                          "PREV_TOTAL_GERAL",
                          "DESCRICAO_NATUREZA_OPERACAO",
                          "UTILIZA_LOTE_VALIDADE",
                          "UF_DESEMBARACO_DESCRICAO",
                          "CODIGO_FORNECEDOR_EXPORTADOR",
                          "RAZAO_FORNECEDOR_EXPORTADOR",
                          "NOME_INTERMEDIADOR",
                          "SELECIONADO",
                          "CODIGO_MATERIAL_FORNECEDOR",
                          "NOTA_REMESSA",
                          "DESC_CST_OBS_ICMS"})
      q.FieldByName(c).ProviderFlags = 0;
    // The same exclusion for the asset descriptions, whose names are kept in a shared list.
    // FieldByName is called for each of them, so the list and the aliases in kSqlItens have to
    // change together.
    for (const char* c : entrada::kColunasDescricaoBem) q.FieldByName(c).ProviderFlags = 0;
    entrada::FormataLinhas(q);
    // Ticking a line in the grid marks its post as a selection.
    q.FieldByName("SELECIONADO").OnChange = [this](data::Field&) { vSelecao = true; };
  };
  LigaEventosItens();
  // The order of steps matters: the line is checked first, then its CIAP instalments, and only
  // then are its assets saved and the line prepared for writing. A refusal in the first two steps
  // must come before GravaBensItem has done anything.
  Q_Item_Entrada.BeforePost = [this](data::DataSet& q) {
    // Ticking SELECIONADO edits the row, so the grid posts it although no stored value changed.
    // This return spares that post the checks and the asset saving. As long as vSelecao stays true
    // every post of a line takes this way out, so it has to be false again before a real edit is
    // posted.
    if (vSelecao) return;
    entrada::ContextoItem ctx;
    ctx.ImportandoMultiCTe = ImportandoMultiCTe;
    std::string controle;
    try {
      // Besides throwing, the check reports through `controle` the object name of the input that
      // caused the refusal. Renaming a widget in the line dialog therefore breaks the focus step
      // below, without a compile error.
      entrada::ChecaLancamentoItem(conn_, q, lista_.Q_Nota_Entrada, ctx, &controle);
    } catch (const entrada::ERecusaNota& e) {
      // findChild returns null when the dialog has no widget of that name, and a disabled widget
      // cannot take the focus, so both cases are passed over and the refusal is still reported.
      if (auto* w = F_Nota_Entrada_Detalhe_Item_Novo->findChild<QWidget*>(
              QString::fromStdString(controle)))
        if (w->isEnabled()) w->setFocus();
      // The catch block does not return or abort by itself. Ending the post is left to Recusa, and
      // the steps below count on a line that passed the check.
      Recusa(e);
    }
    // Read once per post and handed to both the instalment check and the asset saving, so the two
    // work from the same settings.
    const entrada::ControlePatrimonial patrimonio =
        entrada::LeControlePatrimonial(conn_, lista_.Q_Nota_Entrada);
    // While the line dialog is generating the CIAP instalments, the sum check is replaced by an
    // empty text, which counts as no objection. Otherwise ValidaSomaParcelaCiap returns the
    // message to show, or an empty text when the sum is accepted.
    const std::string ciap = F_Nota_Entrada_Detalhe_Item_Novo->GerandoParcelasCiap
                                 ? std::string()
                                 : entrada::ValidaSomaParcelaCiap(conn_, q, patrimonio);
    // This check answers with a text instead of an exception, so the message is shown here and
    // Abort then stops the post, leaving the row in edit for correction.
    if (!ciap.empty()) {
      ui::MessageDlg(ciap, ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    }
    entrada::GravaBensItem(conn_, q, patrimonio,
                           lista_.Q_Nota_Entrada.FieldByName("CODIGO_EMPRESA").AsFloat());
    entrada::PreparaGravacaoLinha(q);
  };
  // Only the text is set, with no update object, so the tax grid is for display. The query has two
  // parameters, and :FRETE must be given along with the invoice key before opening: 1 hides the
  // lines of tax type 11, 0 shows them.
  Q_Grid_Tributacao.SQL.SetText(kSqlTributacao);
  Q_Frete_Nota.SQL.SetText(kSqlFrete);
  Q_Frete_Nota.SetCachedUpdates(true);
  Q_Frete_Nota.SetUpdateObject(&Upd_Frete_Nota);
  // Only the two invoice keys and the freight amount are written; everything else in kSqlFrete
  // belongs to the linked invoice or its supplier.
  entrada::ComandosTabela(Upd_Frete_Nota, "KAPRO_MAT.FRETE_NOTA_ENTRADA", "ID_FRETE_NOTA_ENTRADA",
                          {"SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_RATEADA", "VALOR_FRETE"});
  Q_Frete_Nota.AfterOpen = [](data::DataSet& q) {
    // VALOR_TOTAL here is the linked invoice's total, read through the join, so it is left out of
    // the update. VALOR_FRETE is not in the list because it is the stored share.
    for (const char* c : {"NOTA_ENTRADA", "SERIE", "ESPECIE", "DATA_ENTRADA", "TOTAL_PRODUTOS",
                          "VALOR_TOTAL", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR"})
      q.FieldByName(c).ProviderFlags = 0;
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "###,###,##0.00";
  };
  Q_Frete_Nota.AfterInsert = [this](data::DataSet& q) {
    // The key is drawn from the sequence as soon as the row is inserted, not when it is saved. A
    // cancelled insert uses up its number, so gaps in the keys are normal. The same holds for the
    // other AfterInsert handlers below.
    q.FieldByName("ID_FRETE_NOTA_ENTRADA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_FRETE_NOTA_ENTRADA"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  };
  // A linked invoice entered on another day than the freight invoice is linked only when asked.
  Q_Frete_Nota.BeforePost = [this](data::DataSet& q) {
    auto st = conn_.Prepare(
        "SELECT NOTA_ENTRADA, DATA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :NOTA");
    st->SetParam("NOTA", q.FieldByName("SEQUENCIAL_NOTA_RATEADA").AsVariant());
    st->Execute();
    // When the linked invoice is not found or has no entry date there is nothing to compare, and
    // the post goes on without a question.
    if (!st->Next() || st->IsNull(1)) return;
    const std::string numero = st->AsString(0);
    const std::string entrada = FormatDateTime("dd/mm/yyyy", st->AsDateTime(1));
    st->Close();
    const data::Field& f = lista_.Q_Nota_Entrada.FieldByName("DATA_ENTRADA");
    // A freight invoice with no entry date gives an empty text, which differs from any formatted
    // date, so the question is asked in that case too.
    const std::string frete = f.IsNull() ? "" : FormatDateTime("dd/mm/yyyy", f.AsDateTime());
    // Comparing the formatted texts leaves out the time of day: entries at 08:00 and 17:30 of the
    // same day count as equal.
    if (entrada == frete) return;
    // Only Yes lets the post continue. Any other result, including a closed box, ends in Abort and
    // the link is not posted.
    if (ui::MessageDlg("A nota entrada " + numero +
                           " a qual irá fazer o rateio possui data "
                           "entrada " +
                           entrada + " diferente da nota do frete " + frete +
                           ", deseja prosseguir ?",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
      Abort();
  };
  Q_DistribuicaoCusto.SQL.SetText(kSqlCusto);
  Q_DistribuicaoCusto.SetCachedUpdates(true);
  Q_DistribuicaoCusto.SetUpdateObject(&Upd_DistribuicaoCusto);
  // ORIGEM is among the written columns, so the mark set at insert reaches the table and still
  // tells typed lines from the system's when the invoice is opened again.
  entrada::ComandosTabela(
      Upd_DistribuicaoCusto, "KAPRO_MAT.NOTA_ENTRADA_CUSTO", "ID_NOTA_ENTRADA_CUSTO",
      {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_OBJETO_CUSTO", "CODIGO_EMPENHO", "VALOR", "ORIGEM"});
  Q_DistribuicaoCusto.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"DESCRICAO_OBJETO_CUSTO", "DESCRICAO_EMPENHO"})
      q.FieldByName(c).ProviderFlags = 0;
  };
  Q_DistribuicaoCusto.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_NOTA_ENTRADA_CUSTO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_ENTRADA_CUSTO"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    // "M" marks a line entered on this form. The delete button looks for "A", so a line marked
    // here stays deletable while the invoice's status allows it.
    q.FieldByName("ORIGEM").SetAsString("M");
    // A new line proposes the whole amount still to distribute.
    q.FieldByName("VALOR").SetAsFloat(entrada::TotalCusto(conn_, Nota()).ADistribuir);
  };
  Q_DistribuicaoCusto.BeforePost = [this](data::DataSet& q) {
    try {
      // The rule function gets the header and the line being posted, since the check depends on
      // both. A refusal reaches the user through Recusa, as with the item lines.
      entrada::VerificaLinhaDistribuicao(conn_, lista_.Q_Nota_Entrada, q);
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
  };
  // The system's lines (ORIGEM A) are rebuilt by the cost routines, never deleted here.
  Q_DistribuicaoCusto.AfterScroll = [this](data::DataSet& q) {
    // The status is read from the header on every move between lines, so the button follows both
    // the current line and the invoice.
    const std::string s = lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString();
    // On a closed invoice the handler leaves the button as it was, so whoever closes or opens the
    // invoice sets its state.
    if (s == "F") return;
    // Deleting needs an allowed status, a current line and an origin other than "A". For example,
    // with status "R" the button is off even on an "M" line. IsEmpty is tested before ORIGEM, so
    // the field is not read when there is no line.
    b_ExcluiCusto->setEnabled(s != "C" && s != "R" && s != "O" && !q.IsEmpty() &&
                              q.FieldByName("ORIGEM").AsString() != "A");
  };
  Q_Titulo_Pagar.SQL.SetText(entrada::kSqlTitulosNota);
  // A title of a withheld tax or of the DIFAL (it carries its tax line) may be changed, not
  // deleted; a closed invoice's buttons stay as they are.
  Q_Titulo_Pagar.AfterScroll = [this](data::DataSet& q) {
    if (lista_.Q_Nota_Entrada.FieldByName("SITUACAO").AsString() == "F") return;
    // Both buttons need a current title, no title approval in force and
    // v_credito_icms_ativo_permanente equal to 0. If one of these fails, the title can be neither
    // changed nor deleted here.
    const bool livre =
        !lista_.v_AprovacaoTituloPagar && !q.IsEmpty() && v_credito_icms_ativo_permanente == 0;
    b_modifica_vencimento->setEnabled(livre);
    // A title whose SEQUENCIAL_TRIBUTACAO_ENTRADA is, say, 15 keeps the change button but loses
    // the delete button; one with a null there has both.
    b_exclui_vencimento->setEnabled(livre &&
                                    q.FieldByName("SEQUENCIAL_TRIBUTACAO_ENTRADA").IsNull());
  };
  Q_Titulo_Compensacao.SQL.SetText(entrada::kSqlTitulosCompensados);
  Q_HistoricoEquip.SQL.SetText(entrada::kSqlHistoricoEquip);
  Q_HistoricoEquip.SetCachedUpdates(true);
  Q_HistoricoEquip.SetUpdateObject(&Upd_HistoricoEquip);
  Upd_HistoricoEquip.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO (ID_HISTORICO_NOTA_EQUIPAMENTO, ID_BEM, "
      "SEQUENCIAL_NOTA_ENTRADA, OBSERVACOES) VALUES (:ID_HISTORICO_NOTA_EQUIPAMENTO, :ID_BEM, "
      ":SEQUENCIAL_NOTA_ENTRADA, :OBSERVACOES)");
  // The WHERE uses the OLD_ value, the key as it was read, so the right row is found whatever the
  // edit did. SEQUENCIAL_NOTA_ENTRADA is not in the SET list, so a record cannot move to another
  // invoice.
  Upd_HistoricoEquip.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO SET ID_BEM = :ID_BEM, OBSERVACOES = "
      ":OBSERVACOES WHERE ID_HISTORICO_NOTA_EQUIPAMENTO = :OLD_ID_HISTORICO_NOTA_EQUIPAMENTO");
  Upd_HistoricoEquip.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO WHERE ID_HISTORICO_NOTA_EQUIPAMENTO = "
      ":OLD_ID_HISTORICO_NOTA_EQUIPAMENTO");
  Q_HistoricoEquip.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q.FieldByName("ID_HISTORICO_NOTA_EQUIPAMENTO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_HISTORICO_NOTA_EQUIPAMENTO"));
  };
  Q_HistoricoEquip.BeforePost = [this](data::DataSet& q) {
    try {
      entrada::VerificaHistoricoBem(conn_, Nota(), q);
    } catch (const entrada::ERecusaNota& e) {
      // The focus is set before Recusa, because nothing after that call can be relied on to run.
      // The dialog is created at the end of this method, so no history row may be posted before
      // then.
      F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->DBEdit4->setFocus();
      Recusa(e);
    }
  };
  Q_NotaEntradaInvoice.SQL.SetText(entrada::kSqlNotaEntradaInvoice);
  Q_NotaEntradaInvoice.SetCachedUpdates(true);
  Q_NotaEntradaInvoice.SetUpdateObject(&Upd_NotaEntradaInvoice);
  Upd_NotaEntradaInvoice.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_INVOICE (ID_NOTA_ENTRADA_INVOICE, "
      "SEQUENCIAL_NOTA_ENTRADA, ID_INVOICE, VALOR) VALUES (:ID_NOTA_ENTRADA_INVOICE, "
      ":SEQUENCIAL_NOTA_ENTRADA, :ID_INVOICE, :VALOR)");
  Upd_NotaEntradaInvoice.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_INVOICE SET ID_INVOICE = :ID_INVOICE, VALOR = :VALOR WHERE "
      "ID_NOTA_ENTRADA_INVOICE = :OLD_ID_NOTA_ENTRADA_INVOICE");
  Upd_NotaEntradaInvoice.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_INVOICE WHERE ID_NOTA_ENTRADA_INVOICE = "
      ":OLD_ID_NOTA_ENTRADA_INVOICE");
  Q_NotaEntradaInvoice.AfterOpen = [](data::DataSet& q) {
    // These columns describe the linked invoice and are not in NOTA_ENTRADA_INVOICE, so they are
    // kept out of the update. The three commands above write only the link and its value.
    for (const char* c : {"NUMERO_INVOICE", "ID_ORDEM_VENDA", "DESCRICAO", "CODIGO_EMPRESA"})
      q.FieldByName(c).ProviderFlags = 0;
    q.FieldByName("VALOR").DisplayFormat = "###,###,##0.00";
  };
  Q_NotaEntradaInvoice.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q.FieldByName("ID_NOTA_ENTRADA_INVOICE")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_ENTRADA_INVOICE"));
  };
  Q_NotaEntradaInvoice.BeforePost = [this](data::DataSet& q) {
    // With the invoice tab hidden the link is not checked, and the post goes through as it is.
    if (!PageControl1->isTabVisible(PageControl1->indexOf(TabInvoice))) return;
    try {
      entrada::VerificaInvoiceRelacionada(conn_, q);
    } catch (const entrada::ERecusaNota& e) {
      // The change goes: a new link disappears, a changed one keeps its invoice.
      q.Cancel();
      Recusa(e);
    }
  };
  // Each link is written at once.
  auto gravaInvoices = [this](data::DataSet&) {
    // ApplyUpdates sends the cached change, Commit makes it permanent, and only then does
    // CommitUpdates empty the cache. If one of the first two throws, CommitUpdates is not reached
    // and the change is still pending in the dataset. SomaInvoices comes last so that the sum is
    // taken after the write.
    db::Transaction t(conn_);
    Q_NotaEntradaInvoice.ApplyUpdates();
    t.Commit();
    Q_NotaEntradaInvoice.CommitUpdates();
    SomaInvoices();
  };
  // The lambda captures only `this`, so the copies held by the two events stay valid after this
  // method returns. Deleting a link goes through the same write and the same new sum as posting
  // one.
  Q_NotaEntradaInvoice.AfterPost = gravaInvoices;
  Q_NotaEntradaInvoice.AfterDelete = gravaInvoices;
  Q_TipoDocRelacionados.SQL.SetText(entrada::SqlTiposDocumentosRelacionados());
  q_DocumentosRelacionados.SQL.SetText(entrada::kSqlDocumentosRelacionados);
  q_DocumentosRelacionados.SetCachedUpdates(true);
  q_DocumentosRelacionados.SetUpdateObject(&UPD_DocumentosRelacionados);
  // DECODE turns a related invoice key of 0 into NULL and leaves the rest alone: 0 is stored as
  // NULL, 123 as 123. The text from NotaProdutorDigitada closes the VALUES list, so the NP_
  // columns must remain the last eight in the column list.
  UPD_DocumentosRelacionados.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
      "SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, TIPO, "
      "VALOR_RATEIO, SEQUENCIAL_ROMANEIO, ID_CTE, ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO, "
      "NP_MODELO_DOCUMENTO_FISCAL, NP_ESPECIE, NP_CHAVE_ACESSO, NP_NUMERO_NOTA_FISCAL_PRODUTOR, "
      "NP_SERIE, NP_ID_PROPRIEDADE_RURAL, NP_ID_ENTIDADE, NP_DATA_EMISSAO) VALUES "
      "(:ID_NOTA_ENTRADA_DOCUMENTOS, :SEQUENCIAL_NOTA_ENTRADA, DECODE(:NOTA_ENTRADA_RELACIONADA, "
      "0, NULL, :NOTA_ENTRADA_RELACIONADA), DECODE(:NOTA_SAIDA_RELACIONADA, 0, NULL, "
      ":NOTA_SAIDA_RELACIONADA), :TIPO, :VALOR_RATEIO, :SEQUENCIAL_ROMANEIO, :ID_CTE, "
      ":ID_NOTA_FISCAL_PRODUTOR, :ID_RECEBIMENTO_GADO, " +
      NotaProdutorDigitada(":TIPO", false) + ")");
  // TIPO is not in the SET list, so a document keeps the kind it was inserted with, and the CASE
  // expressions test the stored column instead of a parameter. Changing a row of a kind other than
  // 'P' sets its NP_ columns to NULL.
  UPD_DocumentosRelacionados.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS SET NOTA_ENTRADA_RELACIONADA = "
      "DECODE(:NOTA_ENTRADA_RELACIONADA, 0, NULL, :NOTA_ENTRADA_RELACIONADA), "
      "NOTA_SAIDA_RELACIONADA = DECODE(:NOTA_SAIDA_RELACIONADA, 0, NULL, "
      ":NOTA_SAIDA_RELACIONADA), VALOR_RATEIO = :VALOR_RATEIO, SEQUENCIAL_ROMANEIO = "
      ":SEQUENCIAL_ROMANEIO, ID_CTE = :ID_CTE, ID_NOTA_FISCAL_PRODUTOR = "
      ":ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO = :ID_RECEBIMENTO_GADO, " +
      NotaProdutorDigitada("TIPO", true) +
      " WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :OLD_ID_NOTA_ENTRADA_DOCUMENTOS");
  q_DocumentosRelacionados.AfterOpen = [](data::DataSet& q) {
    for (const char* c : {"VALOR_TOTAL", "VALOR_FRETE", "VALOR_RATEIO"})
      q.FieldByName(c).DisplayFormat = "0.00";
    // All columns are made writable, because the typed producer note is filled in through general
    // fields such as ESPECIE, SERIE and DATA_EMISSAO, which the commands above read as parameters
    // and store under NP_ names.
    for (int i = 0; i < q.FieldCount(); ++i) q.Fields(i).ReadOnly = false;
  };
  q_DocumentosRelacionados.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS"));
    data::DataSet& n = lista_.Q_Nota_Entrada;
    // With manual apportionment, a new document starts with the amount that
    // RetornaValorPendenteRel still finds pending for the invoice. In the other mode the field is
    // left as the insert made it.
    if (Num(n.FieldByName("RATEIO_MANUAL")) == 1)
      q.FieldByName("VALOR_RATEIO").SetAsFloat(entrada::RetornaValorPendenteRel(conn_, Nota()));
    // Only when the header's related document type is "NP" is the new row prepared as a typed
    // producer note, with the header passed along as a source.
    if (n.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString() == "NP")
      entrada::IniciaNotaProdutorDigitada(conn_, q, n);
  };
  q_DocumentosRelacionados.BeforePost = [this](data::DataSet& q) {
    // The check needs the state of the document dialog, so a row posted while no dialog exists
    // goes through without it.
    if (F_Documento == nullptr) return;
    entrada::DialogoDocumento estado = F_Documento->Estado();
    try {
      // The insert state tells the rule function whether the document is new or changed.
      // RomaneioInteiro is assigned only if the check returns; after a refusal it keeps its
      // earlier value.
      F_Documento->RomaneioInteiro =
          entrada::VerificaDocumentoRelacionado(conn_, q, lista_.Q_Nota_Entrada, estado,
                                                q.State() == data::DataSetState::Insert, vNF_Frete);
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
  };
  Q_NotaEntradaAnexos.SQL.SetText(pagar::SqlAnexosNotaEntrada());
  Q_Ordem_Compra_Entregue.SQL.SetText(entrada::SqlOrdensNota());
  Q_Ordem_Compra_Entregue.SetCachedUpdates(true);
  Q_Ordem_Compra_Entregue.SetUpdateObject(&Upd_Ordem_Compra_Entregue);
  // The link takes the order's emission and value (the closing compares what orders deliver).
  Upd_Ordem_Compra_Entregue.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
      "SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, DATA_EMISSAO, VALOR_ORDEM, "
      "VALOR_ENTREGUE) SELECT :ID_ORDEM_COMPRA_ENTREGUE, :SEQUENCIAL_NOTA_ENTRADA, "
      "OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, OC.DATA_EMISSAO, OC.VALOR_TOTAL, "
      "OC.VALOR_TOTAL FROM KAPRO_MAT.ORDEM_COMPRA OC WHERE OC.ANO_ORDEM_COMPRA = "
      ":ANO_ORDEM_COMPRA AND OC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA");
  Upd_Ordem_Compra_Entregue.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.ORDEM_COMPRA_ENTREGUE SET SEQUENCIAL_NOTA_ENTRADA = "
      ":SEQUENCIAL_NOTA_ENTRADA, ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA = "
      ":NUMERO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_ENTREGUE = :OLD_ID_ORDEM_COMPRA_ENTREGUE");
  Upd_Ordem_Compra_Entregue.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE ID_ORDEM_COMPRA_ENTREGUE = "
      ":OLD_ID_ORDEM_COMPRA_ENTREGUE");
  Q_Ordem_Compra_Entregue.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "###,###,##0.00";
  };
  Q_Ordem_Compra_Entregue.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
    q.FieldByName("ID_ORDEM_COMPRA_ENTREGUE")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ORDEM_COMPRA_ENTREGUE"));
  };
  Q_Ordem_Compra_Entregue.BeforePost = [this](data::DataSet& q) {
    try {
      // The user types one order text in NUMERO_ORDEM; the check resolves it and returns the
      // separate number and year, which form the key used by the insert. The commitment and
      // payment term come from the same result, so the row describes one order. When the check
      // throws, none of the four fields is changed.
      const entrada::OrdemCompra o = entrada::VerificaVinculoOrdem(
          conn_, lista_.Q_Nota_Entrada, q.FieldByName("NUMERO_ORDEM").AsString(),
          validar_emissao_compra());
      q.FieldByName("NUMERO_ORDEM_COMPRA").SetValue(o.Numero);
      q.FieldByName("ANO_ORDEM_COMPRA").SetValue(o.Ano);
      q.FieldByName("CODIGO_EMPENHO").SetValue(o.CodigoEmpenho);
      q.FieldByName("PRAZO_PAGAMENTO").SetValue(o.Prazo);
    } catch (const entrada::ERecusaNota& e) {
      Recusa(e);
    }
  };
  Q_ItensOrdemCompra.SQL.SetText(entrada::kSqlItensOrdemCompra);
  // The history button depends on the selected order item, so it is refreshed on each move in the
  // grid.
  Q_ItensOrdemCompra.AfterScroll = [this](data::DataSet&) { AtualizaBotaoHistoricoOC(); };
  qryOrdCompAnimais.SQL.SetText(entrada::kSqlOrdensGadoNota);
  qryOrdCompAnimais.SetCachedUpdates(true);
  qryOrdCompAnimais.SetUpdateObject(&Upd_OrdCompAnimais);
  Upd_OrdCompAnimais.InsertSQL.SetText(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO (ID_NOTA_ENTRADA_ORD_COMP_GADO, "
      "SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO) VALUES (:ID_NOTA_ENTRADA_ORD_COMP_GADO, "
      ":SEQUENCIAL_NOTA_ENTRADA, :ID_ORDEM_COMPRA_GADO)");
  // Only the two keys are stored for a cattle order; columns such as VALOR_TOTAL come from the
  // query for display.
  Upd_OrdCompAnimais.ModifySQL.SetText(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO SET SEQUENCIAL_NOTA_ENTRADA = "
      ":SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO WHERE "
      "ID_NOTA_ENTRADA_ORD_COMP_GADO = :OLD_ID_NOTA_ENTRADA_ORD_COMP_GADO");
  Upd_OrdCompAnimais.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO WHERE ID_NOTA_ENTRADA_ORD_COMP_GADO = "
      ":OLD_ID_NOTA_ENTRADA_ORD_COMP_GADO");
  qryOrdCompAnimais.AfterOpen = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "###,###,##0.00";
  };
  qryOrdCompAnimais.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("ID_NOTA_ENTRADA_ORD_COMP_GADO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO"));
    q.FieldByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(Nota());
  };
  // Each cattle link is written at once.
  auto gravaGado = [this](data::DataSet&) {
    // Same order as for the invoice links: the cache is emptied only after the commit, so a failed
    // write leaves the change pending. Both posting and deleting use it, and no total has to be
    // refreshed here.
    db::Transaction t(conn_);
    qryOrdCompAnimais.ApplyUpdates();
    t.Commit();
    qryOrdCompAnimais.CommitUpdates();
  };
  qryOrdCompAnimais.AfterPost = gravaGado;
  qryOrdCompAnimais.AfterDelete = gravaGado;
  Q_OrdemAbastecimento.SQL.SetText(entrada::kSqlAbastecimentosNota);
  Q_OrdemAbastecimento.AfterOpen = [](data::DataSet& q) {
    // The format shows at least five digits: order 42 appears as 00042, while a longer number is
    // shown in full. The stored value does not change.
    q.FieldByName("CODIGO_ORDEM_ABASTECIMENTO").DisplayFormat = "#00000";
  };
  Q_BO.SQL.SetText(entrada::SqlBoletinsNota());

  // The dialogs are built last, after the datasets they edit are set up. They receive the form's
  // data sources, so they work on the same current row as the grids, and a post from a dialog runs
  // the handlers above. Those handlers read the dialog pointers only when they fire, so no line
  // may be posted before this point.
  F_Nota_Entrada_Detalhe_Item_Novo =
      new TF_Nota_Entrada_Detalhe_Item_Novo(conn_, DS_Item_Entrada, lista_.Q_Nota_Entrada, nullptr);
  // The line dialog does not know this form; it reports an item's discount through this callback,
  // and the form's own method does the work with "S" as its last argument.
  F_Nota_Entrada_Detalhe_Item_Novo->configurarCampoDesconto = [this](double item, double desconto) {
    configurarCampoDesconto(item, desconto, "S");
  };
  F_Nota_Entrada_Detalhe_Custo_Novo = new TF_Nota_Entrada_Detalhe_Custo_Novo(
      conn_, DS_DistribuicaoCusto, lista_.Q_Nota_Entrada, nullptr);
  F_Nota_Entrada_Frete_Novo =
      new TF_Nota_Entrada_Frete_Novo(conn_, DS_Frete_Nota, lista_.Q_Nota_Entrada, nullptr);
  F_Consulta_Divergencia_Detalhe_Novo = new TF_Consulta_Divergencia_Detalhe_Novo(conn_, nullptr);
  // The invoice key is passed as a function and not as a number, so the dialog gets the current
  // invoice each time it asks, even though it is built once and the form moves to other invoices.
  F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo =
      new TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(
          conn_, DS_HistoricoEquip, [this] { return Nota(); }, nullptr);
  F_Nota_Entrada_Detalhe_Ordem_Novo = new TF_Nota_Entrada_Detalhe_Ordem_Novo(conn_, *this, nullptr);
  ServicosSefaz = entrada::ServicosReais(entrada::EnderecoXmlDb());
}

}  // namespace kapro
