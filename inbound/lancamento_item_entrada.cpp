/*
 * Decides whether an item row of an inbound invoice is acceptable and fills in the fields that
 * follow from others. ChecaLancamentoItem reads the switches of the invoice's category and then
 * runs its checks in a fixed order; the first one that fails throws, so a row with several gaps
 * shows just one of them. The helpers that can refuse receive its refusal lambda, and a refusal
 * inside them ends the whole check. Checks and writes alternate on the same row, so values written
 * before a refusal stay in it. ValidaAlmoxarifado throws no refusal itself: it returns the
 * warehouse's name or a message.
 */
#include "inbound/lancamento_item_entrada.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/item_entrada.h"
#include "inbound/situacao_tributaria_item.h"

namespace kapro::entrada {
namespace {

// A missing column, a null and a typed 0 all read as 0 here. Checks that must tell an untyped
// value from a typed zero use Nulo instead.
double Num(const data::DataSet& q, const char* campo) {
  const data::Field* f = q.FindField(campo);
  return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat();
}

// A column the dataset lacks counts as null, so a check for a required value treats it as not
// filled in.
bool Nulo(const data::DataSet& q, const char* campo) {
  const data::Field* f = q.FindField(campo);
  return f == nullptr || f->IsNull();
}

// A number as the messages write it: no thousands separator, whole numbers without decimals.
std::string Geral(const Variant& v) {
  // A null or empty code leaves a gap in the message instead of being shown as 0.
  return v.IsNullOrEmpty() ? "" : FloatToStr(v.AsFloat());
}

// Writes 0, not null, and skips columns the dataset does not have, so callers can list fields that
// only some item queries carry.
void Zera(data::DataSet& item, std::initializer_list<const char*> campos) {
  for (const char* c : campos)
    if (data::Field* f = item.FindField(c)) f->SetAsFloat(0);
}

// The retained ST of a line whose category does not refund it, by the ST flag of its ICMS
// code: a code with ST needs its base, rate and value; one without keeps the retained ST only
// with its format and the amounts the format asks for.
template <class Recusa>
void ChecaStRetido(db::Connection& conn, data::DataSet& item, const Recusa& recusa) {
  // NVL makes an unset flag 0. A code that is not registered returns nothing and takes the same
  // path as one without ST; ChecaLancamentoItem refuses it later with its own message.
  const Variant st = conn.SelectValue(
      "SELECT NVL(SUBSTITUICAO_TRIBUTARIA, 0) FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
      "CODIGO_SITUACAO_TRIBUTARIA = :C",
      {Variant(item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString())});
  if (!st.IsNullOrEmpty() && st.AsFloat() == 1) {
    // The callback throws, so base, rate and value are asked for one at a time, in this order.
    if (Num(item, "BASE_CALCULO_ICMS_ST") == 0)
      recusa("Informe Base Calculo ICMS ST ", TipoRecusa::Erro,
             "DbEdtBaseCalculoAproveitamentoICMSST", false);
    if (Num(item, "ALIQUOTA_ICMS_ST") == 0)
      recusa("Informe Aliquota ICMS ST ", TipoRecusa::Erro, "DbEdtAliquotaAproveitamentoICMSST",
             false);
    if (Num(item, "VALOR_ICMS_ST") == 0)
      recusa("Informe Valor ICMS ST ", TipoRecusa::Erro, "DbEdtValorAproveitamentoICMSST", false);
    // A code with ST uses the ordinary ST fields, so the format and the retained base, rate and
    // reduction are emptied. The return keeps the rules for codes without ST, which would zero the
    // base and rate just checked, from running.
    if (data::Field* f = item.FindField("FORMATO_ICMS_ST_RETIDO")) f->SetValue(Variant::Null());
    Zera(item,
         {"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO"});
    return;
  }
  // Without ST in the code the ordinary base, rate and reduction cannot stay. The value is treated
  // apart below because formats other than 2 may keep it.
  Zera(item, {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"});
  const double formato = Num(item, "FORMATO_ICMS_ST_RETIDO");
  // This must come before the format check. With format 2 a typed value of 50 becomes 0 here; with
  // format 1 the 50 stays; with no format the 50 stays and the next check refuses it.
  if (formato == 2 || Nulo(item, "VALOR_ICMS_ST")) Zera(item, {"VALOR_ICMS_ST"});
  const char* const kFormato = "DBLCBFormatoICMSST";
  if (Num(item, "VALOR_ICMS_ST") > 0 && formato != 1 && formato != 2)
    recusa(
        "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS ST, é "
        "Obrigatório Informar o Formato!",
        TipoRecusa::Erro, kFormato, false);
  if (formato == 2 &&
      (Num(item, "BASE_CALCULO_ICMS_ST_RETIDO") == 0 || Num(item, "ALIQUOTA_ICMS_ST_RETIDO") == 0))
    recusa(
        "Quando ICMS ST Sem Aproveitamento de Crédito e Formato ICMS/ST Apurado no Momento da "
        "Entrada no Estabecimento, é Obrigatório Informar Base de Calculo, Aliquota e Valor!",
        TipoRecusa::Erro, kFormato, false);
  // Both formats need the retained value. Format 2 has by now also shown a base and a rate, while
  // format 1 is asked for the value alone.
  if ((formato == 1 || formato == 2) && Num(item, "VALOR_ICMS_ST_RETIDO") == 0)
    recusa(
        "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o Formato, é Obrigatório "
        "Informar o valor de ICMS ST!",
        TipoRecusa::Erro, kFormato, false);
}

// validaDadosImportacao: the first gap of the line's import document.
template <class Recusa>
void ChecaDadosImportacao(const data::DataSet& item, const Recusa& recusa) {
  // One row per required field: the column, how a gap is recognised, the end of the message and
  // the control to report.
  struct Dado {
    const char* Campo;
    int Falta;  // 0 null, 1 empty, 2 zero or null
    const char* Texto;
    const char* Controle;
  };
  // The order of the rows is the order in which gaps are reported. Customs expenses and IOF use
  // kind 0, so a typed 0 is accepted and only null is refused; the import tax base uses kind 2, so
  // 0 is refused too. The exporter row has no text because its message is a whole sentence of its
  // own.
  static const Dado kDados[] = {
      {"TIPO_DI", 0, "o Tipo DI!", "cxDBRadioGroup2"},
      {"NUMERO_DI", 1, "o Número DI!", "DBEdit62"},
      {"DATA_REGISTRO_DI", 1, "a Data Registro DI!", "cxDBDateEdit1"},
      {"ID_ENTIDADE_EXPORTADOR", 1, nullptr, "DBEdtExportador"},
      {"UF_DESEMBARACO", 1, "a UF Desembaraço!", "DBEdit66"},
      {"LOCAL_DESEMBARACO", 1, "o Local Desembaraço!", "DBEdit67"},
      {"DATA_DESEMBARACO", 1, "a Data Desembaraco!", "cxDBDateEdit2"},
      {"BASE_CALCULO_IMPORTACAO", 2, "a base de Cálculo do Imposto de Importação!", "DBEdit26"},
      {"DESPESAS_ADUANEIRAS", 0, "o valor de despesas aduaneiras!", "DBEdit36"},
      {"IOF", 0, "o imposto sobre operações financeiras (IOF)!", "DBEdit64"},
  };
  for (const Dado& d : kDados) {
    const data::Field* f = item.FindField(d.Campo);
    // A column the item query does not carry is not taken as a gap, unlike in Nulo.
    if (f == nullptr) continue;
    const bool falta = d.Falta == 0   ? f->IsNull()
                       : d.Falta == 1 ? f->AsString().empty()
                                      : f->IsNull() || f->AsFloat() == 0;
    if (!falta) continue;
    recusa(d.Texto == nullptr
               ? std::string("Código do exportador incorreto ou não informado!")
               : std::string("Para nota de importação é necessário informar ") + d.Texto,
           TipoRecusa::Advertencia, d.Controle, false);
  }
}

// The CIAP value of an asset line: none without CIAP; the base as the original for an
// acquisition or a return, a typed original above the base for a transfer of fewer than 48
// instalments.
template <class Recusa>
void ChecaCiap(db::Connection& conn, data::DataSet& item, const data::DataSet& nota,
               const Recusa& recusa) {
  // The outcome is kept in this one field; without the column there is nothing to check or write.
  data::Field* original = item.FindField("VALOR_ORIGINAL_CIAP_BEM");
  if (original == nullptr) return;
  // An item that generates no CIAP loses any original value typed earlier.
  if (Num(item, "GERAR_CIAP_BEM") != 1) {
    original->SetAsFloat(0);
    return;
  }
  const ControlePatrimonial patrimonio = LeControlePatrimonial(conn, nota);
  // Without an active asset control for the category the typed value is left as it is.
  if (!patrimonio.Ativo) return;
  // For these operations the original value is derived, so whatever was typed is overwritten by
  // the base.
  if (patrimonio.Operacao == 'A' || patrimonio.Operacao == 'R') {
    original->SetAsFloat(Num(item, "VALOR_BASE_CIAP_BEM"));
  } else if (patrimonio.Operacao == 'T') {
    if (Num(item, "VALOR_ORIGINAL_CIAP_BEM") == 0)
      recusa("Por Favor Informe o Valor Original do CIAP!", TipoRecusa::Erro, "", true);
    // With 36 instalments and a base of 1000, an original of 1000 is refused and one of 1200
    // passes. With 48 instalments the two are not compared.
    if (Num(item, "NUMERO_PARCELA_CIAP_BEM") < 48 &&
        Num(item, "VALOR_BASE_CIAP_BEM") >= Num(item, "VALOR_ORIGINAL_CIAP_BEM")) {
      // The zero is written before the refusal is thrown, so it stays in the row and a value has
      // to be typed again.
      original->SetAsFloat(0);
      recusa(
          "O Valor Original do CIAP tem que ser maior que o Valor Base do Ciap, pois a Quantidade "
          "de Parcelas é menor que 48. Por Favor Verifique!",
          TipoRecusa::Erro, "", true);
    }
  }
}

// COFINS takes PIS's situation, the rates their percentages, and without a highlighted ICMS
// the COFINS base is PIS's.
void CopiaPisCofins(data::DataSet& item) {
  // Nulls are copied as well, so an empty source empties its target. When either column is missing
  // the pair is skipped.
  auto copia = [&](const char* para, const char* de) {
    data::Field* p = item.FindField(para);
    const data::Field* d = item.FindField(de);
    if (p != nullptr && d != nullptr) p->SetValue(d->Value());
  };
  copia("SITUACAO_TRIBUTARIA_COFINS", "SITUACAO_TRIBUTARIA_PIS");
  copia("ALIQUOTA_PIS", "ALIQUOTA_PERCENTUAL_PIS");
  copia("ALIQUOTA_COFINS", "ALIQUOTA_PERCENTUAL_COFINS");
  // With a highlighted ICMS other than 0 the COFINS base is left alone and may differ from the PIS
  // base.
  if (Num(item, "VALOR_ICMS_DESTACADO_NFE") == 0) copia("BASE_CALCULO_COFINS", "BASE_CALCULO_PIS");
}

}  // namespace

// A single query joins the warehouse to its stock record of the material. No row can mean another
// company's warehouse or one that does not stock the material, which is why the message names both
// cases. Nome is filled only on acceptance, so callers test Recusa first.
Almoxarifado ValidaAlmoxarifado(db::Connection& conn, const Variant& almoxarifado,
                                const Variant& empresa, const Variant& material) {
  auto st = conn.Prepare(
      "SELECT /*PRG# 1707*/ A.NOME, A.CODIGO_ALMOXARIFADO, E.ATIVO FROM KAPRO_MAT.ALMOXARIFADO A "
      "JOIN KAPRO_MAT.ESTOQUE E ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO WHERE "
      "A.CODIGO_EMPRESA = :EMPRESA AND E.CODIGO_MATERIAL = :MATERIAL AND "
      "A.CODIGO_ALMOXARIFADO = :ALMOXARIFADO");
  st->SetParam("EMPRESA", ValorChave(empresa));
  st->SetParam("MATERIAL", ValorChave(material));
  st->SetParam("ALMOXARIFADO", ValorChave(almoxarifado));
  st->Execute();
  Almoxarifado a;
  if (!st->Next()) {
    a.Recusa = "ATENÇÃO: O almoxarifado " + Geral(almoxarifado) + " não pertence a empresa " +
               Geral(empresa) + ", ou não pertence ao material " + Geral(material) +
               "! Por favor, verifique! ";
  } else if (!st->IsNull(2) && st->AsFloat(2) == 0) {
    // Only a stored 0 in ATIVO means deactivated; a null counts as active.
    a.Recusa = "Operação não permitida! Almoxarifado " + Geral(almoxarifado) +
               " desativado para o Material " + Geral(material) +
               "! Verifique o cadastro de Materiais!";
  } else {
    a.Nome = st->AsString(0);
  }
  st->Close();
  return a;
}

// Returns normally when the item is accepted and throws otherwise. The item must be open for
// editing, since defaults, copies and clearings are written along the way. `controle` may be null;
// when given, it receives the name of the control to go to, or an empty text when the refusal has
// none.
void ChecaLancamentoItem(db::Connection& conn, data::DataSet& item, data::DataSet& nota,
                         const ContextoItem& ctx, std::string* controle) {
  // A refusal; the checks the unattended freight import marks raise its own text instead.
  auto recusa = [&](const std::string& mensagem, TipoRecusa tipo, const char* campo,
                    bool multiCte) {
    // During the multi-CTe import a check marked with true raises this general text and leaves
    // `controle` untouched. Checks marked with false still raise their own refusal, even during
    // that import.
    if (multiCte && ctx.ImportandoMultiCTe)
      throw Exception("Multi CTe importado com inconsistências.");
    // Set before the throw so that the caller can read it after catching the refusal.
    if (controle != nullptr) *controle = campo;
    throw ERecusaNota(mensagem, tipo);
  };
  // Done before the early exit below, so a row without a material, or one handled as selection
  // only, still gets its default use.
  if (data::Field* u = item.FindField("UTILIZACAO"); u != nullptr && u->IsNull())
    u->SetAsString("C");
  if (ctx.SoSelecao || Nulo(item, "CODIGO_MATERIAL")) return;

  // The NVL defaults apply to a category whose switches are unset: it moves stock and requires a
  // purchase order, and every other switch is off.
  auto categoria = conn.Prepare(
      "SELECT NVL(ATUALIZA_ESTOQUE_ENTRADA, 'S'), NVL(OBRIGATORIO_ORDEM_COMPRA, 1), "
      "NVL(CONTRATO_DESPESA, 0), NVL(NOTA_COMPLEMENTO, 0), NVL(IMPORTACAO, 0), "
      "NVL(NOTA_TRANSFERENCIA_ICMS, 0), NVL(REALIZAR_APONTAMENTO_RET_REM, 0), "
      "NVL(RESSARCIMENTO_ST, 0), NVL(SOLICITAR_BOLETIM_OCORRENCIA, 0), "
      "NVL(UTILIZA_QUANTIDADE_CAIXA, 0), NVL(INFORMAR_QTDE_AUX_MOV_ESTOQUE, 0) FROM "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA");
  categoria->SetParam("CATEGORIA",
                      ValorChave(nota.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value()));
  categoria->Execute();
  // These values hold when the category is not found, which differs from a category with unset
  // switches: stock and order are then off, and the stock quantity is not required to be above
  // zero.
  bool estoque = false, ordem = false, contrato = false, complemento = false, remessa = false,
       ressarcimento = false, importacao = false, boletim = false, caixas = false,
       quantidadeAuxiliar = false;
  // Kept as a number because the ICMS situation check receives the value itself; the other
  // switches count as on only when they match exactly.
  double transferencia = 0;
  if (categoria->Next()) {
    estoque = categoria->AsString(0) == "S";
    ordem = categoria->AsFloat(1) == 1;
    contrato = categoria->AsFloat(2) == 1;
    complemento = categoria->AsFloat(3) == 1;
    importacao = categoria->AsFloat(4) == 1;
    transferencia = categoria->AsFloat(5);
    remessa = categoria->AsFloat(6) == 1;
    ressarcimento = categoria->AsFloat(7) == 1;
    boletim = categoria->AsFloat(8) == 1;
    caixas = categoria->AsFloat(9) == 1;
    // Narrows the box count rule near the end: with it on, a missing count is refused only if an
    // order line of the invoice's reports has shipping mode 'L'. That query uses MIN(1), which
    // returns a null row when no line matches, hence its test for null.
    quantidadeAuxiliar = categoria->AsFloat(10) == 1;
  }
  categoria->Close();
  // The purchase quantity stands for the stock quantity when none was typed apart.
  if (Nulo(item, "QUANTIDADE_UND") && !Nulo(item, "QUANTIDADE"))
    item.FieldByName("QUANTIDADE_UND").SetValue(item.FieldByName("QUANTIDADE").Value());
  // Runs after the purchase quantity was copied. An untyped stock quantity with a purchase
  // quantity of 10 counts as 10 and passes, while a typed 0 is not null, is not replaced and is
  // refused. Complementary and ICMS transfer categories may have no quantity.
  if (Num(item, "QUANTIDADE_UND") <= 0 && (estoque || ordem || contrato) && !complemento &&
      transferencia == 0)
    recusa(
        "Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade de compra ou o "
        "fator de conversão(Cadastro do Material) da unidade de medida informada!",
        TipoRecusa::Erro, "DBEdit13", true);
  const Variant pais = LeConfiguracao(conn, "CODIGO_PAIS_EMPRESA");
  // An unset country counts as Brazil, so the tax checks below run unless another country is
  // configured.
  const bool brasil = pais.IsNullOrEmpty() || pais.AsInteger() == 55 || pais.AsInteger() == 1058;
  if (brasil) {
    // The multi-CTe import skips only this CFOP check; the credit and tax situation checks below
    // still run for it.
    if (!ctx.ImportandoMultiCTe) {
      const std::string cfop =
          ValidaCFOPEntrada(conn, item.FieldByName("CODIGO_NATUREZA_OPERACAO").Value());
      if (!cfop.empty()) recusa(cfop, TipoRecusa::Erro, "", false);
    }
    // Together with the next check this keeps the deferral between 0 and 100, both ends allowed;
    // null counts as 0.
    if (Num(item, "ICMS_DIFERIDO") > 100)
      recusa(
          "Atenção! O Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor "
          "verifique!",
          TipoRecusa::Erro, "", true);
    if (Num(item, "ICMS_DIFERIDO") < 0)
      recusa(
          "Atenção! O Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor "
          "verifique!",
          TipoRecusa::Erro, "", true);
    const Variant cfop = item.FieldByName("CODIGO_NATUREZA_OPERACAO").Value();
    // Both lookups run before the loop starts, so the credit type is queried even when the credit
    // base is refused. The base's message comes first.
    for (const CreditoPermitido& c :
         {ValidaBaseCreditoCFOP(conn, cfop, item.FieldByName("CODIGO_BASE_CREDITO").Value()),
          ValidaTipoCreditoCFOP(conn, cfop, item.FieldByName("CODIGO_TIPO_CREDITO").Value())})
      if (!c.Recusa.empty()) recusa(c.Recusa, TipoRecusa::Erro, "", false);
    const Variant categoriaNota = nota.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value();
    // Each of these checks returns its message, or an empty text when it accepts. The message is
    // tested before the variable is used again, so none is lost.
    std::string m = ValidaSituacaoTributariaICMS(conn, item, categoriaNota, transferencia, 0);
    if (!m.empty()) recusa(m, TipoRecusa::Erro, "DBEdit4", false);
    m = ValidaSituacaoTributariaIPI(conn, item, true);
    if (!m.empty()) recusa(m, TipoRecusa::Erro, "DBEdit5", false);
    m = ValidaSituacaoTributariaPISCOFINS(conn, item, true);
    if (!m.empty()) recusa(m, TipoRecusa::Erro, "DBEdit53", false);
    // Depends on the supplier as well as on the PIS situation, and is raised as a warning where
    // the other tax checks of this block raise errors.
    m = ValidaSituacaoPISCOFINSPessoaFisica(conn,
                                            item.FieldByName("SITUACAO_TRIBUTARIA_PIS").Value(),
                                            nota.FieldByName("CODIGO_FORNECEDOR").Value());
    if (!m.empty()) recusa(m, TipoRecusa::Advertencia, "", false);
  }
  // Applies whatever the configured country and whether or not the category is an import.
  if (item.FieldByName("UF_DESEMBARACO").AsString() == "EX")
    recusa("UF do desembaraço deve ser diferente de EX!", TipoRecusa::Advertencia, "DBEdit66",
           true);
  if (importacao) ChecaDadosImportacao(item, recusa);
  // Only a cost below zero is refused; a cost of 0 or null passes.
  if (Num(item, "VALOR_UNITARIO") < 0)
    recusa(
        "O Custo Médio Unitário não pode ficar negativo!  Por favor, verifique se o o valor de "
        "desconto do item não está maior que o Total de Produtos/Serviços!",
        TipoRecusa::Advertencia, "", true);
  // For a category that refunds ST the helper is skipped entirely, so its clearing of ST fields
  // does not happen either.
  if (!ressarcimento) ChecaStRetido(conn, item, recusa);
  // Comes after the PIS/COFINS checks, which therefore saw the row before COFINS was aligned with
  // PIS.
  CopiaPisCofins(item);
  // A return's line is of a product its occurrence reports hold; the reason of the first says
  // whether the return is a weight break.
  bool quebraPeso = false;
  // Used by both occurrence report queries, the one for the material and the one for the box
  // count.
  const Variant notaChave = ValorChave(nota.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value());
  if (boletim) {
    auto st = conn.Prepare(
        "SELECT NVL(M.QUEBRA_PESO, 0) FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN "
        "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI ON BI.ID_BOLETIM_OCORRENCIA_DEV = "
        "B.ID_BOLETIM_OCORRENCIA_DEV JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
        "BI.SEQUENCIAL_PRODUTO LEFT JOIN KAPRO_VEN.MOTIVO_DEVOLUCAO_VENDA M ON "
        "M.ID_MOTIVO_DEVOLUCAO_VENDA = B.ID_MOTIVO_DEVOLUCAO_VENDA WHERE "
        "B.SEQUENCIAL_NOTA_ENTRADA = :N AND P.CODIGO_MATERIAL = :M ORDER BY "
        "BI.ID_BOLETIM_OCORRENCIA_DEV_ITEM");
    st->SetParam("N", notaChave);
    st->SetParam("M", ValorChave(item.FieldByName("CODIGO_MATERIAL").Value()));
    st->Execute();
    // Only the first row is read, and the query's order by report item makes that choice stable.
    // The reason is joined with LEFT JOIN, so a report without one still proves that the material
    // belongs and simply counts as no weight break.
    const bool pertence = st->Next();
    quebraPeso = pertence && st->AsFloat(0) == 1;
    // The statement is closed before the refusal can throw.
    st->Close();
    if (!pertence)
      recusa("O Material deverá pertencer ao Boletim de Ocorrência selecionado! ", TipoRecusa::Erro,
             "", true);
  }
  ChecaCiap(conn, item, nota, recusa);
  // A field with a typed 0 satisfies the rule; only null, or a column that is absent, is refused.
  if (Num(item, "IMPRIME_OBS_LIVROS") == 1)
    for (const char* c :
         {"IMPRIME_OBS_CST_ICMS_NOTA", "IMPRIME_OBS_ALIQUOTA_ICMS", "IMPRIME_OBS_ALIQUOTA_REDUCAO",
          "IMPRIME_OBS_BASE_CALCULO_ICMS", "IMPRIME_OBS_VALOR_ICMS"})
      if (Nulo(item, c))
        recusa(
            "Após marcar a opção \"Imprime na OBS. dos Livros\" é obrigatório preencher os "
            "campos referente ao ICMS da nota do fornecedor!",
            TipoRecusa::Erro, "", false);
  // Boxes or pieces, unless the return is a weight break; with the auxiliary stock quantity,
  // only for returns of order lines shipped by box.
  if (!quebraPeso && caixas && Num(item, "QUANTIDADE_CAIXA") <= 0 &&
      (!quantidadeAuxiliar ||
       !conn.SelectValue(
                "SELECT MIN(1) FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN "
                "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI ON BI.ID_BOLETIM_OCORRENCIA_DEV = "
                "B.ID_BOLETIM_OCORRENCIA_DEV JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
                "B.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = "
                "P.SEQUENCIAL_PEDIDO AND IP.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO WHERE "
                "B.SEQUENCIAL_NOTA_ENTRADA = :N AND IP.MODO_EMBARQUE = 'L'",
                {notaChave})
            .IsNullOrEmpty()))
    recusa(boletim ? "Não é permitido informar \"Quantidade Caixas / Peças\" igual a zero se o "
                     "Motivo da Devolução informado neste Item do B.O. não estiver configurado "
                     "como Quebra de Peso! "
                   : "A quantidade de \"Quantidade Caixas / Peças\" deve ser maior que zero!",
           TipoRecusa::Erro, "", false);
  // The company comes from the invoice header, not from the item, so the warehouse must belong to
  // the company that receives the invoice.
  const Almoxarifado a = ValidaAlmoxarifado(conn, item.FieldByName("CODIGO_ALMOXARIFADO").Value(),
                                            nota.FieldByName("CODIGO_EMPRESA").Value(),
                                            item.FieldByName("CODIGO_MATERIAL").Value());
  if (!a.Recusa.empty()) recusa(a.Recusa, TipoRecusa::Erro, "DBEdit11", false);
  // Reached only when the warehouse was accepted, so the name shown belongs to the code stored.
  if (data::Field* nome = item.FindField("NOME_ALMOXARIFADO")) nome->SetAsString(a.Nome);
  // An import by another's account or by order names its intermediary.
  if (const data::Field* tipo = item.FindField("IMPORT_TIPO_INTERMEDIADOR");
      tipo != nullptr && (tipo->AsString() == "2" || tipo->AsString() == "3") &&
      Nulo(item, "IMPORT_ID_ENTIDADE_INTER"))
    recusa(
        "Campo Intermediador não informado.(Aba Importação / Intermediador) \rPor favor, "
        "verifique!",
        TipoRecusa::Advertencia, "DBIntermediador", false);
  // A category without remittance tracking drops a link chosen earlier. With tracking on, both
  // null and 0 count as no remittance note.
  if (data::Field* saida = item.FindField("SEQUENCIAL_NOTA_SAIDA")) {
    if (!remessa)
      saida->SetValue(Variant::Null());
    else if (Num(item, "SEQUENCIAL_NOTA_SAIDA") == 0)
      recusa(
          "Operação não permitida! A Categoria Nota Entrada está configurada para Realizar "
          "apontamento de Retorno por Nota de Remessa, portanto, torna-se obrigatório o "
          "preenchimento da Nota Remessa!",
          TipoRecusa::Erro, "edtNotaRemessa", false);
  }
  // An item without an ICMS situation skips both the registration check and the reduction check.
  if (!Nulo(item, "CODIGO_SITUACAO_TRIBUTARIA")) {
    auto cst = conn.Prepare(
        "SELECT NVL(CODIGO_TIPO_REDUCAO, 0) FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
        "CODIGO_SITUACAO_TRIBUTARIA = :C");
    cst->SetParam("C", Variant(item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString()));
    cst->Execute();
    // The result is copied out and the statement closed first, because either refusal below leaves
    // the function by throwing.
    const bool existe = cst->Next();
    const double reducao = existe ? cst->AsFloat(0) : 0;
    cst->Close();
    if (!existe) recusa("Código Situação Tributária ICMS inválido!", TipoRecusa::Erro, "", true);
    // A situation with a reduction type above 0 needs a reduction rate other than 0; an untyped
    // rate counts as 0 and is refused.
    if (reducao > 0 && Num(item, "REDUCAO_ICMS") == 0)
      recusa(
          "Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário "
          "informar a Aliquota de Redução.",
          TipoRecusa::Erro, "DBEdit16", true);
  }
  // The header may lack this column, so it is looked for before it is read. With form "D", a rate
  // difference of 6 and no internal rate is refused, while a difference of 0 passes without one.
  if (nota.FindField("FORMA_CALCULO_DIFAL") != nullptr &&
      nota.FieldByName("FORMA_CALCULO_DIFAL").AsString() == "D" &&
      Num(item, "DIFERENCIAL_ALIQUOTA") > 0 && Num(item, "ALIQUOTA_ICMS_INTERNO") <= 0)
    recusa(
        "Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota Interna "
        "referente ao Diferencial de Alíquota.",
        TipoRecusa::Erro, "DBEdit37", true);
}

}  // namespace kapro::entrada
