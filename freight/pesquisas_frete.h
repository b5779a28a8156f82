#pragma once
// The searches the freight forms share (the columns' titles are the dialog's captions).

namespace kapro::frete {

// The entities related to a type the database user is set up for; returns "Entidade".
inline constexpr const char* kPesquisaEntidades =
    "SELECT DISTINCT E.ID_ENTIDADE \"Entidade\", E.NOME \"Razão Social\", E.FANTASIA "
    "\"Fantasia\", E.CPF_CNPJ \"CPF / CNPJ\" FROM KAPRO_VEN.ENTIDADE E JOIN "
    "KAPRO_VEN.RELACIONAMENTO_ENTIDADE RE ON RE.ID_ENTIDADE = E.ID_ENTIDADE JOIN "
    "KAPRO_VEN.ITEM_SETUP_ENTIDADE ISE ON ISE.ID_TIPO_ENTIDADE = RE.ID_TIPO_ENTIDADE JOIN "
    "KAPRO_VEN.SETUP_ENTIDADE SE ON SE.ID_SETUP_ENTIDADE = ISE.ID_SETUP_ENTIDADE WHERE "
    "SE.USERNAME = USER ORDER BY 2";

// The freight prices of a company, whose code follows; returns "Código".
inline constexpr const char* kPesquisaPrecos =
    "SELECT SEQUENCIAL_PRECO_FRETE \"Código\", CIDADE \"Descrição\", CASE TIPO_FRETE WHEN 1 THEN "
    "'CARNE' WHEN 2 THEN 'FARINHA' WHEN 3 THEN 'SEBO' END \"Tipo Frete\" FROM "
    "KAPRO_PEC.PRECO_FRETE WHERE CODIGO_EMPRESA = ";

// The cargo natures in use; returns "Código".
inline constexpr const char* kPesquisaNaturezas =
    "SELECT ID_NATUREZA_CARGA \"Código\", DESCRICAO \"Descrição\" FROM KAPRO_PEC.NATUREZA_CARGA "
    "WHERE NVL(SITUACAO, 'A') <> 'I' ORDER BY 1";

}  // namespace kapro::frete
