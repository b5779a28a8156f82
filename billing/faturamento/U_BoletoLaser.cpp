#include "billing/faturamento/U_BoletoLaser.h"

#include <set>

#include "boleto/issuing/U_MensagemNossoNumero.h"
#include "boleto/issuing/componente_boleto_externo.h"
#include "boleto/issuing/nosso_numero.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "framework/db/clausula_in.h"
#include "framework/db/sql_text.h"
#include "framework/forms/boleto_impressao.h"

namespace kapro {

TImpressaoBoletoLaser::TImpressaoBoletoLaser(db::Connection& conn)
    : Q_Impressao_Boleto_Laser(&conn), conn_(conn), modelo_(conn) {
  std::string sql =
      AtivaCriterioTexto(modelo_.sql_boleto_laser, {"CRITERIO-00", "CRITERIO-01"}, false);
  Q_Impressao_Boleto_Laser.SQL.SetText(AtivaCriterioTexto(sql, {"CRITERIO-01"}, true) +
                                       " WHERE (:BANCO = 0 OR T.CODIGO_BANCO = :BANCO)"
                                       " ORDER BY T.NOTA_SAIDA, T.SEQUENCIAL_TITULO_RECEBER");
  Saida = [this](TbkTitulo& t) { Imprimir(t, Impressora); };
}

bool TImpressaoBoletoLaser::Abre(const std::vector<double>& Notas, double Banco, TDateTime DataBase,
                                 int OpcaoValor) {
  LimpaClausulaIn(conn_, 9);
  for (double nota : Notas) InsereClausulaIn(conn_, 9, Variant(nota));
  opcaoValor_ = OpcaoValor;
  Q_Impressao_Boleto_Laser.Close();
  Q_Impressao_Boleto_Laser.ParamByName("BANCO").SetAsFloat(Banco);
  Q_Impressao_Boleto_Laser.ParamByName("DATA_BASE").SetValue(Variant(DataBase));
  Q_Impressao_Boleto_Laser.ParamByName("OPCAO_VALOR").SetAsInteger(OpcaoValor);
  Q_Impressao_Boleto_Laser.Open();
  LimpaClausulaIn(conn_, 9);
  return !Q_Impressao_Boleto_Laser.IsEmpty();
}

int TImpressaoBoletoLaser::Imprime() {
  recusas_.clear();
  data::Query& q = Q_Impressao_Boleto_Laser;
  if (q.IsEmpty()) return 0;
  // Every invoice of the run is released first (each check warns of its own); one that is not
  // holds the whole run back.
  std::set<double> notas;
  for (q.First(); !q.Eof(); q.Next())
    notas.insert(q.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat());
  bool liberadas = true;
  for (double nota : notas) liberadas = BoletosNotaLiberados(conn_, nota) && liberadas;
  if (!liberadas) return 0;
  int impressos = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const double titulo = q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
    // An account of the outside component prints through it where one is installed, else
    // through the boleto model as every other title.
    const bool externo = q.FieldByName("UTILIZA_COBREBEMX").AsInteger() == 1 && Externo &&
                         ComponenteBoletoExternoInstalado();
    std::string nossoNumero;
    try {
      nossoNumero = GeraNossoNumero(conn_, titulo);
    } catch (const std::exception& e) {
      // A used-up range refuses the title with the range text; the others go on.
      recusas_.push_back(e.what());
      ExibeMensagemNossoNumero(e.what());
      continue;
    }
    const bool correspondente = !q.FieldByName("BANCO_CORRESPONDENTE").IsNull();
    const Variant banco =
        q.FieldByName(correspondente ? "BANCO_CORRESPONDENTE" : "CODIGO_BANCO").Value();
    sequencial_conta =
        q.FieldByName(correspondente ? "SEQ_CONTA_CORRESPONDENTE" : "SEQ_CONTA_CORRENTE_DEFAULT")
            .AsFloat();
    AcabouFaixaNN(conn_, banco, Variant(sequencial_conta));
    if (externo) {
      Externo(q, nossoNumero);
      ++impressos;
      continue;
    }
    ModeloPreenchido m = modelo_.PreencheModelo(q, nossoNumero, opcaoValor_);
    // Bank 1: the agreement is the head of the nosso número.
    if (q.FieldByName("CODIGO_BANCO").AsInteger() == 1)
      m.Titulo.Cedente.CodigoConvenio = nossoNumero.substr(0, nossoNumero.size() == 17 ? 7 : 6);
    if (Ajuste) Ajuste(q, m);
    Saida(m.Titulo);
    ++impressos;
  }
  return impressos;
}

}  // namespace kapro
