#pragma once
// Species, series and number of a new standalone invoice when its category is chosen: from
// the company's sales parameters, the category's own series or the NF-e number generator for
// a document with fiscal validity (ValidarCategoria_ComValidacao), from the category and the
// next free number for one without (ValidarCategoria_SemValidacao). Both write ESPECIE, SERIE
// and NOTA_SAIDA into the invoice row being inserted or edited; nothing is stored. When the
// category is chosen the number is a suggestion; the save numbers again inside its transaction
// (ContextoNumeracao::Reserva), so two desks never store one number.
#include <string>

#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::avulsa {

// What the numbering reads besides the row.
struct ContextoNumeracao {
  double Empresa = 0;             // the company chosen in the list
  int NotaServicoEletronica = 0;  // the category's NOTA_SERVICO_ELETRONICA
  int NfeProdutorRural = 0;       // the category's NFE_PRODUTOR_RURAL
  int UtilizaNfe = 0;             // the list's utiliza_nfe
  int TipoAmbiente = 0;           // the list's tipo_ambiente
  // False when the category is chosen: the number is a suggestion and nothing is drawn. True at
  // the save, inside its transaction: the number is drawn (a failed save gives it back).
  bool Reserva = false;
};

// The number types of KAPRO_MAT.GERAR_NUMERO_NFE.
inline constexpr const char* kTipoNfe = "NS";
inline constexpr const char* kTipoNfeProdutor = "NSP";
inline constexpr const char* kTipoNfse = "NFS";

// The number of the outgoing invoices' one counter: drawn with KAPRO_MAT.GERAR_NUMERO_NFE(empresa,
// tipo [, serie, especie]) in the caller's transaction when `reserva`, else the number the next
// draw would give (KAPRO_MAT.PROXIMO_NUMERO_NFE), drawing none.
double GeraNumeroNfe(db::Connection& conn, double empresa, const std::string& tipo,
                     const std::string& serie = {}, const std::string& especie = {},
                     bool reserva = true);

// One plus the greatest number of the company's outgoing invoices and of its inbound invoices
// of own issue (ORIGEM 'D' or 'F') of the species (any case) and series; 1 when there is none.
double ProximoNumeroLivre(db::Connection& conn, double empresa, const std::string& especie,
                          const std::string& serie);
// A number of more than 6 digits ending in six zeros is skipped: 1000000 -> 1000001.
double PulaSeisZeros(double numero);

// The two methods of the list. `tipoNumero` is the number type the list keeps between calls.
// The refusal (a missing series in the sales parameters) shows its message and aborts, the
// species already written.
void ValidarCategoria_ComValidacao(db::Connection& conn, data::DataSet& nota,
                                   const ContextoNumeracao& ctx, std::string& tipoNumero);
void ValidarCategoria_SemValidacao(db::Connection& conn, data::DataSet& nota,
                                   const ContextoNumeracao& ctx);

}  // namespace kapro::avulsa
