// The helpers the NF-e text queries of every invoice kind share.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.h"
#include "framework/db/helpers.h"
#include "servicos/U_NFe.h"

namespace kapro::nfe_fontes {

using Valores = std::map<std::string, Variant>;

// The ICMS, ST, PIS and COFINS totals of the outgoing invoice N, as the "W02|" totals read them.
extern const char* const kTotaisNotaSaida;

// Joins the receivables titles T of the outgoing invoice N: those of its order not tied to
// another invoice, and its own.
extern const char* const kTitulosNotaSaida;

std::vector<Valores> Linhas(db::Connection& conn, std::string_view sql,
                            const std::vector<std::pair<const char*, Variant>>& params);

Valores Linha(db::Connection& conn, std::string_view sql,
              const std::vector<std::pair<const char*, Variant>>& params);

const Variant& Campo(const Valores& v, const std::string& nome);

std::string Txt(const Valores& v, const std::string& nome);

std::string Apara(const std::string& s);

// Trimmed, one blank when nothing is left.
std::string Branco(const std::string& s);

double Num(const Valores& v, const std::string& nome);

const FormatSettings& Ponto();

std::string Decimais(double valor, int casas);

// The amount with "," before the decimals and "." between thousands.
std::string Brasileiro(double valor);

std::string Data(const Valores& v, const std::string& nome);

std::string SemCaracteres(std::string s, std::string_view fora);

std::string SemQuebras(const std::string& s);

std::string Inicio(const std::string& s, int n);

std::string Iniciais(const std::string& s);

// Digits kept, cut or left-padded with blanks to 11, the first character dropped, blanks
// removed.
std::string Telefone(const std::string& fone);

// The digits zero-filled on the left; empty when there are none.
std::string Documento(const std::string& numero, size_t tamanho);

// A state registration as the NF-e takes it: "ISENTO" kept, else its digits; blank when none.
std::string Inscricao(const std::string& ie);

std::string CodigoUF(const std::string& uf);

// The access key of a normal emission; the code is the invoice's stored key number's last eight
// digits.
std::string ChaveAcesso(const std::string& cUF, const Variant& emissao, const std::string& cnpj,
                        const std::string& modelo, const std::string& serie,
                        const std::string& numero, double chave);

// The fields of "A|", "B|" and the issuer's records that every kind fills alike: `n` holds the
// invoice's stored key, number, series, emission date and the company's parameters, `e` the
// company with its town's IBGE code.
void Identificacao(const Valores& n, const Valores& e, double chave, const std::string& modelo,
                   LinhaNFe& h);

// "natOp": the names of the operations `sql` selects (NOME, by :nota) joined by "/".
void NaturezaOperacao(db::Connection& conn, std::string_view sql, double chave, LinhaNFe& h);

// The invoice `chave` of `tabela` ("NOTA_SAIDA" or "NOTA_ENTRADA") as the dialog of invoices
// without a file names it, with its customer.
std::optional<NotaSelecionadaNFe> SelecionadaCliente(db::Connection& conn, double chave,
                                                     const std::string& tabela);

// The company with its town's IBGE code.
Valores Empresa(db::Connection& conn, const Variant& empresa);

// The weights as the parameters show them: blank when hidden, empty when not stored.
std::string Peso(const Valores& n, const char* coluna, const char* exibe);

// A situation code of an item in two digits; `padrao` when it has none.
std::string CodigoSituacao(const Valores& i, const char* coluna, const char* padrao);

// The IPI framing fields this system leaves blank (class 999).
void Enquadramento(LinhaNFe& item);

// PIS and COFINS of an item row with the situation, base, rate and value columns of the NF-e.
void PisCofins(const Valores& i, double quantidade, LinhaNFe& item);

// The "W02|" totals of the invoice row `n` (its ICMS, ST, PIS and COFINS columns as the kinds'
// queries name them), with its discount and IPI taken from the columns named.
void Totais(const Valores& n, const char* desconto, const char* ipi, LinhaNFe& h);

// KAPRO.CONFIG_KAPRO's RECUPERA_IPI is 1.
bool ConfiguracaoRecuperaIPI(db::Connection& conn);

// The customer with its entity, its postal code's town and its entity's country.
Valores Cliente(db::Connection& conn, const Variant& codigo);

// The customer as recipient of the invoice `n` of the issuer `e`: its address, or with an
// agricultural issuer the farm the invoice names, else with `pecuaria` the cattle property it
// names; `exterior` writes the foreign customer's town. Returns the customer's city.
std::string DestinatarioCliente(db::Connection& conn, const Valores& n, const Valores& e,
                                const Valores& c, bool exterior, bool pecuaria, LinhaNFe& h);

// The carrier's fields: "X04|" and 14 digits for a company, else "X05|" and 11, its name, its
// state registration (a company's only), address, town and state.
void CamposTransportador(bool juridica, const std::string& numero, const std::string& nome,
                         const std::string& ie, const std::string& endereco,
                         const std::string& cidade, const std::string& uf, LinhaNFe& h);

// The carrier's fields: the carrier, or for one registered without CNPJ the counterpart `c`
// (freight "F") or the issuer `e` (freight "C"); without a carrier "X05|" and blanks.
// The carrier row with its entity's type and CPF/CNPJ; empty without one.
Valores LeTransportadora(db::Connection& conn, const Variant& transportadora);

// The carrier `t` as registered (a company by its CNPJ, else by its entity's CPF); without a
// carrier "X05|" and blanks.
void TransportadorRegistrado(const Valores& t, LinhaNFe& h);

void Transportador(db::Connection& conn, const Variant& transportadora,
                   const std::string& tipoFrete, const Valores& c, const std::string& cidade,
                   const Valores& e, LinhaNFe& h);

// The observations, without line breaks, of the ICMS groups of an outgoing invoice's category
// for the region of its customer's state.
std::vector<std::string> ObservacoesGrupoICMS(db::Connection& conn, const Variant& notaSaida);

// A referenced invoice of the row `r` (CHAVE_ACESSO_NFE, DATA_EMISSAO, UF, NUMERO): its access
// key, or its state, emission month, `cnpj`, model "01", `serie` (1 when empty) and number; and
// " Nota fiscal Nro. " + number + " emitida em: " + date for the complementary information.
LinhaNFe Referencia(const Valores& r, const std::string& tipo, const std::string& serie,
                    const std::string& cnpj);

// The digits of a series without leading zeros; empty when it has none.
std::string SerieDigitos(const std::string& serie);

// An inbound invoice as the dialog of invoices without a file names it, with its supplier's
// entity.
std::optional<NotaSelecionadaNFe> SelecionadaEntrada(db::Connection& conn, double chave);

// The sources of each kind, beside the one of billed and standalone invoices.
std::unique_ptr<FonteNFe> CriaFonteEntradaSuprimento(db::Connection& conn, bool cooperados);
std::unique_ptr<FonteNFe> CriaFonteDevolucaoSaida(db::Connection& conn);
std::unique_ptr<FonteNFe> CriaFonteDevolucaoEntrada(db::Connection& conn);
std::unique_ptr<FonteNFe> CriaFonteFaturamentoEntrada(db::Connection& conn);

}  // namespace kapro::nfe_fontes
