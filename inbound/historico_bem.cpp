/*
 * Ties the asset notes of an inbound invoice to the assets its item cost lines charge. SaidaBem
 * fills the row from the typed code through BemLancadoNaNota, and VerificaHistoricoBem tests the
 * stored key again before the post, so an ID_BEM set by another path is checked too. Both work on
 * the data set's current row, do not post it, and refuse by throwing ERecusaNota.
 */
#include "inbound/historico_bem.h"

#include "core/Rotinas.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {

// RPAD of a null is null in Oracle, so NVL puts in one space first and a row without a note still
// gets 50 blanks.
const char* const kSqlHistoricoEquip =
    "SELECT /*PRG #1754*/ B.DESCRICAO, H.ID_HISTORICO_NOTA_EQUIPAMENTO, H.ID_BEM, "
    "H.SEQUENCIAL_NOTA_ENTRADA, H.OBSERVACOES, B.CODIGO_BEM, RPAD(NVL(H.OBSERVACOES, ' '), 50) "
    "OBSERVACAO FROM KAPRO_MAT.HISTORICO_NOTA_EQUIPAMENTO H JOIN KAPRO_FIS.BEM B ON B.ID_BEM = "
    "H.ID_BEM WHERE H.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY "
    "H.ID_HISTORICO_NOTA_EQUIPAMENTO";

// Only the column is turned to upper case, so WordSearch must arrive in upper case with its own %
// signs.
const char* const kSqlPesquisaBem =
    "SELECT B.CODIGO_BEM \"Código\", B.DESCRICAO \"Descrição\", B.ID_BEM \"Código "
    "Identificador\" FROM KAPRO_FIS.BEM B WHERE UPPER(B.DESCRICAO) LIKE :WordSearch AND EXISTS "
    "(SELECT 1 FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O WHERE O.ID_BEM = B.ID_BEM AND "
    "O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA) ORDER BY B.DESCRICAO";

namespace {

// Ends in AND, so the caller must append a condition. EXISTS returns an asset once even when
// several item lines charge it.
const char* const kBensDaNota =
    "SELECT B.CODIGO_BEM, B.ID_BEM, B.DESCRICAO FROM KAPRO_FIS.BEM B WHERE EXISTS (SELECT 1 FROM "
    "KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O WHERE O.ID_BEM = B.ID_BEM AND "
    "O.SEQUENCIAL_NOTA_ENTRADA = :NOTA) AND ";

}  // namespace

std::optional<BemDaNota> BemLancadoNaNota(db::Connection& conn, double nota,
                                          const Variant& codigo) {
  if (codigo.IsNullOrEmpty()) return std::nullopt;
  auto st = conn.Prepare(std::string(kBensDaNota) + "B.CODIGO_BEM = :CODIGO");
  st->SetParam("NOTA", Variant(nota));
  st->SetParam("CODIGO", codigo);
  st->Execute();
  if (!st->Next()) return std::nullopt;
  // The positions follow the column order of kBensDaNota.
  BemDaNota b{st->Value(0), st->Value(1), st->Value(2)};
  st->Close();
  return b;
}

void SaidaBem(db::Connection& conn, double nota, data::DataSet& historico) {
  const std::optional<BemDaNota> b =
      BemLancadoNaNota(conn, nota, historico.FieldByName("CODIGO_BEM").Value());
  if (!b)
    throw ERecusaNota("Bem Inválido! Não existe lançamento para o mesmo nesta nota !",
                      TipoRecusa::Informacao);
  // Reached only when the asset was found, so a refused code leaves the row as it was.
  historico.FieldByName("CODIGO_BEM").SetValue(b->Codigo);
  historico.FieldByName("ID_BEM").SetValue(b->Id);
  historico.FieldByName("DESCRICAO").SetValue(b->Descricao);
}

void VerificaHistoricoBem(db::Connection& conn, double nota, data::DataSet& historico) {
  const Variant id = historico.FieldByName("ID_BEM").Value();
  if (id.IsNullOrEmpty() || conn.SelectValue("SELECT 1 FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA "
                                             "WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND ID_BEM = :B",
                                             {Variant(nota), id})
                                .IsNull())
    throw ERecusaNota("Bem Inválido! Não existe lançamentos para o mesmo nesta nota !",
                      TipoRecusa::Informacao);
  // The note holds 512 characters.
  data::Field& observacoes = historico.FieldByName("OBSERVACOES");
  // Positions count from 1, so deleting from 513 keeps 1 to 512. This cut must come first: the
  // next one removes 512 characters from 41, enough to clear the tail of a note already limited to
  // 512.
  if (!observacoes.IsNull())
    observacoes.SetAsString(DeletaTexto(observacoes.AsString(), 513, 1 << 20));
  historico.FieldByName("OBSERVACAO")
      .SetAsString(DeletaTexto(historico.FieldByName("OBSERVACOES").AsString(), 41, 512));
}

}  // namespace kapro::entrada
