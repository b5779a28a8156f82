#pragma once
// What the conference of an inbound invoice reads and writes besides closing it: who may write
// its divergences off and when, the analysis in the purchasing divergence console, the
// workflow request's state, and the statements of the conference pages.
#include <string>

#include "platform/db/connection.h"

namespace kapro::entrada {

// VERSAO_CONTROLE_ESTOQUE 2 and a physical-reception divergence (RF) of the invoice: no
// write-off of either kind.
bool RecepcaoFisicaImpedeBaixa(db::Connection& conn, double nota);
// PERMITE_BAIXAR_DIVERGENCIA_NE of the company is 1: a write-off asks for a login.
bool BaixaPedeLogin(db::Connection& conn, double empresa);
// The user (compared trimmed and upper-cased) may write divergences off in the company.
bool UsuarioPodeBaixar(db::Connection& conn, double empresa, const std::string& usuario);
// VALIDAR_NOTA, then ERecusaNota (information) with `mensagem` while an obligatory divergence
// of the invoice exists, whatever its situation.
void RecusaObrigatorias(db::Connection& conn, double nota, const std::string& mensagem);
// The invoice has a warning divergence.
bool TemAdvertencias(db::Connection& conn, double nota);

// qryWorkflow (parameter SEQUENCIAL_NOTA_ENTRADA): DATA, USUARIO, SITUACAO as text and
// JUSTIFICATIVA of the invoice's requests, the latest first (a request filed after a rejection
// is the one that counts).
std::string SqlWorkflow();

// "Enviar para Análise": the invoice to "O", its situation kept in SITUACAO_ANTERIOR.
void EnviaAnalise(db::Connection& conn, double nota);
// "Desfazer Envio": refused while a divergence of the invoice has left "P"; else the kept
// situation back.
void DesfazEnvioAnalise(db::Connection& conn, double nota);

// The conference pages (parameter SEQUENCIAL_NOTA_ENTRADA, and CONSOLE for SqlCompra): the
// divergences outside the console, those handed to it and those it resolved.
std::string SqlCompra();
std::string SqlDivergenciaCompra();
std::string SqlItensOcorrencias();
// The divergence list that closing shows: the open ones outside the console.
std::string SqlDivergenciasAbertas();

}  // namespace kapro::entrada
