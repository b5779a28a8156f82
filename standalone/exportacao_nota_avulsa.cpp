#include "standalone/exportacao_nota_avulsa.h"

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

}  // namespace kapro::avulsa
