// The checks an export reference of a standalone item passes before it is stored.
#include <gtest/gtest.h>

#include "standalone/exportacao_nota_avulsa.h"

namespace kapro::avulsa {
namespace {

const char* const kSemRE =
    "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!";
const char* const kSemQuantidade =
    "Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!";
const char* const kAcimaDoLote =
    "Atenção! A quantidade exportada não poderá ser maior que a quantidade disponível no lote! "
    "Por favor verifique!";

// The inbound and remittance checks share the R.E. and quantity rules, in that order: a null R.E.
// with a zero quantity is refused for the R.E. The lot balance counts for a remittance alone, so
// 8.001 against 8 passes inbound and is refused on remittance. A null balance covers nothing,
// hence even 1 is too much.
TEST(ReferenciaExportacao, BeforePostChecksOfBothKinds) {
  struct Caso {
    const char* nome;
    ReferenciaExportacao ref;
    const char* entrada;  // message of an inbound reference, nullptr when accepted
    const char* remessa;  // message of a remittance reference
  };
  const Caso casos[] = {
      {"filled and covered by the lot", {std::string("RE-1"), 10.0, 10.0}, nullptr, nullptr},
      {"blanks are an R.E.", {std::string("   "), 5.0, 8.0}, nullptr, nullptr},
      {"null R.E. before a zero quantity", {Variant::Null(), 0.0, 8.0}, kSemRE, kSemRE},
      {"empty R.E.", {std::string(), 5.0, 8.0}, kSemRE, kSemRE},
      {"zero quantity", {std::string("RE-1"), 0.0, 8.0}, kSemQuantidade, kSemQuantidade},
      {"negative quantity", {std::string("RE-1"), -1.0, 8.0}, kSemQuantidade, kSemQuantidade},
      {"null quantity",
       {std::string("RE-1"), Variant::Null(), 8.0},
       kSemQuantidade,
       kSemQuantidade},
      {"more than the lot balance", {std::string("RE-1"), 8.001, 8.0}, nullptr, kAcimaDoLote},
      {"no lot balance", {std::string("RE-1"), 1.0, Variant::Null()}, nullptr, kAcimaDoLote},
  };
  // Turns an accepted reference into an empty text, so acceptance and refusal are compared the
  // same way; a case's nullptr becomes the same empty text below.
  auto texto = [](const std::optional<RecusaReferencia>& r) {
    return r ? r->Mensagem : std::string();
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(texto(RecusaReferenciaEntrada(c.ref)), c.entrada ? c.entrada : "") << c.nome;
    EXPECT_EQ(texto(RecusaReferenciaRemessa(c.ref)), c.remessa ? c.remessa : "") << c.nome;
  }
}

// The inbound check names the field at fault, while the remittance check gives Nenhum with its
// refusal. Each reference here must stay one that is refused, because the results are dereferenced
// directly and reading an empty optional is undefined.
TEST(ReferenciaExportacao, FocusOnlyOnTheInboundForm) {
  const ReferenciaExportacao semRE{std::string(), 1.0, 1.0};
  const ReferenciaExportacao semQuantidade{std::string("RE"), 0.0, 1.0};
  EXPECT_EQ(RecusaReferenciaEntrada(semRE)->Campo, CampoReferencia::NumeroRE);
  EXPECT_EQ(RecusaReferenciaEntrada(semQuantidade)->Campo, CampoReferencia::Quantidade);
  EXPECT_EQ(RecusaReferenciaRemessa(semRE)->Campo, CampoReferencia::Nenhum);
  EXPECT_EQ(RecusaReferenciaRemessa(semQuantidade)->Campo, CampoReferencia::Nenhum);
}

}  // namespace
}  // namespace kapro::avulsa
