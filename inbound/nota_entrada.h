#pragma once
// The inbound invoice record of the list: the list statement with its situation and period
// blocks, the update statements, the defaults of a new invoice, the rules before a deletion,
// the cancellation and the situation captions. No widgets: the list and detail forms and the
// tests share it.
#include <array>
#include <string>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The tax framing of an invoice's party, over T (the category), C and EC (the customer and its
// entity) and EF (the supplier's entity): for a return the customer's (2 Simples Nacional, 1
// final consumer, else 0), otherwise the supplier's (2 Simples Nacional, else 0).
#define KAPRO_ENQUADRAMENTO_NOTA                                                          \
  "CASE WHEN NVL(T.DEVOLUCAO, 0) = 1 THEN CASE WHEN EC.SIMPLES_NACIONAL = 1 THEN 2 WHEN " \
  "C.CONSUMIDOR_FINAL = 1 THEN 1 ELSE 0 END WHEN EF.SIMPLES_NACIONAL = 1 THEN 2 ELSE 0 END"

// The list statement (tag "/* PRG# 1753 */"): every column of the invoice with its joined
// names; parameters CODIGO_EMPRESA (0: all permitted), the eight situation switches ("S"
// includes), SEQUENCIAL_NOTA_ENTRADA (null: any), CHAVE and the entry period.
extern const char* const kSqlNotaEntrada;

// The text of a manifestation event code (H.EVENTO: '1' or 'CO', '2' or 'CC', '3' or 'DO', '4'
// or 'OR', 'X').
extern const char* const kSqlDescricaoEvento;

// The situations of the list's filter, in the order of their switches.
struct SituacoesLista {
  bool Aberta = true, Divergente = true, Advertencia = true, AgAnalise = true, Analisado = true,
       Fechada = false, Cancelada = false, Denegada = false;
};

// The inbox's search bar: the field (0 "Documento", 1 "Chave de Acesso", 2 "Código Emitente",
// 3 "CPF/CNPJ Emitente", 4 "Nome Emitente"), the operator and the text.
struct PesquisaCaixa {
  int Campo = 1;
  std::string Operador = "=";
  std::string Texto;
  // A search by access key lists every situation whatever the period.
  bool PorChave() const;
};
extern const char* const kCamposPesquisa[5];
extern const char* const kOperadoresPesquisa[9];
// The columns each page searches, by field.
using ColunasPesquisa = std::array<const char*, 5>;
extern const ColunasPesquisa kPesquisaNotas, kPesquisaXml, kPesquisaMultiCTe;
// A document or emitter code that is not a number: the message the clerk sees ("Informação"),
// else empty.
std::string RecusaPesquisa(const PesquisaCaixa& p);
// The search's condition at the query's /*FILTRO*/ markers, its value bound as :PESQUISA;
// nothing for an empty or refused text.
void AplicaPesquisa(data::Query& q, const ColunasPesquisa& colunas, const PesquisaCaixa& p);

// Binds the list's parameters; a key other than 0 opens that invoice alone, whatever the period,
// as does a search by access key (with every situation).
void ParametrosLista(data::Query& q, const std::string& original, double empresa,
                     const SituacoesLista& situacoes, TDateTime inicial, TDateTime final,
                     double chave = 0, const PesquisaCaixa& pesquisa = PesquisaCaixa());

// The update statements of the header data set.
void ComandosGravacaoNota(std::string& insere, std::string& altera, std::string& exclui);
// Columns that come from joins or are computed: never written.
bool ColunaDaNota(const std::string& coluna);

// Defaults of a new invoice of company `empresa` (the list's, else the session's), written
// into the inserted row of `q`: keys, company data, entry date (server date), situation 'A'.
void DefaultsNovaNota(db::Connection& conn, data::DataSet& q, double empresa);
// Q_Nota_EntradaAfterPost: a closed invoice the company does not issue itself (IMPRIME_NOTA 0)
// takes its occurrence report out of the open ones (SITUACAO 'I'), in the save's transaction.
void AposGravarNota(db::Connection& conn, const data::DataSet& q);

// The caption of a situation code as the list shows it; a divergence write-off reads "FECHADA".
std::string DescricaoSituacao(const std::string& situacao, bool baixaDivergencia = false);

// The refusal before an invoice is deleted ("" when it may be).
std::string VerificaExclusaoNota(db::Connection& conn, double nota);

// KAPRO_MAT.PKG_NOTA_ENTRADA.CANCELA_NOTA_SUPRIMENTOS, in a transaction of its own.
void CancelaNota(db::Connection& conn, double nota);

// retornaSituacaoNfe: the situation of the invoice's own e-document, "D" without one.
std::string RetornaSituacaoNfe(db::Connection& conn, double nota);

// Reads one configuration switch of KAPRO.CONFIG_KAPRO as an integer (0 for null).
int Configuracao(db::Connection& conn, std::string_view campo);

}  // namespace kapro::entrada
