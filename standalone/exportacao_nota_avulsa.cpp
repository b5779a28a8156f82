#include "standalone/exportacao_nota_avulsa.h"

#include <charconv>

#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro::avulsa {
namespace {

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::optional<RecusaReferencia> RecusaComum(const ReferenciaExportacao& ref) {
  if (ref.NUMERO_RE.IsNullOrEmpty() || ref.NUMERO_RE.AsString().empty())
    return RecusaReferencia{
        "Atenção! É obrigatório informar o Número Registro de Exportação "
        "(R.E.)! Por favor verifique!",
        CampoReferencia::NumeroRE};
  if (!(Numero(ref.QUANTIDADE_EXPORTADA) > 0))
    return RecusaReferencia{
        "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!",
        CampoReferencia::Quantidade};
  return std::nullopt;
}

}  // namespace

std::optional<RecusaReferencia> RecusaReferenciaEntrada(const ReferenciaExportacao& ref) {
  return RecusaComum(ref);
}

std::optional<RecusaReferencia> RecusaReferenciaRemessa(const ReferenciaExportacao& ref) {
  if (auto recusa = RecusaComum(ref)) {
    recusa->Campo = CampoReferencia::Nenhum;
    return recusa;
  }
  if (Numero(ref.QUANTIDADE_LOTE) < Numero(ref.QUANTIDADE_EXPORTADA))
    return RecusaReferencia{
        "Atenção! A quantidade exportada não poderá ser maior que a "
        "quantidade disponível no lote! Por favor verifique!",
        CampoReferencia::Nenhum};
  return std::nullopt;
}

const char* const kNotaExportacaoEsgotada =
    "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por "
    "favor verifique!";

ChavesReferencia NovaReferenciaExportacao(db::Connection& conn, const Variant& item,
                                          const Variant& produto) {
  return {
      Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_ITEM_NOTA_EXPORTACAO")), item,
      conn.SelectValue("SELECT CODIGO_MATERIAL FROM KAPRO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :P",
                       {produto})};
}

