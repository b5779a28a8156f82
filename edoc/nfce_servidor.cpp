/*
 * Fills in the CF-e send that the native manager leaves empty. The inherited ReenviarCFe reaches
 * EnviarCFeSAT through the virtual call and then reads the state left in r. The send puts the
 * coupon in processing, checks its items with existeCST900, opens the checkout's parameters and
 * hands all of it to TSAT.
 */
#include "edoc/nfce_servidor.h"

#include "platform/data/query.h"

namespace kapro {

namespace {
constexpr int kVerde = 0x8000;
constexpr int kVermelho = 255;
const std::string kTracos(40, '-');
}  // namespace

bool TNFCeServidor::existeCST900(double id_Cupom) {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT MAX(ID_CUPOM) EXISTE FROM KAPRO_PDV.CUPOM_ITEM WHERE ID_CUPOM = :P_ID_CUPOM AND "
      "CODIGO_ICMS = '900'");
  q.ParamByName("P_ID_CUPOM").SetAsFloat(id_Cupom);
  q.Open();
  // MAX without grouping returns a row even when no item matches, with a null value, so the null
  // test is what decides.
  return !q.IsEmpty() && !q.FieldByName("EXISTE").IsNull();
}

void TNFCeServidor::EnviarCFeSAT(double id_Cupom, QTextEdit* mmFita,
                                 const TFormaEmissao& FormaEmissaoSelecionada,
                                 TTipoEnvioNFCe TipoEnvio, TRetornoManager& r) {
  Log("", mmFita, id_Cupom);
  Log(kTracos, mmFita, id_Cupom);
  Log("Início do Envio da CFe ao SAT", mmFita, id_Cupom);
  Log(" ", mmFita, id_Cupom);
  try {
    TSAT sat(conn_, id_Cupom, tipoConexao_);
    Situacao(id_Cupom, "P", "Problemas ao setar a situação da CFe para Processamento\r");
    const int cst900 = existeCST900(id_Cupom) ? 1 : 0;
    Log("   Enviando arquivo...", mmFita, id_Cupom);
    TNFCe cfe;
    cfe.id_NFCe = id_Cupom;
    cfe.TipoEnvio = static_cast<int>(TipoEnvio);
    data::Query parametros(&conn_);
    AbreParametrosNFCe(parametros, empresa_, sequencialPdv_);
    r = sat.enviarCFESat(cst900, cfe, parametros);
    Log("   Aguardando retorno do SAT...", mmFita, id_Cupom);
    Log("   Processando retorno do SAT...", mmFita, id_Cupom);
    if (r.situacao == "A")
      Log("   Autorizado o uso da CFe", mmFita, id_Cupom, kVerde, true);
    else if (FormaEmissaoSelecionada.codigo == 1 || (r.situacao != "R" && r.situacao != "C"))
      Log("   " + r.descricaoRetorno, mmFita, id_Cupom, kVermelho, true);
    else
      Log("   " + r.descricaoRetorno, mmFita, id_Cupom, kVerde, true);
  } catch (const std::exception& e) {
    Log(std::string("   ") + e.what(), mmFita, id_Cupom, kVermelho, true);
    // When enviarCFESat throws, r.situacao keeps its earlier value; ReenviarCFe comes here only
    // with a state other than "A" and so returns false.
    r.descricaoRetorno = e.what();
  }
  Log(" ", mmFita, id_Cupom);
  Log("Término do Envio da CFe ao SAT", mmFita, id_Cupom);
  Log(kTracos, mmFita, id_Cupom);
}

}  // namespace kapro
