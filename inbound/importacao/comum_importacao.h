#pragma once
// What both XML imports share: lines of one material made one item, the supplier check.
#include "framework/db/helpers.h"
#include "inbound/importacao/importacao_xml.h"
#include "inbound/importacao/sql_importacao.h"
#include "platform/db/connection.h"

namespace kapro::entrada::importacao {

// Adds the line's amount, taxes, discount, expenses and freight to the item.
inline void SomaValores(TItemImportacao& it, const TItemImportacao& l) {
  it.ProdutoValor += l.ProdutoValor;
  it.BaseCalculoIcms += l.BaseCalculoIcms;
  it.ValorIcms += l.ValorIcms;
  it.BaseCalculoIcmsST += l.BaseCalculoIcmsST;
  it.ValorIcmsST += l.ValorIcmsST;
  it.BaseCalculoIPI += l.BaseCalculoIPI;
  it.ValorIPI += l.ValorIPI;
  it.BaseCalculoPIS += l.BaseCalculoPIS;
  it.BaseCalculoCofins += l.BaseCalculoCofins;
  it.ValorPIS += l.ValorPIS;
  it.ValorCofins += l.ValorCofins;
  it.DescontoItem += l.DescontoItem;
  it.DespesasAcessorias += l.DespesasAcessorias;
  it.ValorFrete += l.ValorFrete;
}

// A text of the document that is set replaces the field.
inline void SeTem(const std::string& texto, double& campo) {
  if (!texto.empty()) campo = sql::Num(texto);
}

// The CT-e's ICMS is one for the whole document: only the first service line without a freight
// parameter takes it (`tomado` records that), so that several such lines do not each credit it.
inline void IcmsDoCTe(const TImpostosItem& t, bool& tomado, TItemImportacao& l) {
  if (tomado) return;
  tomado = true;
  SeTem(t.AliquotaICMS, l.AliquotaIcms);
  SeTem(t.AliquotaICMSST, l.AliquotaIcmsST);
  SeTem(t.BaseICMS, l.BaseCalculoIcms);
  SeTem(t.BaseICMSST, l.BaseCalculoIcmsST);
  SeTem(t.ValorICMS, l.ValorIcms);
  SeTem(t.ValorICMSST, l.ValorIcmsST);
}

// An NF-e item takes the rates of its last line; a CT-e item keeps those of its first.
inline void TomaAliquotas(TItemImportacao& it, const TItemImportacao& l, bool cte) {
  if (cte) return;
  it.AliquotaIPI = l.AliquotaIPI;
  it.AliquotaPis = l.AliquotaPis;
  it.AliquotaCofins = l.AliquotaCofins;
  it.AliquotaIcms = l.AliquotaIcms;
  it.AliquotaIcmsST = l.AliquotaIcmsST;
}

// The supplier's entity exists and is active.
inline bool FornecedorAtivo(db::Connection& conn, double fornecedor) {
  const Variant ent = BuscaValorCampo(conn, "KAPRO_MAT.FORNECEDOR", "ID_ENTIDADE",
                                      "CODIGO_FORNECEDOR", "", Variant(fornecedor));
  return !ent.IsNullOrEmpty() && EntidadeAtiva(conn, ent.AsFloat()) != 0;
}

}  // namespace kapro::entrada::importacao
