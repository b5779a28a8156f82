/*
 * Checks the CFOP and the tax type of a typed tax line and calculates its amount. The two checks
 * query the database and report a refusal as text, where an empty text means accepted, so callers
 * must test the message before using the rest. VerificaNatureza gets the expected kind from
 * TipoNaturezaEsperado, which needs only the two states.
 */
#include "standalone/tributacao_nota_avulsa.h"

#include <cmath>

#include "framework/db/helpers.h"

namespace kapro::avulsa {

NaturezaVerificada VerificaNatureza(db::Connection& conn, const Variant& cfop,
                                    const std::string& ufEmpresa, const std::string& ufNota) {
  NaturezaVerificada r;
  auto q = conn.Prepare(
      "SELECT TIPO_NATUREZA, NOME, UPPER(NOME) FROM KAPRO_MAT.NATUREZA_OPERACAO "
      "WHERE CODIGO_NATUREZA_OPERACAO = :CFOP AND OPERACAO = 'S'");
  q->SetParam("CFOP", cfop);
  q->Execute();
  // An empty code and one without an outgoing row get the same refusal, and the names stay empty.
  if (cfop.IsNullOrEmpty() || !q->Next()) {
    r.Mensagem = "Natureza de Operação inexistente !";
    return r;
  }
  const std::string tipo = q->Value(0).IsNullOrEmpty() ? std::string() : q->Value(0).AsString();
  r.Nome = q->Value(1).IsNullOrEmpty() ? std::string() : q->Value(1).AsString();
  r.NomeMaiusculo = q->Value(2).IsNullOrEmpty() ? std::string() : q->Value(2).AsString();
  const std::string esperado = TipoNaturezaEsperado(ufEmpresa, ufNota);
  // The names are already filled here, so a CFOP of the wrong kind comes back with both its name
  // and a message.
  if (tipo == esperado) return r;
  if (esperado == "DE")
    r.Mensagem = "Não pode utilizar esta Natureza de Operação, pois não é de Dentro do Estado!";
  else if (esperado == "EI")
    r.Mensagem = "Não pode utilizar esta Natureza de Operação, pois não é Exportação/Importação !";
  else
    r.Mensagem = "Não pode utilizar esta Natureza de Operação, pois não é Fora do Estado!";
  return r;
}

std::string TipoNaturezaEsperado(const std::string& ufEmpresa, const std::string& ufNota) {
  // Equality is tested first, so "EX" for both states gives "DE", not "EI".
  if (ufEmpresa == ufNota) return "DE";
  return ufNota == "EX" ? "EI" : "FE";
}

std::string VerificaTipoImposto(db::Connection& conn, const Variant& empresa,
                                const Variant& tipoImposto) {
  const Variant saida = conn.SelectValue(
      "SELECT 1 FROM KAPRO_FIS.EMPRESA E INNER JOIN KAPRO_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS "
      "INNER JOIN KAPRO_FIS.PAIS_TIPO_IMPOSTO PT ON PT.ID_PAIS = P.ID_PAIS "
      "INNER JOIN KAPRO_FIS.TIPO_IMPOSTO T ON T.CODIGO_TIPO_IMPOSTO = PT.CODIGO_TIPO_IMPOSTO "
      "WHERE E.CODIGO_EMPRESA = :EMPRESA AND T.SAIDA = 1 AND T.CODIGO_TIPO_IMPOSTO = :TIPO",
      {ValorChave(empresa), tipoImposto});
  // A null tax type matches no row and is refused here, so AsFloat below gets a real value.
  if (saida.IsNullOrEmpty()) return "Tipo imposto inválido !";
  const double tipo = tipoImposto.AsFloat();
  for (double gerado : {1.0, 2.0, 3.0, 4.0, 11.0})
    if (tipo == gerado)
      return "Tipo imposto inválido, não é permitido cadastrar manualmente o imposto informado!";
  return {};
}

std::string DescricaoTipoTributacao(int codigo) {
  switch (codigo) {
    case 1:
      return "Tributado";
    case 2:
      return "Isentas";
    case 3:
      return "Outras";
    case 5:
      return "Substituicao";
    default:
      return {};
  }
}

double ImpostoDebitado(double aliquota, double base) {
  // The product is rounded before the division, which leaves two decimals: 18 x 1234.56 = 22222.08
  // gives 222.22, and 2.5 x 5 = 12.5 rounds to 12 and gives 0.12.
  return std::nearbyint(aliquota * base) / 100;
}

}  // namespace kapro::avulsa
