#include "inbound/lancamento_item_entrada.h"

#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {
namespace {

double Num(const data::DataSet& q, const char* campo) {
  const data::Field* f = q.FindField(campo);
  return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat();
}

bool Nulo(const data::DataSet& q, const char* campo) {
  const data::Field* f = q.FindField(campo);
  return f == nullptr || f->IsNull();
}

// A number as the messages write it: no thousands separator, whole numbers without decimals.
std::string Geral(const Variant& v) {
  return v.IsNullOrEmpty() ? "" : FloatToStr(v.AsFloat());
}

}  // namespace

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
    a.Recusa = "Operação não permitida! Almoxarifado " + Geral(almoxarifado) +
               " desativado para o Material " + Geral(material) +
               "! Verifique o cadastro de Materiais!";
  } else {
    a.Nome = st->AsString(0);
  }
  st->Close();
  return a;
}

void ChecaLancamentoItem(db::Connection& conn, data::DataSet& item, data::DataSet& nota,
                         const ContextoItem& ctx, std::string* controle) {
  // A refusal; the checks the unattended freight import marks raise its own text instead.
  auto recusa = [&](const std::string& mensagem, TipoRecusa tipo, const char* campo,
                    bool multiCte) {
    if (multiCte && ctx.ImportandoMultiCTe)
      throw Exception("Multi CTe importado com inconsistências.");
    if (controle != nullptr) *controle = campo;
    throw ERecusaNota(mensagem, tipo);
  };
  if (data::Field* u = item.FindField("UTILIZACAO"); u != nullptr && u->IsNull())
    u->SetAsString("C");
  if (ctx.SoSelecao || Nulo(item, "CODIGO_MATERIAL")) return;

  auto categoria = conn.Prepare(
      "SELECT NVL(ATUALIZA_ESTOQUE_ENTRADA, 'S'), NVL(OBRIGATORIO_ORDEM_COMPRA, 1), "
      "NVL(CONTRATO_DESPESA, 0), NVL(NOTA_COMPLEMENTO, 0), NVL(IMPORTACAO, 0) FROM "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA");
  categoria->SetParam("CATEGORIA",
                      ValorChave(nota.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value()));
  categoria->Execute();
  bool estoque = false, ordem = false, contrato = false, complemento = false;
  if (categoria->Next()) {
    estoque = categoria->AsString(0) == "S";
    ordem = categoria->AsFloat(1) == 1;
    contrato = categoria->AsFloat(2) == 1;
    complemento = categoria->AsFloat(3) == 1;
  }
  categoria->Close();
  // The purchase quantity stands for the stock quantity when none was typed apart.
  if (Nulo(item, "QUANTIDADE_UND") && !Nulo(item, "QUANTIDADE"))
    item.FieldByName("QUANTIDADE_UND").SetValue(item.FieldByName("QUANTIDADE").Value());
  if (Num(item, "QUANTIDADE_UND") <= 0 && (estoque || ordem || contrato) && !complemento)
    recusa(
        "Quantidade de estoque deve ser maior que ZERO!\rVerifique a quantidade de compra ou o "
        "fator de conversão(Cadastro do Material) da unidade de medida informada!",
        TipoRecusa::Erro, "DBEdit13", true);
  const Variant pais = LeConfiguracao(conn, "CODIGO_PAIS_EMPRESA");
  const bool brasil = pais.IsNullOrEmpty() || pais.AsInteger() == 55 || pais.AsInteger() == 1058;
  if (brasil) {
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
  }
  if (item.FieldByName("UF_DESEMBARACO").AsString() == "EX")
    recusa("UF do desembaraço deve ser diferente de EX!", TipoRecusa::Advertencia, "DBEdit66",
           true);
  if (Num(item, "VALOR_UNITARIO") < 0)
    recusa(
        "O Custo Médio Unitário não pode ficar negativo!  Por favor, verifique se o o valor de "
        "desconto do item não está maior que o Total de Produtos/Serviços!",
        TipoRecusa::Advertencia, "", true);
  const Almoxarifado a = ValidaAlmoxarifado(conn, item.FieldByName("CODIGO_ALMOXARIFADO").Value(),
                                            nota.FieldByName("CODIGO_EMPRESA").Value(),
                                            item.FieldByName("CODIGO_MATERIAL").Value());
  if (!a.Recusa.empty()) recusa(a.Recusa, TipoRecusa::Erro, "DBEdit11", false);
  if (data::Field* nome = item.FindField("NOME_ALMOXARIFADO")) nome->SetAsString(a.Nome);
  if (nota.FindField("FORMA_CALCULO_DIFAL") != nullptr &&
      nota.FieldByName("FORMA_CALCULO_DIFAL").AsString() == "D" &&
      Num(item, "DIFERENCIAL_ALIQUOTA") > 0 && Num(item, "ALIQUOTA_ICMS_INTERNO") <= 0)
    recusa(
        "Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota Interna "
        "referente ao Diferencial de Alíquota.",
        TipoRecusa::Erro, "DBEdit37", true);
}

}  // namespace kapro::entrada
