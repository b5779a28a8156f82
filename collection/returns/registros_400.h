/*
 * Supplies constant tables for reading 400-character return lines: tests that recognise a record
 * by its leading characters, layouts that place its fields, and cuts that send a field to its
 * destination with a conversion. The three meet by field name, so a name changed in a layout must
 * change in its tests and cuts too.
 */
#pragma once
// The records every CNAB 400 return shares: the header "02", whose bank code tells whose file
// it is, the detail "1" and the trailer "9".
#include "collection/returns/layouts_retorno.h"

namespace kapro {

inline constexpr Teste kTeste400Cabecalho[] = {{"IDENTIFICACAO", "02"}};
inline constexpr Teste kTeste400Detalhe[] = {{"TIPO_REGISTRO", "1"}};
inline constexpr Teste kTeste400Trailer[] = {{"TIPO_REGISTRO", "9"}};
inline constexpr CampoFixo kCampos400Trailer[] = {Campo("TIPO_REGISTRO", 1, 1, TipoCampo::Texto)};
inline constexpr LayoutFixo k400Trailer{"Retorno CNAB 400 trailer", 400, kCampos400Trailer, false};

inline constexpr CampoFixo kCamposBradescoCabecalho[] = {
    Campo("IDENTIFICACAO", 1, 2, TipoCampo::Texto),
    Campo("CODIGO_BANCO", 77, 3, TipoCampo::Texto),
    Campo("DATA_CREDITO", 380, 6, TipoCampo::Texto),
};
inline constexpr LayoutFixo kBradescoCabecalho{"Retorno CNAB 400 header (Bradesco, Itaú)", 400,
                                               kCamposBradescoCabecalho, false};
// Only the bank code leaves this header: columns 77 to 79 holding "237" give the number 237.
// DATA_CREDITO has no cut here, while Banco do Brasil's cuts carry it to CreditoCabecalho.
inline constexpr Corte kCortesCabecalhoBanco[] = {
    {"CODIGO_BANCO", Destino::BancoArquivo, Conversao::Numero}};

// Banco do Brasil's header: its credit date at 95.
inline constexpr CampoFixo kCamposBrasilCabecalho[] = {
    Campo("IDENTIFICACAO", 1, 2, TipoCampo::Texto),
    Campo("CODIGO_BANCO", 77, 3, TipoCampo::Texto),
    Campo("DATA_CREDITO", 95, 6, TipoCampo::Texto),
};
inline constexpr LayoutFixo kBrasilCabecalho{"Retorno Banco do Brasil CNAB 400 header", 400,
                                             kCamposBrasilCabecalho, false};
inline constexpr Corte kCortesBrasilCabecalho[] = {
    {"CODIGO_BANCO", Destino::BancoArquivo, Conversao::Numero},
    {"DATA_CREDITO", Destino::CreditoCabecalho, Conversao::DataCurta},
};

}  // namespace kapro
