/*
 * Fills in the species, series and number of an invoice row through a chain of cases, where the
 * first case that applies decides the number. With validation, the category's own series comes
 * first, then the NF-e generator, then the row's own sequence, and last the greatest stored number
 * plus one. Without validation, the category gives species and series, and the number is the next
 * free one. Results go into the data set through Grava and GravaNumero, and the number type is
 * also handed back to the caller for its next call. Reserva reaches the generator alone; the other
 * cases compute their number from rows or fields.
 */
#include "standalone/numeracao_nota_avulsa.h"

#include <cmath>
#include <cstdint>

#include "core/exceptions.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro::avulsa {

namespace {

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Empty text is written as null, so a missing species or series clears what the field held before.
void Grava(data::DataSet& nota, const char* campo, const std::string& valor) {
  nota.FieldByName(campo).SetValue(valor.empty() ? Variant::Null() : Variant(valor));
}

// Numbers travel as double but the field is text: rounding to a whole number first keeps decimals
// out, so 1234.0 is written as "1234".
void GravaNumero(data::DataSet& nota, double numero) {
  nota.FieldByName("NOTA_SAIDA").SetAsString(std::to_string(std::llround(numero)));
}

// The greatest invoice number as a number; texts that are not numbers do not count.
const char* const kMaiorSaida =
    "SELECT NVL(MAX(TO_NUMBER(KAPRO.SO_NUMERO(NOTA_SAIDA))), 0) FROM KAPRO_MAT.NOTA_SAIDA "
    "WHERE CODIGO_EMPRESA = :EMPRESA AND KAPRO.SO_NUMERO(NOTA_SAIDA) IS NOT NULL";
// Has no filter on species or series. Callers that need one append it, which works because the
// text ends inside its WHERE clause.
const char* const kMaiorEntrada =
    "SELECT NVL(MAX(TO_NUMBER(KAPRO.SO_NUMERO(NOTA_ENTRADA))), 0) FROM KAPRO_MAT.NOTA_ENTRADA "
    "WHERE CODIGO_EMPRESA = :EMPRESA AND ORIGEM IN ('D', 'F') "
    "AND KAPRO.SO_NUMERO(NOTA_ENTRADA) IS NOT NULL";

bool RamoSerieParametros(const std::string& ramo) {
  return ramo == "FRIG" || ramo == "SOAP";
}

}  // namespace

// Values are listed in the order their names appear in the SQL, so text and args must grow
// together. Series and species are sent as a pair: if just one is filled, the other goes as null,
// and if both are empty the two-argument form is called.
double GeraNumeroNfe(db::Connection& conn, double empresa, const std::string& tipo,
                     const std::string& serie, const std::string& especie, bool reserva) {
  std::vector<Variant> args{ValorChave(Variant(empresa)), Variant(tipo)};
  std::string sql = reserva ? "SELECT KAPRO_MAT.GERAR_NUMERO_NFE(:EMPRESA, :TIPO"
                            : "SELECT KAPRO_MAT.PROXIMO_NUMERO_NFE(:EMPRESA, :TIPO";
  if (!serie.empty() || !especie.empty()) {
    sql += ", :SERIE, :ESPECIE";
    args.emplace_back(serie.empty() ? Variant::Null() : Variant(serie));
    args.emplace_back(especie.empty() ? Variant::Null() : Variant(especie));
  }
  sql += ") NUMERO_NOTA FROM DUAL";
  return Numero(conn.SelectValue(sql, args));
}

// An empty species or series is bound as null, and in Oracle an equality with null matches no row.
// Both maxima are then 0 and the result is 1.
double ProximoNumeroLivre(db::Connection& conn, double empresa, const std::string& especie,
                          const std::string& serie) {
  const std::vector<Variant> args{ValorChave(Variant(empresa)),
                                  especie.empty() ? Variant::Null() : Variant(especie),
                                  serie.empty() ? Variant::Null() : Variant(serie)};
  const char* const kFiltro = " AND UPPER(ESPECIE) = UPPER(:ESPECIE) AND SERIE = :SERIE";
  const double saida = Numero(conn.SelectValue(std::string(kMaiorSaida) + kFiltro, args));
  const double entrada = Numero(conn.SelectValue(std::string(kMaiorEntrada) + kFiltro, args));
  return std::max(saida, entrada) + 1;
}

// The lower bound keeps 0 unchanged, since 0 also leaves no remainder. 3000000 becomes 3000001,
// while 1500000 leaves a remainder of 500000 and stays.
double PulaSeisZeros(double numero) {
  const auto n = std::llround(numero);
  return n >= 1000000 && n % 1000000 == 0 ? numero + 1 : numero;
}