AbaExportacao ConfiguraAbaExportacao(db::Connection& conn, const Variant& categoria) {
  AbaExportacao aba;
  if (Numero(LeConfiguracao(conn, "UTILIZA_EXPORTACAO")) != 0) return aba;
  auto q = conn.PrepareReadOnly(
      "SELECT SUB_OPERACAO, VENDA_EXPORTACAO_INDIRETA, VENDA_EXPORTACAO_LOTE FROM "
      "KAPRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
  q->SetParam("CATEGORIA", categoria);
  q->Execute();
  if (!q->Next() || q->AsString(0) != "EXP") return aba;
  aba.Pagina = true;
  aba.Entrada = q->AsInteger(1) == 1;
  aba.Remessa = q->AsInteger(2) == 1;
  aba.Referencias = aba.Entrada || aba.Remessa;
  return aba;
}

std::optional<std::string> RecusaQuantidadeExportada(db::Connection& conn, const Variant& item,
                                                     const std::string& unidade, double quantidade,
                                                     double peso) {
  const double qtde = unidade == "KG" ? peso : quantidade;
  const double totalItem = conn.SelectValue(
                                   "SELECT NVL(ROUND(SUM(QUANTIDADE_EXPORTADA), 3), 0) FROM "
                                   "KAPRO_MAT.ITEM_NOTA_EXPORTACAO WHERE "
                                   "SEQUENCIAL_ITEM_NOTA_SERVICO = :ITEM",
                                   {item})
                               .AsFloat();
  const double totalExportado = totalItem - qtde;
  if (totalExportado == 0) return std::nullopt;
  return std::string(
             "Atenção! Na aba exportação, a quantidade informada que será exportada está ") +
         (totalExportado > 0 ? "maior" : "menor") +
         " que a quantidade do item da Nota! Quantidade exportada:" + FloatToStr(totalItem) +
         ", Quantidade do item:" + FloatToStr(qtde) + ".  Por Favor verifique!";
}

std::string ListaCfopRemessaFormacaoLote(db::Connection& conn) {
  auto q = conn.PrepareReadOnly(
      "SELECT CODIGO_NATUREZA_OPERACAO FROM KAPRO_MAT.NATUREZA_OPERACAO "
      "WHERE NVL(REMESSA_FORMACAO_LOTE, 0) = 1 ORDER BY CODIGO_NATUREZA_OPERACAO");
  q->Execute();
  std::string lista;
  while (q->Next()) {
    // Locale-free, so the list stays valid SQL whatever the decimal separator.
    char numero[32];
    auto fim = std::to_chars(numero, numero + sizeof numero, q->AsFloat(0)).ptr;
    if (!lista.empty()) lista += ',';
    lista.append(numero, fim);
  }
  return lista.empty() ? "0" : lista;
}

std::optional<NotaEntradaExportacao> ConfereNotaEntradaExportacao(db::Connection& conn,
                                                                  const Variant& notaEntrada) {
  if (notaEntrada.IsNullOrEmpty()) return std::nullopt;
  auto q = conn.PrepareReadOnly(
      "SELECT NE.NOTA_ENTRADA, NE.DATA_ENTRADA, NE.SERIE, NE.CODIGO_FORNECEDOR, FO.RAZAO_SOCIAL "
      "FROM KAPRO_MAT.NOTA_ENTRADA NE JOIN KAPRO_MAT.ITEM_ENTRADA IE ON "
      "IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA LEFT JOIN KAPRO_MAT.FORNECEDOR FO "
      "ON FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA "
      "AND NVL(IE.QUANTIDADE, 0) > NVL((SELECT SUM(EX.QUANTIDADE_EXPORTADA) FROM "
      "KAPRO_MAT.ITEM_NOTA_EXPORTACAO EX JOIN KAPRO_MAT.ITEM_NOTA_SERVICO INS ON "
      "INS.SEQUENCIAL_ITEM_NOTA_SERVICO = EX.SEQUENCIAL_ITEM_NOTA_SERVICO JOIN "
      "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = INS.SEQUENCIAL_NOTA_SAIDA WHERE "
      "NS.SITUACAO = 'I' AND EX.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA), 0) + "
      "NVL((SELECT SUM(PX.QUANTIDADE_EXPORTADA) FROM KAPRO_VEN.ITEM_PEDIDO_EXPORTACAO PX JOIN "
      "KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM = PX.SEQUENCIAL_ITEM JOIN KAPRO_VEN.PEDIDO "
      "PE "
      "ON PE.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO WHERE NVL(PE.SITUACAO, ' ') <> 'C' AND "
      "PX.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA), 0) "
      "ORDER BY IE.SEQUENCIAL_ITEM_ENTRADA");
  q->SetParam("NOTA", notaEntrada);
  q->Execute();
  if (!q->Next()) return std::nullopt;
  return NotaEntradaExportacao{q->Value(0), q->Value(1), q->Value(2),
                               q->AsString(3) + "-" + q->AsString(4)};
}

double SaldoLoteRemessa(db::Connection& conn, const Variant& notaSaida, const Variant& material,
                        const Variant& referencia) {
  auto q = conn.PrepareReadOnly(
      "SELECT NVL((SELECT SUM(IT.QUANTIDADE) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.ITEM_NOTA "
      "IT ON IT.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL JOIN KAPRO_VEN.PRODUTO PR ON "
      "TO_CHAR(PR.CODIGO_PRODUTO) = IT.CODIGO_PRODUTO WHERE NS.SEQUENCIAL_NOTA_SAIDA = :NOTA AND "
      "PR.CODIGO_MATERIAL = :MATERIAL AND TO_NUMBER(IT.CFOP) IN (" +
      ListaCfopRemessaFormacaoLote(conn) +
      ")), 0) - NVL((SELECT SUM(EX.QUANTIDADE_EXPORTADA) FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO EX "
      "WHERE EX.SEQUENCIAL_NOTA_SAIDA = :NOTA AND EX.CODIGO_MATERIAL = :MATERIAL AND "
      "EX.ID_ITEM_NOTA_EXPORTACAO <> :REFERENCIA), 0) FROM DUAL");
  q->SetParam("NOTA", notaSaida);
  q->SetParam("MATERIAL", material);
  q->SetParam("REFERENCIA", referencia.IsNullOrEmpty() ? Variant(0) : referencia);
  q->Execute();
  return q->Next() ? q->AsFloat(0) : 0.0;
}

std::optional<NotaRemessaExportacao> ConfereNotaRemessaExportacao(db::Connection& conn,
                                                                  const Variant& notaSaida,
                                                                  const Variant& material) {
  if (notaSaida.IsNullOrEmpty()) return std::nullopt;
  auto q = conn.PrepareReadOnly(
      "SELECT NF.NUMERO_DOCUMENTO, NF.DATA_EMISSAO, NF.SERIE, NF.NOME_DEST FROM "
      "KAPRO_MAT.NOTA_SAIDA NS JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = "
      "NS.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_NOTA_SAIDA = :NOTA AND NF.SITUACAO = 'A' AND NOT "
      "EXISTS (SELECT 1 FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO EX JOIN KAPRO_MAT.NOTA_SAIDA NR ON "
      "NR.SEQUENCIAL_NOTA_SAIDA = EX.SEQUENCIAL_NOTA_SAIDA WHERE NR.ID_NOTA_FISCAL = "
      "NS.ID_NOTA_FISCAL)");
  q->SetParam("NOTA", notaSaida);
  q->Execute();
  if (!q->Next()) return std::nullopt;
  NotaRemessaExportacao nota{q->Value(0), q->Value(1), q->Value(2), q->Value(3)};
  q->Close();
  nota.QUANTIDADE_LOTE = SaldoLoteRemessa(conn, notaSaida, material, Variant(0));
  if (!(nota.QUANTIDADE_LOTE > 0)) return std::nullopt;
  return nota;
}

}  // namespace kapro::avulsa
