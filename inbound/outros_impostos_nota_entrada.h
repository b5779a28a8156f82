#pragma once
// The other taxes of an inbound invoice (tax types but ICMS, IPI, PIS, COFINS and ISS, the
// withholdings among them): the lines the taxes tab lists, the type and retention a line may
// take and the checks before a line is stored.
#include <string>

#include "inbound/fechamento_nota_entrada.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// Q_Outra_Tributacao: the invoice's lines of kind 1 with their type's name, withholding flags
// and retention code; :CODIGO_PAIS 55 lists the other types, any other country every type, and
// a freight invoice (:FRETE 1) also ISS.
extern const char* const kSqlOutraTributacao;

// CODIGO_PAIS of the country of the invoice's company.
std::string CodigoPaisEmpresa(db::Connection& conn, const Variant& empresa);

// The tax type a line takes (the type's exit): its name and rules; `Recusa` when the type is
// not allowed on the invoice's category. Existe false: no type of the kind offered.
struct TipoOutroImposto {
  bool Existe = false;
  std::string Descricao, Recusa;
  bool RetencaoFonte = false, IncluirDirf = false, AliquotaFixa = false;
  double Aliquota = 0;
};
TipoOutroImposto LeTipoOutroImposto(db::Connection& conn, const Variant& tipo,
                                    const Variant& categoria, bool frete);

// The retention code permitted for the type: its key and description, or the refusal.
struct RetencaoOutroImposto {
  Variant Id;
  std::string Descricao, Recusa;
};
RetencaoOutroImposto BuscaRetencao(db::Connection& conn, const Variant& codigo,
                                   const Variant& tipo);

// Before a line of `linha` is stored for the invoice `nota` (the header row): the type valid
// for the country, category and kind of invoice; a withholding not shown on the document; the
// retention code a return-declared type asks for; a base not above the invoice's total unless
// the type's base is cumulative. Raises ERecusaNota with the control to focus in `controle`.
void ChecaOutroImposto(db::Connection& conn, data::DataSet& linha, const data::DataSet& nota,
                       const std::string& codigoPais, std::string* controle = nullptr);

// Observacao_Imposto: the remark of the first row for the nature, tax type and kind of
// taxation of the company (a row without company serves every company); empty when none.
std::string Observacao_Imposto(db::Connection& conn, double natureza, double tipoImposto,
                               double tipoTributacao, const Variant& empresa);

}  // namespace kapro::entrada