void ValidarCategoria_ComValidacao(db::Connection& conn, data::DataSet& nota,
                                   const ContextoNumeracao& ctx, std::string& tipoNumero) {
  const Variant empresa = ValorChave(Variant(ctx.Empresa));
  auto parametros = conn.Prepare(
      "SELECT ESPECIE, SERIE, ESPECIE_NFSE, SERIE_NFSE, CONTROLA_NUMERACAO_NOTA "
      "FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
  parametros->SetParam("EMPRESA", empresa);
  parametros->Execute();
  // Without a parameters row these stay empty and zero, so the later cases run as if nothing were
  // configured.
  std::string especie, serie, especieNfse, serieNfse;
  double controlaNumeracao = 0;
  if (parametros->Next()) {
    especie = Texto(parametros->Value(0));
    serie = Texto(parametros->Value(1));
    especieNfse = Texto(parametros->Value(2));
    serieNfse = Texto(parametros->Value(3));
    controlaNumeracao = Numero(parametros->Value(4));
  }

  // Step 2: a category with a series of its own.
  auto categoria = conn.Prepare(
      "SELECT UTILIZA_SERIE_ESPECIFICA, SERIE_ESPECIFICA, ESPECIE_ESPECIFICA "
      "FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
  categoria->SetParam("CATEGORIA", nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
  categoria->Execute();
  // An electronic service invoice skips this case before the category row is even read. For the
  // others, a flag of 1 settles all three fields and returns, so neither the sector nor the
  // configuration is consulted.
  if (ctx.NotaServicoEletronica == 0 && categoria->Next() && Numero(categoria->Value(0)) == 1) {
    const std::string serieEspecifica = Texto(categoria->Value(1));
    const std::string especieEspecifica = Texto(categoria->Value(2));
    // The generator receives the type the previous call left (NS right after the list opens).
    const double numero =
        GeraNumeroNfe(conn, ctx.Empresa, tipoNumero.empty() ? kTipoNfe : tipoNumero,
                      serieEspecifica, especieEspecifica, ctx.Reserva);
    Grava(nota, "ESPECIE", especieEspecifica);
    Grava(nota, "SERIE", serieEspecifica);
    GravaNumero(nota, numero);
    // Set after the draw, so the generator saw the earlier type and the caller's next call starts
    // from this one.
    tipoNumero = kTipoNfe;
    return;
  }

  Grava(nota, "ESPECIE", ctx.NotaServicoEletronica == 1 ? especieNfse : especie);
  const std::string calculo = Texto(LeConfiguracao(conn, "calculo_faturamento"));
  const std::string ramo =
      RamoAtividadeEmpresa(conn, Numero(nota.FieldByName("CODIGO_EMPRESA").Value()));
  // True with UtilizaNfe 0, or with UtilizaNfe 1 and TipoAmbiente 2. UtilizaNfe 1 with
  // TipoAmbiente 1 gives false, and then the series check below depends on the sector alone.
  const bool semNfeProducao = ctx.UtilizaNfe == 0 || (ctx.UtilizaNfe == 1 && ctx.TipoAmbiente == 2);
  if (RamoSerieParametros(ramo) || (calculo.empty() && semNfeProducao)) {
    // A service invoice passes with an empty series here, because the NF-e case below gives it a
    // series of its own.
    if (serie.empty() && ctx.NotaServicoEletronica == 0) {
      ui::MessageDlg(
          "É necessário informar a Série no Cadastro de Parâmetros de Vendas, na aba "
          "Faturamento, para a empresa " +
              Texto(empresa) + ".",
          ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      Abort();
    }
    Grava(nota, "SERIE", serie);
  }

  // The service type wins over the rural producer type when both flags are 1. The chosen type
  // stays in tipoNumero for the caller.
  if (ctx.UtilizaNfe == 1) {
    tipoNumero = ctx.NotaServicoEletronica == 1 ? kTipoNfse
                 : ctx.NfeProdutorRural != 1    ? kTipoNfe
                                                : kTipoNfeProdutor;
    GravaNumero(nota, GeraNumeroNfe(conn, ctx.Empresa, tipoNumero, {}, {}, ctx.Reserva));
    // Replaces the series possibly written above: a service invoice ends with serieNfse even when
    // the sector rule had stored serie.
    Grava(nota, "SERIE", ctx.NotaServicoEletronica == 1 ? serieNfse : serie);
    return;
  }

  // The number is the row's own sequence, so SEQUENCIAL_NOTA_SAIDA must be filled before the call;
  // an empty one would write 0.
  if (calculo == "METODO_A" || calculo == "METODO_I") {
    GravaNumero(nota, Numero(nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value()));
  } else if (controlaNumeracao != 0) {
    // Search and row must use the same species and series, or the number would belong to another
    // run. The two writes below therefore also replace a service species stored earlier.
    GravaNumero(nota, PulaSeisZeros(ProximoNumeroLivre(conn, ctx.Empresa, especie, serie)));
    Grava(nota, "ESPECIE", especie);
    Grava(nota, "SERIE", serie);
  } else {
    std::string sql = std::string(kMaiorSaida) + " AND ESPECIE = 'NF'";
    std::vector<Variant> args{empresa};
    // The series narrows the search just for these sectors or when no calculation method is
    // configured; otherwise the 'NF' invoices of all series share one count.
    if (RamoSerieParametros(ramo) || calculo.empty()) {
      sql += " AND SERIE = :SERIE";
      args.emplace_back(serie.empty() ? Variant::Null() : Variant(serie));
    }
    const double saida = Numero(conn.SelectValue(sql, args));
    // Inbound invoices count here whatever their species and series. With 999999 outgoing and 120
    // inbound, the next number is 1000000, which is then moved to 1000001.
    const double entrada = Numero(conn.SelectValue(kMaiorEntrada, {empresa}));
    GravaNumero(nota, PulaSeisZeros(std::max(saida, entrada) + 1));
  }
}

// Reads just the company from ctx; the flags and Reserva play no part. A category that is not
// found leaves species and series null in the row.
void ValidarCategoria_SemValidacao(db::Connection& conn, data::DataSet& nota,
                                   const ContextoNumeracao& ctx) {
  auto categoria = conn.Prepare(
      "SELECT ESPECIE, SERIE FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
  categoria->SetParam("CATEGORIA", nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
  categoria->Execute();
  std::string especie, serie;
  if (categoria->Next()) {
    especie = Texto(categoria->Value(0));
    serie = Texto(categoria->Value(1));
  }
  Grava(nota, "ESPECIE", especie);
  Grava(nota, "SERIE", serie);
  GravaNumero(nota, PulaSeisZeros(ProximoNumeroLivre(conn, ctx.Empresa, especie, serie)));
}

}  // namespace kapro::avulsa
