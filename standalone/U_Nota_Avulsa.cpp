#include "standalone/U_Nota_Avulsa.h"

#include <QRadioButton>
#include <cmath>
#include <span>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "edoc/U_ControleTipoDocumento.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_fiscais.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/regras_avisos.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "standalone/U_Nota_Avulsa_Exportacao.h"
#include "standalone/calculo_nota_avulsa.h"
#include "standalone/exportacao_nota_avulsa.h"
#include "standalone/fechamento_nota_avulsa.h"
#include "standalone/icms_nota_avulsa.h"
#include "standalone/numeracao_nota_avulsa.h"
#include "standalone/pis_cofins_nota_avulsa.h"
#include "standalone/tributacao_nota_avulsa.h"

namespace kapro::avulsa {

namespace {

using ui::ModalResult;
using ui::MsgDlgType;

// The list: the company's standalone invoices of the period in the situations listed under key
// 0 of KAPRO.CLAUSULA_IN. An invoice whose currency has no index row is not listed.
const char* const kSqlNotaSaida = R"(SELECT * FROM (SELECT /*PRG# 4480*/ NS.*,
 CASE WHEN NS.SITUACAO IS NOT NULL THEN NS.SITUACAO
      WHEN EXISTS (SELECT 1 FROM KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA D
                   WHERE D.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) THEN 'D'
      ELSE 'P' END SITUACAO_NOTA,
 SUBSTR(CASE WHEN NF.SITUACAO IS NOT NULL AND NVL(NF.EMITENTE, 0) = 0
             THEN KAPRO_NFE.DESCRICAO_SITUACAO(NF.SITUACAO, 'NF')
             ELSE KAPRO_NFE.DESCRICAO_SITUACAO(NS.SITUACAO, 'NS') END, 1, 255) DESC_SITUACAO,
 CL.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CL.CGC CGC_CLIENTE, CL.UF ESTADO_CLIENTE,
 CL.UF UF_CLIENTE_FORNECEDOR, CP.OPERACAO, CP.DESCRICAO DESCRICAO_CATEGORIA,
 CP.NOTA_COMPLEMENTO, CP.NFE_PRODUTOR_RURAL, I.DESCRICAO DESCRICAO_INDICE,
 E.UF UF_EMPRESA, 0 INCIDE_ISS, E.RAMO_ATIVIDADE, 0 TRANSFERENCIA,
 NVL(NS.ID_CUPOM, 0) NOTA_PDV, CO.CODIGO_CONDICAO_PAGAMENTO,
 CO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, NFR.NUMERO_DOCUMENTO NUMERO_NOTA_REFERENCIADA,
 NFR.ESPECIE ESPECIE_REFERENCIADA, NFR.SERIE SERIE_REFERENCIADA,
 NFR.DATA_EMISSAO DATA_EMISSAO_REFERENCIADA, EQ.CODIGO_PDV, EQ.NOME NOME_PDV,
 TR.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, ESC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,
 PDD.NUMERO_PEDIDO, PDD.DATA_EMISSAO EMISSAO_PEDIDO, PRT.DESCRICAO DESC_PORTO,
 ATV.DESCRICAO DESCRICAO_COD_ATIVIDADE, VPR.DESCRICAO
FROM KAPRO_MAT.NOTA_SAIDA NS
INNER JOIN KAPRO_FIN.INDICE I ON I.CODIGO_INDICE = NS.CODIGO_INDICE
INNER JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = NS.CODIGO_EMPRESA
LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
LEFT JOIN KAPRO_NFE.NOTA_FISCAL NFR ON NFR.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL_REFERENCIA
LEFT JOIN KAPRO_FIN.PDV EQ ON EQ.SEQUENCIAL_PDV = NS.SEQUENCIAL_PDV
LEFT JOIN KAPRO_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = NS.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA ESC ON ESC.ID_ESPECIE_COBRANCA = NS.ID_ESPECIE_COBRANCA
LEFT JOIN KAPRO_VEN.PEDIDO PDD ON PDD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_VEN.PORTO PRT ON PRT.SEQUENCIAL_PORTO = NS.SEQUENCIAL_PORTO
LEFT JOIN KAPRO_MAT.CODIGO_ATIVIDADE ATV ON ATV.CODIGO_ATIVIDADE = NS.CODIGO_ATIVIDADE_SERVICO
LEFT JOIN KAPRO_VEN.V_PROPRIEDADE_RURAL VPR
  ON VPR.ID_PROPRIEDADE_RURAL = NS.ID_PROPRIEDADE_RURAL
LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = NS.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP
  ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO
LEFT JOIN KAPRO_VEN.CONDICAO_PAGAMENTO CO
  ON CO.SEQUENCIAL_CONDICAO_PAGAMENTO = NS.SEQUENCIAL_CONDICAO_PAGAMENTO
WHERE NS.ORIGEM = 'M' AND NS.CODIGO_EMPRESA = :CODIGO_EMPRESA
  AND NS.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL) NOTAS
WHERE SITUACAO_NOTA IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
ORDER BY DATA_EMISSAO DESC, NOTA_SAIDA DESC)";

// Coupons of an ECF equipment from a day on, and the invoices issued at the point of sale
// without a coupon, with the equipment, the day, the number (0: any) and the e-document key
// (0: any) under keys 2 to 5 of KAPRO.CLAUSULA_IN.
const char* const kSqlCupons = R"(SELECT * FROM (SELECT /*PRG# 4496*/ C.ESPECIE "Espécie",
 NVL(C.NUMERO_DOCUMENTO, C.NUMERO_CUPOM) "Num. Cupom", SUBSTR(NVL(PE.SERIE_NFE, C.SERIE), 1, 3)
 "Série", C.DATA_EMISSAO "Data Emissão", TO_CHAR(C.VALOR_LIQUIDO, 'FM999999999D00') "Valor",
 NS.ID_NOTA_FISCAL "Id Nota"
FROM KAPRO_PDV.CUPOM C
INNER JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = C.ID_MODELO_DOCUMENTO_EFD
INNER JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.ID_CUPOM = C.ID_CUPOM
INNER JOIN KAPRO_PDV.PDV T ON T.SEQUENCIAL_PDV = C.SEQUENCIAL_PDV
LEFT JOIN KAPRO_PDV.PARAMETRO_EMPRESA PE ON PE.CODIGO_EMPRESA = C.CODIGO_EMPRESA
WHERE C.SITUACAO = 'A' AND M.CODIGO_MODELO <> '55'
  AND C.SEQUENCIAL_PDV IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2)
  AND TRUNC(C.DATA_EMISSAO) >= (SELECT MIN(DATA) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 3)
  AND (NVL(C.NUMERO_DOCUMENTO, C.NUMERO_CUPOM) IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN
       WHERE CHAVE = 4) OR 0 IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 4))
  AND (NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5)
       OR 0 IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5))
UNION ALL
SELECT NS.ESPECIE, TO_NUMBER(NS.NOTA_SAIDA), SUBSTR(NS.SERIE, 1, 3), NS.DATA_EMISSAO,
 TO_CHAR(NS.VALOR_TOTAL, 'FM999999999D00'), NS.ID_NOTA_FISCAL
FROM KAPRO_MAT.NOTA_SAIDA NS
INNER JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
WHERE NS.ID_CUPOM IS NULL AND NS.SITUACAO = 'I' AND NF.MODELO_NF = '2D'
  AND NS.SEQUENCIAL_PONTO_VENDA IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 2)
  AND TRUNC(NS.DATA_EMISSAO) >= (SELECT MIN(DATA) FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 3)
  AND (TO_NUMBER(NS.NOTA_SAIDA) IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 4)
       OR 0 IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 4))
  AND (NS.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5)
       OR 0 IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 5))) CUPONS
ORDER BY "Num. Cupom")";

// The columns the list writes (its update object names every one).
const char* const kColunas[] = {"SEQUENCIAL_NOTA_SAIDA",
                                "NOTA_SAIDA",
                                "ESPECIE",
                                "SERIE",
                                "CODIGO_EMPRESA",
                                "CODIGO_EMPRESA_ORIGEM",
                                "SEQUENCIAL_LANCAMENTO",
                                "SEQUENCIAL_DISPLAY",
                                "SEQUENCIAL_TIPO_TRANSFERENCIA",
                                "NUMERO_LIVROS",
                                "CODIGO_CLIENTE",
                                "CODIGO_FORNECEDOR",
                                "ID_PROPRIEDADE_RURAL",
                                "UF",
                                "SEQUENCIAL_CATEGORIA_PEDIDO",
                                "SEQUENCIAL_PEDIDO",
                                "SEQUENCIAL_ROMANEIO",
                                "DATA_EMISSAO",
                                "DATA_SAIDA",
                                "TOTAL_PRODUTOS",
                                "VALOR_TOTAL",
                                "DESCONTO",
                                "DESCONTO_VALOR",
                                "FRETE",
                                "ALIQUOTA_FRETE",
                                "DESPESAS_ACESSORIAS",
                                "VALOR_IPI",
                                "CODIGO_INDICE",
                                "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                "ID_ESPECIE_COBRANCA",
                                "PRORROGACAO_VENCIMENTO",
                                "OBSERVACOES",
                                "OBSERVACOES_CORPO",
                                "OBSERVACOES_ADICIONAIS",
                                "OBSERVACOES_LIVROS_FISCAIS",
                                "SEQUENCIAL_TRANSPORTADORA",
                                "TIPO_FRETE",
                                "PLACA_VEICULO",
                                "UF_PLACA",
                                "QUANTIDADE_VOLUMES",
                                "ESPECIE_VOLUMES",
                                "MARCA",
                                "PESO_LIQUIDO",
                                "PESO_BRUTO",
                                "ID_PESAGEM",
                                "SEQUENCIAL_PORTO",
                                "SITUACAO",
                                "ORIGEM",
                                "NOTA_MANUAL",
                                "SELO_FISCAL",
                                "NUMERO_COMPLEMENTO",
                                "ID_NOTA_FISCAL_REFERENCIA",
                                "FINALIDADE_EMISSAO",
                                "SEQUENCIAL_PDV",
                                "NUMERO_CUPOM_FISCAL",
                                "DATA_EMISSAO_CUPOM_FISCAL",
                                "CHAVE_ACESSO_NFE",
                                "CODIGO_ATIVIDADE_SERVICO",
                                "DATA_CANCELAMENTO",
                                "USUARIO_CANCELAMENTO"};
// Stored as 0 when empty.
bool ZeroQuandoVazio(const std::string& coluna) {
  return coluna == "VALOR_IPI" || coluna == "PRORROGACAO_VENCIMENTO";
}

// The item columns the invoice form writes.
const char* const kColunasItem[] = {"SEQUENCIAL_ITEM_NOTA_SERVICO",
                                    "SEQUENCIAL_NOTA_SAIDA",
                                    "TIPO",
                                    "CODIGO_PRODUTO",
                                    "DESCRICAO",
                                    "QUANTIDADE",
                                    "PESO",
                                    "VALOR_UNITARIO",
                                    "VALOR_TOTAL",
                                    "INSS",
                                    "IRRF",
                                    "IPI",
                                    "IPI_VALOR",
                                    "ICMS",
                                    "ISS",
                                    "CODIGO_SITUACAO_TRIBUTARIA",
                                    "CODIGO_UNIDADE_MEDIDA",
                                    "CODIGO_NATUREZA_OPERACAO",
                                    "REDUCAO_BASE_ICMS",
                                    "DESCONTO_PERCENTUAL",
                                    "DESCONTO_VALOR",
                                    "DESPESAS_ACESSORIAS",
                                    "BASE_CALCULO_IPI",
                                    "BASE_CALCULO_ICMS",
                                    "VALOR_ICMS_NFE",
                                    "ALIQUOTA_ICMS_NFE",
                                    "ICMS_DIFERIDO",
                                    "BASE_ICMS_MANUAL",
                                    "SITUACAO_TRIBUTARIA_IPI",
                                    "SITUACAO_TRIBUTARIA_PIS",
                                    "SITUACAO_TRIBUTARIA_COFINS",
                                    "ALIQUOTA_PERCENTUAL_PIS",
                                    "ALIQUOTA_PERCENTUAL_COFINS",
                                    "BASE_CALCULO_PIS",
                                    "BASE_CALCULO_COFINS",
                                    "VALOR_PIS_NFE",
                                    "VALOR_COFINS_NFE",
                                    "BASE_PIS_MANUAL",
                                    "BASE_COFINS_MANUAL",
                                    "BASE_CALCULO_ICMS_ST",
                                    "VALOR_ICMS_ST",
                                    "BASE_CALCULO_ICMS_UF_DESTINO",
                                    "ALIQ_ICMS_INTERNA_UF_DESTINO",
                                    "PERCENTUAL_COMBATE_POBREZA",
                                    "VALOR_COMBATE_POBREZA",
                                    "VICMSMONORETEN",
                                    "BASE_CALCULO_ISS",
                                    "VALOR_ISS",
                                    "ID_BEM",
                                    "CODIGO_BEM",
                                    "ID_TIPO_BAIXA_BEM",
                                    "OBSERVACAO_BAIXA_BEM",
                                    "CODIGO_OBJETO_CUSTO_BEM",
                                    "ID_LOCAL_BEM",
                                    "RESPONSAVEL_BEM",
                                    "OBSERVACAO_LOCAL_BEM",
                                    "OBJETO_CUSTO_BEM_ANTERIOR",
                                    "ID_LOCAL_BEM_ANTERIOR",
                                    "RESPONSAVEL_BEM_ANTERIOR",
                                    "SITUACAO_ANTERIOR",
                                    "OBSERVACAO_LOCAL_BEM_ANTERIOR",
                                    "DESCRICAO_SITUACAO_TRIBUTARIA",
                                    "DESCRICAO_NATUREZA_OPERACAO",
                                    "ALIQUOTA_DESONERACAO",
                                    "VALOR_DESONERACAO",
                                    "MOTIVO_DESONERACAO_ICMS",
                                    "COD_AJUSTE_ICMS_DESONERADO",
                                    "POSSUI_RESOLUCAO_ICMS_SEFAZ",
                                    "QBCMONORETEN",
                                    "ADREMICMSRETEN",
                                    "QBCMONORET",
                                    "ADREMICMSRET",
                                    "VICMSMONORET",
                                    "VICMSMONOOP",
                                    "VICMSMONODIF",
                                    "MOTREDADREM",
                                    "PERCENTUAL_INDICE_MISTURA",
                                    "PERCENTUAL_DESTINO",
                                    "CODIGO_PRODUTO_ANP",
                                    "ALIQ_INT_REDUCAO_DEST_DIFAL",
                                    "ALIQUOTA_ICMS_INTER",
                                    "PERCENTUAL_ICMS_INTER_PART",
                                    "VALOR_ICMS_INTER_UF_DESTINO",
                                    "VALOR_ICMS_INTER_UF_REM",
                                    "FORMA_CALCULO_DIFAL",
                                    "DESCRICAO_SITUACAO_IPI",
                                    "DESCRICAO_SITUACAO_PIS",
                                    "DESCRICAO_SITUACAO_COFINS",
                                    "VALOR_IPI_NFE",
                                    "ALIQUOTA_IPI_NFE",
                                    "ALIQUOTA_ICMS_ST",
                                    "REDUCAO_BASE_ICMS_ST",
                                    "BASE_CALCULO_ICMS_ST_RETIDO",
                                    "ALIQUOTA_RED_ICMS_ST_RETIDO",
                                    "ALIQUOTA_ICMS_ST_RETIDO",
                                    "VALOR_ICMS_ST_RETIDO",
                                    "FORMATO_ICMS_ST_RETIDO",
                                    "NUMERO_DRAWNBACK",
                                    "CODIGO_MATERIAL",
                                    "SEQUENCIAL_PRODUTO",
                                    "UNIDADE_MEDIDA",
                                    "CODIGO_NCM",
                                    "ID_CLASSIFICACAO_FISCAL",
                                    "CODIGO_ALMOXARIFADO",
                                    "DESCRICAO_ALMOXARIFADO",
                                    "VALOR_UNITARIO_PAUTA",
                                    "IVA_INCISO",
                                    "ALIQUOTA_CREDITO_PRESUMIDO",
                                    "ALIQUOTA_CREDITO_PRESUMIDO_MT",
                                    "ALIQUOTA_RETENCAO",
                                    "COD_AJUSTE_CREDITO_PRESUMIDO",
                                    "ID_HISTORICO_CRED_PRESUMIDO",
                                    "COD_AJUSTE_PRESUMIDO_APURACAO"};

// Insert, modify and delete statements naming every column, the row found by its old key.
void DefineAtualizacao(data::UpdateSQL& upd, const char* tabela, const char* chave,
                       std::span<const char* const> lista,
                       bool (*zeroQuandoVazio)(const std::string&)) {
  std::string colunas, valores, sets;
  for (const char* c : lista) {
    const std::string coluna = c;
    const std::string valor = zeroQuandoVazio(coluna) ? "NVL(:" + coluna + ", 0)" : ":" + coluna;
    colunas += (colunas.empty() ? "" : ", ") + coluna;
    valores += (valores.empty() ? "" : ", ") + valor;
    sets += (sets.empty() ? "" : ", ") + coluna + " = " + valor;
  }
  upd.InsertSQL.SetText(std::string("INSERT INTO ") + tabela + " (" + colunas + ") VALUES (" +
                        valores + ")");
  upd.ModifySQL.SetText(std::string("UPDATE ") + tabela + " SET " + sets + " WHERE " + chave +
                        " = :OLD_" + chave);
  upd.DeleteSQL.SetText(std::string("DELETE FROM ") + tabela + " WHERE " + chave + " = :OLD_" +
                        chave);
}

bool NuncaZero(const std::string&) {
  return false;
}

ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  return e;
}

ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato = "") {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

// A column the colours read, not shown.
ui::GridColumn Oculta(const char* campo) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo);
  c.Visible = false;
  return c;
}

bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Numero(data::DataSet& q, const char* campo) {
  return Numero(q.FieldByName(campo).Value());
}

std::string Texto(data::DataSet& q, const char* campo) {
  const Variant v = q.FieldByName(campo).Value();
  return v.IsNullOrEmpty() ? std::string() : RetiraEspacos(v.AsString());
}

// The tax line columns the invoice form writes.
const char* const kColunasTributacao[] = {"SEQUENCIAL_TRIBUTACAO_SAIDA",
                                          "SEQUENCIAL_NOTA_SAIDA",
                                          "CODIGO_NATUREZA_OPERACAO",
                                          "CODIGO_TIPO_IMPOSTO",
                                          "CODIGO_TIPO_TRIBUTACAO",
                                          "BASE_CALCULO",
                                          "ALIQUOTA",
                                          "IMPOSTO_DEBITADO",
                                          "OBSERVACOES",
                                          "ALIQUOTA_ICMS_CORRESP"};

// The item row as the engine reads it, and back.
ItemNotaAvulsa LeItem(data::DataSet& q) {
  ItemNotaAvulsa i;
  i.QUANTIDADE = Numero(q, "QUANTIDADE");
  i.PESO = Numero(q, "PESO");
  i.VALOR_UNITARIO = Numero(q, "VALOR_UNITARIO");
  i.VALOR_TOTAL = Numero(q, "VALOR_TOTAL");
  i.CODIGO_UNIDADE_MEDIDA = Texto(q, "CODIGO_UNIDADE_MEDIDA");
  i.CODIGO_SITUACAO_TRIBUTARIA = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  i.DESCONTO_PERCENTUAL = Numero(q, "DESCONTO_PERCENTUAL");
  i.DESCONTO_VALOR = Numero(q, "DESCONTO_VALOR");
  i.DESPESAS_ACESSORIAS = Numero(q, "DESPESAS_ACESSORIAS");
  i.IPI = Numero(q, "IPI");
  i.IPI_VALOR = Numero(q, "IPI_VALOR");
  i.BASE_CALCULO_IPI = Numero(q, "BASE_CALCULO_IPI");
  i.ICMS = Numero(q, "ICMS");
  i.REDUCAO_BASE_ICMS = Numero(q, "REDUCAO_BASE_ICMS");
  i.BASE_CALCULO_ICMS = Numero(q, "BASE_CALCULO_ICMS");
  i.VALOR_ICMS_NFE = Numero(q, "VALOR_ICMS_NFE");
  i.ICMS_DIFERIDO = Numero(q, "ICMS_DIFERIDO");
  i.BASE_ICMS_MANUAL = static_cast<int>(Numero(q, "BASE_ICMS_MANUAL"));
  i.ALIQUOTA_PERCENTUAL_PIS = Numero(q, "ALIQUOTA_PERCENTUAL_PIS");
  i.ALIQUOTA_PERCENTUAL_COFINS = Numero(q, "ALIQUOTA_PERCENTUAL_COFINS");
  i.BASE_CALCULO_PIS = Numero(q, "BASE_CALCULO_PIS");
  i.BASE_CALCULO_COFINS = Numero(q, "BASE_CALCULO_COFINS");
  i.VALOR_PIS_NFE = Numero(q, "VALOR_PIS_NFE");
  i.VALOR_COFINS_NFE = Numero(q, "VALOR_COFINS_NFE");
  i.BASE_PIS_MANUAL = static_cast<int>(Numero(q, "BASE_PIS_MANUAL"));
  i.BASE_COFINS_MANUAL = static_cast<int>(Numero(q, "BASE_COFINS_MANUAL"));
  i.BASE_CALCULO_ICMS_UF_DESTINO = Numero(q, "BASE_CALCULO_ICMS_UF_DESTINO");
  i.ALIQ_ICMS_INTERNA_UF_DESTINO = Numero(q, "ALIQ_ICMS_INTERNA_UF_DESTINO");
  i.PERCENTUAL_COMBATE_POBREZA = Numero(q, "PERCENTUAL_COMBATE_POBREZA");
  i.VALOR_COMBATE_POBREZA = Numero(q, "VALOR_COMBATE_POBREZA");
  i.ISS = Numero(q, "ISS");
  i.BASE_CALCULO_ISS = Numero(q, "BASE_CALCULO_ISS");
  i.VALOR_ISS = Numero(q, "VALOR_ISS");
  i.INSS = Numero(q, "INSS");
  i.IRRF = Numero(q, "IRRF");
  i.VALOR_ICMS_ST = Numero(q, "VALOR_ICMS_ST");
  i.VICMSMONORETEN = Numero(q, "VICMSMONORETEN");
  i.ALIQUOTA_DESONERACAO = Numero(q, "ALIQUOTA_DESONERACAO");
  i.VALOR_DESONERACAO = Numero(q, "VALOR_DESONERACAO");
  i.MOTIVO_DESONERACAO_ICMS = static_cast<int>(Numero(q, "MOTIVO_DESONERACAO_ICMS"));
  i.COD_AJUSTE_ICMS_DESONERADO = Texto(q, "COD_AJUSTE_ICMS_DESONERADO");
  i.QBCMONORETEN = Numero(q, "QBCMONORETEN");
  i.ADREMICMSRETEN = Numero(q, "ADREMICMSRETEN");
  i.QBCMONORET = Numero(q, "QBCMONORET");
  i.ADREMICMSRET = Numero(q, "ADREMICMSRET");
  i.VICMSMONORET = Numero(q, "VICMSMONORET");
  i.VICMSMONOOP = Numero(q, "VICMSMONOOP");
  i.VICMSMONODIF = Numero(q, "VICMSMONODIF");
  i.PERCENTUAL_INDICE_MISTURA = Numero(q, "PERCENTUAL_INDICE_MISTURA");
  i.PERCENTUAL_DESTINO = Numero(q, "PERCENTUAL_DESTINO");
  i.MOTREDADREM = q.FieldByName("MOTREDADREM").Value().IsNullOrEmpty()
                      ? 9
                      : static_cast<int>(Numero(q, "MOTREDADREM"));
  i.CODIGO_PRODUTO_ANP = Texto(q, "CODIGO_PRODUTO_ANP");
  i.ALIQ_INT_REDUCAO_DEST_DIFAL = Numero(q, "ALIQ_INT_REDUCAO_DEST_DIFAL");
  i.ALIQUOTA_ICMS_INTER = Numero(q, "ALIQUOTA_ICMS_INTER");
  i.PERCENTUAL_ICMS_INTER_PART = Numero(q, "PERCENTUAL_ICMS_INTER_PART");
  i.VALOR_ICMS_INTER_UF_DESTINO = Numero(q, "VALOR_ICMS_INTER_UF_DESTINO");
  i.VALOR_ICMS_INTER_UF_REM = Numero(q, "VALOR_ICMS_INTER_UF_REM");
  i.FORMA_CALCULO_DIFAL = Texto(q, "FORMA_CALCULO_DIFAL");
  i.BASE_CALCULO_ICMS_ST = Numero(q, "BASE_CALCULO_ICMS_ST");
  i.ALIQUOTA_ICMS_ST = Numero(q, "ALIQUOTA_ICMS_ST");
  i.REDUCAO_BASE_ICMS_ST = Numero(q, "REDUCAO_BASE_ICMS_ST");
  i.BASE_CALCULO_ICMS_ST_RETIDO = Numero(q, "BASE_CALCULO_ICMS_ST_RETIDO");
  i.ALIQUOTA_RED_ICMS_ST_RETIDO = Numero(q, "ALIQUOTA_RED_ICMS_ST_RETIDO");
  i.ALIQUOTA_ICMS_ST_RETIDO = Numero(q, "ALIQUOTA_ICMS_ST_RETIDO");
  i.VALOR_ICMS_ST_RETIDO = Numero(q, "VALOR_ICMS_ST_RETIDO");
  return i;
}

void GravaItem(data::DataSet& q, const ItemNotaAvulsa& i) {
  const std::pair<const char*, double> valores[] = {
      {"VALOR_UNITARIO", i.VALOR_UNITARIO},
      {"VALOR_TOTAL", i.VALOR_TOTAL},
      {"DESCONTO_PERCENTUAL", i.DESCONTO_PERCENTUAL},
      {"DESCONTO_VALOR", i.DESCONTO_VALOR},
      {"DESPESAS_ACESSORIAS", i.DESPESAS_ACESSORIAS},
      {"IPI_VALOR", i.IPI_VALOR},
      {"BASE_CALCULO_IPI", i.BASE_CALCULO_IPI},
      {"BASE_CALCULO_ICMS", i.BASE_CALCULO_ICMS},
      {"VALOR_ICMS_NFE", i.VALOR_ICMS_NFE},
      {"BASE_CALCULO_PIS", i.BASE_CALCULO_PIS},
      {"BASE_CALCULO_COFINS", i.BASE_CALCULO_COFINS},
      {"VALOR_PIS_NFE", i.VALOR_PIS_NFE},
      {"VALOR_COFINS_NFE", i.VALOR_COFINS_NFE},
      {"BASE_CALCULO_ICMS_UF_DESTINO", i.BASE_CALCULO_ICMS_UF_DESTINO},
      {"BASE_CALCULO_ISS", i.BASE_CALCULO_ISS},
      {"VALOR_ISS", i.VALOR_ISS},
  };
  for (const auto& [campo, valor] : valores) q.FieldByName(campo).SetAsFloat(valor);
}

// The ICMS family's columns back into the row: relief, monophasic and DIFAL; no motive and no
// code are written as empty.
void GravaIcms(data::DataSet& q, const ItemNotaAvulsa& i) {
  const std::pair<const char*, double> valores[] = {
      {"ICMS", i.ICMS},
      {"REDUCAO_BASE_ICMS", i.REDUCAO_BASE_ICMS},
      {"ICMS_DIFERIDO", i.ICMS_DIFERIDO},
      {"BASE_CALCULO_ICMS", i.BASE_CALCULO_ICMS},
      {"VALOR_ICMS_NFE", i.VALOR_ICMS_NFE},
      {"ALIQUOTA_DESONERACAO", i.ALIQUOTA_DESONERACAO},
      {"VALOR_DESONERACAO", i.VALOR_DESONERACAO},
      {"QBCMONORETEN", i.QBCMONORETEN},
      {"ADREMICMSRETEN", i.ADREMICMSRETEN},
      {"VICMSMONORETEN", i.VICMSMONORETEN},
      {"QBCMONORET", i.QBCMONORET},
      {"ADREMICMSRET", i.ADREMICMSRET},
      {"VICMSMONORET", i.VICMSMONORET},
      {"VICMSMONOOP", i.VICMSMONOOP},
      {"VICMSMONODIF", i.VICMSMONODIF},
      {"PERCENTUAL_INDICE_MISTURA", i.PERCENTUAL_INDICE_MISTURA},
      {"PERCENTUAL_DESTINO", i.PERCENTUAL_DESTINO},
      {"MOTREDADREM", i.MOTREDADREM},
      {"BASE_CALCULO_ICMS_UF_DESTINO", i.BASE_CALCULO_ICMS_UF_DESTINO},
      {"ALIQ_ICMS_INTERNA_UF_DESTINO", i.ALIQ_ICMS_INTERNA_UF_DESTINO},
      {"ALIQ_INT_REDUCAO_DEST_DIFAL", i.ALIQ_INT_REDUCAO_DEST_DIFAL},
      {"ALIQUOTA_ICMS_INTER", i.ALIQUOTA_ICMS_INTER},
      {"PERCENTUAL_ICMS_INTER_PART", i.PERCENTUAL_ICMS_INTER_PART},
      {"PERCENTUAL_COMBATE_POBREZA", i.PERCENTUAL_COMBATE_POBREZA},
      {"VALOR_COMBATE_POBREZA", i.VALOR_COMBATE_POBREZA},
      {"VALOR_ICMS_INTER_UF_DESTINO", i.VALOR_ICMS_INTER_UF_DESTINO},
      {"VALOR_ICMS_INTER_UF_REM", i.VALOR_ICMS_INTER_UF_REM},
  };
  for (const auto& [campo, valor] : valores) q.FieldByName(campo).SetAsFloat(valor);
  auto texto = [&q](const char* campo, const std::string& valor) {
    q.FieldByName(campo).SetValue(valor.empty() ? Variant() : Variant(valor));
  };
  q.FieldByName("MOTIVO_DESONERACAO_ICMS")
      .SetValue(i.MOTIVO_DESONERACAO_ICMS == 0 ? Variant()
                                               : Variant(double(i.MOTIVO_DESONERACAO_ICMS)));
  texto("COD_AJUSTE_ICMS_DESONERADO", i.COD_AJUSTE_ICMS_DESONERADO);
  texto("CODIGO_PRODUTO_ANP", i.CODIGO_PRODUTO_ANP);
  texto("FORMA_CALCULO_DIFAL", i.FORMA_CALCULO_DIFAL);
}

// The outgoing CFOPs of the kind the states ask, name first and code second. The kind is one of
// three constants, never typed text.
std::string SqlNaturezasSaida(const std::string& tipo) {
  return std::string("SELECT UPPER(NOME) \"") + (tipo == "DE" ? "Nome" : "Descrição") +
         "\", CODIGO_NATUREZA_OPERACAO \"Código\" FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
         "OPERACAO = 'S' AND TIPO_NATUREZA = '" +
         tipo + "' ORDER BY NOME";
}

[[noreturn]] void Recusa(const std::string& texto, MsgDlgType tipo = MsgDlgType::Error) {
  ui::MessageDlg(texto, tipo, {ModalResult::Ok});
  Abort();
}

bool Confirma(const std::string& texto) {
  return ui::MessageDlg(texto, MsgDlgType::Confirmation, {ModalResult::Yes, ModalResult::No}) ==
         ModalResult::Yes;
}

// The bar's shown buttons side by side, the exit button last.
void SairPorUltimo(ui::ToolBar* barra, QWidget* sair) {
  int esquerda = 0;
  for (QWidget* c : barra->Controls()) {
    if (c == sair || c->isHidden()) continue;
    c->move(esquerda, 0);
    esquerda += c->width();
  }
  sair->move(esquerda, 0);
}

// Filter boxes: letter, caption, colour of their rows.
struct Situacao {
  const char* letra;
  const char* nome;
  const char* legenda;
  const char* cor;
};
const Situacao kSituacoes[] = {
    {"P", "CkbAbertas", "Abertas", "#000000"},
    {"D", "CkbDivergentes", "Divergentes", "#C00000"},
    {"G", "CkbEmEmissao", "Em Emissão", "#0000C0"},
    {"I", "CkbEmitidas", "Emitidas", "#006000"},
    {"C", "CkbCanceladas", "Canceladas", "#808080"},
    {"R", "CkbDenegadas", "Denegadas", "#800080"},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cancellation dialog

TF_Nota_Avulsa_Cancela::TF_Nota_Avulsa_Cancela(db::Connection& conn, TF_Nota_Avulsa& lista,
                                               QWidget* owner)
    : TFilter(owner), conn_(conn), lista_(lista) {
  setObjectName("F_Nota_Avulsa_Cancela");
  SetCaption("Cancelamento de Nota Fiscal de Saída Avulsa");
  Edit1 = new ui::Edit("Edit1", Client());
  Edit1->setMaxLength(40);
  ui::Lay(Client(),
          ui::Column({ui::Fields({{"Label1", "Motivo do Cancelamento", {ui::Chars(Edit1, 42)}}}),
                      ui::Stretch()}));
  resize(480, 130);
}

void TF_Nota_Avulsa_Cancela::B_OKClick() {
  Close();
  if (!Confirma("Confirma o cancelamento da Nota de Saida!")) return;
  CancelaNotaAvulsa(conn_, lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value(),
                    ValorChave(Variant(lista_.EmpresaLista())), Edit1->Text());
}

// ---------------------------------------------------------------------------------------------
// Detail form

TF_Nota_Avulsa_Detalhe::TF_Nota_Avulsa_Detalhe(db::Connection& conn, TF_Nota_Avulsa& lista,
                                               QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_Item_Servico(&conn),
      Q_Tributacao(&conn),
      Q_Divergencias(&conn),
      Q_Titulo_Receber(&conn),
      Q_NotaSaidaDocumentos(&conn),
      Q_Container(&conn),
      Q_ModalidadeFrete(&conn),
      conn_(conn),
      lista_(lista) {
  setObjectName("F_Nota_Avulsa_Detalhe");
  SetCaption("Nota Fiscal Avulsa");
  resize(900, 600);
  data::DataSource* ds = &lista_.DS_Nota_Saida;

  B_Fechar = ToolBar1->AddButton("B_Fechar", "Fec&har", "Efetua o Fechamento da Nota Fiscal");
  B_Cancela = ToolBar1->AddButton("B_Cancela", "Cance&la", "Efetua o Cancelamento da Nota Fiscal");
  SairPorUltimo(ToolBar1, B_Sair);
  B_Fechar->OnClick = [this] { RunAction([this] { B_FecharClick(); }); };
  B_Cancela->OnClick = [this] { RunAction([this] { B_CancelaClick(); }); };

  PageControl1 = new ui::PageControl("PageControl1", Client());
  tsNota = PageControl1->AddPage("tsNota", "Nota");
  edtNumero = Edita("edtNumero", tsNota, ds, "NOTA_SAIDA");
  edtNumero->SetReadOnly(true);
  edtEspecie = Edita("edtEspecie", tsNota, ds, "ESPECIE");
  edtSerie = Edita("edtSerie", tsNota, ds, "SERIE");
  for (ui::DBEdit* e : {edtEspecie, edtSerie})
    e->OnExit = [this] { RunAction([this] { NumeraNotaSaida(); }); };
  lblComplemento = new ui::Label("lblComplemento", "a", tsNota);
  edtComplemento = Edita("edtComplemento", tsNota, ds, "NUMERO_COMPLEMENTO");
  ckNotaManual = new ui::DBCheckBox("ckNotaManual", "Nota Impressa Manualmente", tsNota);
  ckNotaManual->SetDataSource(ds);
  ckNotaManual->SetDataField("NOTA_MANUAL");
  lblSeloFiscal = new ui::Label("lblSeloFiscal", "Selo Fiscal", tsNota);
  edtSeloFiscal = Edita("edtSeloFiscal", tsNota, ds, "SELO_FISCAL");
  edtCategoria = Edita("edtCategoria", tsNota, ds, "SEQUENCIAL_CATEGORIA_PEDIDO");
  lblCategoria = new ui::DBText("lblCategoria", tsNota);
  lblCategoria->SetDataSource(ds);
  lblCategoria->SetDataField("DESCRICAO_CATEGORIA");
  edtCliente = Edita("edtCliente", tsNota, ds, "CODIGO_CLIENTE");
  lblCliente = new ui::DBText("lblCliente", tsNota);
  lblCliente->SetDataSource(ds);
  lblCliente->SetDataField("RAZAO_SOCIAL_CLIENTE");
  edtEmissao = Edita("edtEmissao", tsNota, ds, "DATA_EMISSAO");
  edtSaida = Edita("edtSaida", tsNota, ds, "DATA_SAIDA");
  edtCodigoCondicao = Edita("edtCodigoCondicao", tsNota, ds, "CODIGO_CONDICAO_PAGAMENTO");
  txtValorProdutos = Edita("txtValorProdutos", tsNota, ds, "TOTAL_PRODUTOS");
  edtDespesas = Edita("edtDespesas", tsNota, ds, "DESPESAS_ACESSORIAS");
  edtFrete = Edita("edtFrete", tsNota, ds, "FRETE");
  edtIpi = Edita("edtIpi", tsNota, ds, "VALOR_IPI");
  edtDesconto = Edita("edtDesconto", tsNota, ds, "DESCONTO_VALOR");
  edtTotal = Edita("edtTotal", tsNota, ds, "VALOR_TOTAL");
  edtTotal->SetReadOnly(true);
  memoObservacoes = new ui::DBMemo("memoObservacoes", tsNota);
  memoObservacoes->SetDataSource(ds);
  memoObservacoes->SetDataField("OBSERVACOES");
  edtCategoria->OnExit = [this] { RunAction([this] { edtCategoriaExit(); }); };
  edtCliente->OnExit = [this] { RunAction([this] { edtClienteExit(); }); };
  edtCodigoCondicao->OnExit = [this] { RunAction([this] { edtCodigoCondicaoExit(); }); };
  lblCondicao = new ui::DBText("lblCondicao", tsNota);
  lblCondicao->SetDataSource(ds);
  lblCondicao->SetDataField("DESCRICAO_CONDICAO_PAGAMENTO");
  b_cliente = new ui::SpeedButton("b_cliente", "", tsNota);
  b_condicao = new ui::SpeedButton("b_condicao", "", tsNota);
  for (ui::SpeedButton* b : {b_cliente, b_condicao}) ui::SetGlyph(b, ui::Glyph::Search);
  b_cliente->OnClick = [this] { RunAction([this] { PesquisaCliente(); }); };
  b_condicao->OnClick = [this] { RunAction([this] { PesquisaCondicao(); }); };
  edtCliente->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida) && b_cliente->isEnabled())
      RunAction([this] { PesquisaCliente(); });
  };
  edtCodigoCondicao->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida))
      RunAction([this] { PesquisaCondicao(); });
  };
  CriaPainelReferencia();
  CriaCamposCabecalho();
  edtDespesas->OnExit = [this] {
    RunAction([this] {
      RateiaDesconto();
      GerarTributacaoNota(1);
      Calcula_Valores();
    });
  };
  ui::Lay(
      tsNota,
      ui::Column(
          {ui::Row(
               {ui::Fields(
                    {{"lblNumero",
                      "Número",
                      {ui::Chars(edtNumero, 10), lblComplemento, ui::Chars(edtComplemento, 10),
                       ckNotaManual}},
                     {"lblEspecie", "Espécie", {ui::Chars(edtEspecie, 6)}},
                     {"lblSerie", "Série", {ui::Chars(edtSerie, 5)}},
                     {"lblCategoria1", "Categoria", {ui::Chars(edtCategoria, 6), lblCategoria}},
                     {"lblCliente1", "Cliente", {ui::Chars(edtCliente, 8), b_cliente, lblCliente}},
                     {"lblPropriedade",
                      "Propriedade Rural",
                      {ui::Chars(edtPropriedade, 8), b_propriedade, lblPropriedade}},
                     {"lblEmissao", "Emissão", {ui::Chars(edtEmissao, 10)}},
                     {"lblSaida", "Saída", {ui::Chars(edtSaida, 10)}},
                     {"lblCondicao1",
                      "Condição Pagamento",
                      {ui::Chars(edtCodigoCondicao, 6), b_condicao, lblCondicao}}}),
                ui::Fields(
                    {{"lblProdutos", "Total Produtos", {ui::Chars(txtValorProdutos, 14)}},
                     {"lblDespesas", "Despesas Acessórias", {ui::Chars(edtDespesas, 14)}},
                     {"lblFrete", "Frete", {ui::Chars(edtFrete, 14)}},
                     {"lblIpi", "Valor IPI", {ui::Chars(edtIpi, 14)}},
                     {lblSeloFiscal, {ui::Chars(edtSeloFiscal, 14)}},
                     {"lblDesconto", "Desconto", {ui::Chars(edtDesconto, 14)}},
                     {"lblTotal", "Valor Total", {ui::Chars(edtTotal, 14)}},
                     {"lblMoeda", "Moeda", {ui::Chars(edtMoeda, 6), b_moeda, lblMoeda}},
                     {"lblEspecieCobranca",
                      "Espécie Cobrança",
                      {ui::Chars(edtEspecieCobranca, 6), b_especie_cobranca, lblEspecieCobranca}},
                     {"lblPedido",
                      "Pedido",
                      {ui::Chars(edtPedido, 8), b_pedido, lblEmissaoPedido}}})}),
           ui::Caption("lblObservacoes", "Observações"), ui::Grow(memoObservacoes), pnlAtividade,
           pnlNotaReferenciada, pnlCupom}));

  CriaAbaTransportador();
  tsItens = PageControl1->AddPage("tsItens", "Itens/Serviços");
  Q_Item_Servico.SQL.SetText(
      "SELECT /*PRG# 4488*/ I.* FROM KAPRO_MAT.ITEM_NOTA_SERVICO I "
      "WHERE I.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
      "I.SEQUENCIAL_ITEM_NOTA_SERVICO");
  GridItens = new ui::DBGrid("GridItens", tsItens);
  GridItens->SetDataSource(&DS_Item_Servico);
  GridItens->SetColumns(
      {Col("TIPO", "Tipo", 40), Col("CODIGO_PRODUTO", "Produto", 70),
       Col("DESCRICAO", "Descrição", 220), Col("CODIGO_UNIDADE_MEDIDA", "Un.", 40),
       Col("QUANTIDADE", "Quantidade", 80, ",0.000"), Col("PESO", "Peso", 80, ",0.000"),
       Col("VALOR_UNITARIO", "Unitário", 80, ",0.0000"), Col("VALOR_TOTAL", "Total", 90, ",0.00"),
       Col("CODIGO_NATUREZA_OPERACAO", "CFOP", 50), Col("ICMS", "ICMS %", 55, ",0.00"),
       Col("VALOR_ICMS_NFE", "Valor ICMS", 80, ",0.00"), Col("IPI", "IPI %", 50, ",0.00"),
       Col("IPI_VALOR", "Valor IPI", 80, ",0.00")});
  Q_Item_Servico.SetCachedUpdates(true);
  Q_Item_Servico.SetUpdateObject(&Upd_Item_Servico);
  DefineAtualizacao(Upd_Item_Servico, "KAPRO_MAT.ITEM_NOTA_SERVICO", "SEQUENCIAL_ITEM_NOTA_SERVICO",
                    kColunasItem, NuncaZero);
  Q_Item_Servico.AfterInsert = [this](data::DataSet& q) {
    q.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_NOTA_SERVICO"));
    q.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    q.FieldByName("TIPO").SetAsString("P");
    for (const char* c : {"QUANTIDADE", "PESO", "VALOR_UNITARIO", "VALOR_TOTAL", "ICMS", "IPI",
                          "IPI_VALOR", "BASE_ICMS_MANUAL", "BASE_PIS_MANUAL", "BASE_COFINS_MANUAL"})
      q.FieldByName(c).SetAsFloat(0);
    q.FieldByName("MOTREDADREM").SetAsFloat(9);
  };
  // The item before-post: the item form's recalculation while it shows, the ICMS rate printed
  // on the e-invoice, and no negative DIFAL or poverty fund.
  Q_Item_Servico.BeforePost = [this](data::DataSet& q) {
    TF_Nota_Avulsa_Detalhe_Item& item = *F_Nota_Avulsa_Detalhe_Item;
    if (item.isVisible()) {
      if (item.v_lancar_item_valor_total == 1)
        item.Valor_Unitario();
      else
        item.Valor_Total();
      if (item.v_controle_patrimonial == 1 && NOTA_SERVICO_ELETRONICA == 0) item.ValidaPatrimonio();
    }
    if (NOTA_SERVICO_ELETRONICA == 0) {
      if (!item.ValidaProdutoServico()) Abort();
      // METODO_B: an item without a registered PIS situation takes its classification's rule.
      const std::string pis = Texto(q, "SITUACAO_TRIBUTARIA_PIS");
      if (Texto(LeConfiguracao(conn_, "METODO_PIS_COFINS")) == "METODO_B" &&
          (pis.empty() || conn_
                              .SelectValue("SELECT /*PRG# 4488*/ 1 FROM "
                                           "KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE "
                                           "CODIGO_SITUACAO_PIS_COFINS = :C",
                                           {Variant(pis)})
                              .IsNullOrEmpty()))
        item.parametros_pis_cofins_metodo_b();
      // A warehouse named must stock the item's material.
      if (Numero(q, "CODIGO_ALMOXARIFADO") != 0 &&
          conn_
              .SelectValue(
                  "SELECT /*PRG# 4488*/ 1 FROM KAPRO_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = :A "
                  "AND CODIGO_MATERIAL = :M",
                  {Variant(Numero(q, "CODIGO_ALMOXARIFADO")),
                   Variant(Numero(q, "CODIGO_MATERIAL"))})
              .IsNullOrEmpty()) {
        ui::MessageDlg(
            "Almoxarifado não cadastrado para este material, verifique o cadastro de Materiais "
            "na Aba Estoque.",
            MsgDlgType::Warning, {ModalResult::Ok});
        Abort();
      }
    }
    // Under asset control, as many assets as the item's quantity (but for the save before a
    // link, which the links then complete).
    const int bens = item.QuantidadeBens();
    if (item.isVisible() && item.v_controle_patrimonial == 1 && !item.ligandoBem &&
        bens != Numero(q, "QUANTIDADE")) {
      ui::MessageDlg(BensDiferentesDosItens(bens, Numero(q, "QUANTIDADE")), MsgDlgType::Warning,
                     {ModalResult::Ok});
      if (item.edtQuantidade->isVisible() && item.edtQuantidade->isEnabled())
        item.edtQuantidade->setFocus();
      Abort();
    }
    q.FieldByName("ALIQUOTA_ICMS_NFE").SetValue(q.FieldByName("ICMS").Value());
    for (const char* c : {"VALOR_COMBATE_POBREZA"})
      if (Numero(q, c) < 0) q.FieldByName(c).SetAsFloat(0);
  };
  // The item's asset links and export references go with it.
  Q_Item_Servico.BeforeDelete = [this](data::DataSet& q) {
    for (const char* tabela : {"ITEM_NOTA_SERVICO_BEM", "ITEM_NOTA_EXPORTACAO"})
      conn_.ExecSQL(std::string("DELETE FROM KAPRO_MAT.") + tabela +
                        " WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = :I",
                    {q.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value()});
  };
  F_Nota_Avulsa_Detalhe_Item = new TF_Nota_Avulsa_Detalhe_Item(conn_, *this, this);
  b_add_item = new ui::Button("b_add_item", "&Adiciona", tsItens);
  b_modifica_item = new ui::Button("b_modifica_item", "&Modifica", tsItens);
  b_exclui_item = new ui::Button("b_exclui_item", "&Exclui   ", tsItens);
  int comando = 0;
  for (ui::Button* b : {b_add_item, b_modifica_item, b_exclui_item}) {
    QObject::connect(b, &QPushButton::clicked, this,
                     [this, comando] { RunAction([this, comando] { b_add_itemClick(comando); }); });
    ++comando;
  }
  GridItens->OnDblClick = [this] {
    if (b_modifica_item->isEnabled()) RunAction([this] { b_add_itemClick(1); });
  };
  ui::Lay(tsItens, ui::Column({ui::Grow(GridItens), ui::Row({ui::Stretch(), b_add_item,
                                                             b_modifica_item, b_exclui_item})}));

  tsTributacao = PageControl1->AddPage("tsTributacao", "Tributação");
  Q_Tributacao.SQL.SetText(
      "SELECT T.*, CASE T.CODIGO_TIPO_TRIBUTACAO WHEN 1 THEN 'Tributado' WHEN 2 THEN 'Isentas' "
      "WHEN 3 THEN 'Outras' WHEN 5 THEN 'Substituição' END DESCRICAO_TIPO_TRIBUTACAO, "
      "TI.DESCRICAO DESCRICAO_TIPO_IMPOSTO, T.CODIGO_NATUREZA_OPERACAO || ' - ' || N.NOME "
      "CODIGO_NOME_NATUREZA_OPERACAO, N.NOME NOME_NATUREZA_OPERACAO "
      "FROM KAPRO_FIS.TRIBUTACAO_SAIDA T "
      "INNER JOIN KAPRO_FIS.TIPO_IMPOSTO TI ON TI.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO "
      "INNER JOIN KAPRO_MAT.NATUREZA_OPERACAO N ON N.CODIGO_NATUREZA_OPERACAO = "
      "T.CODIGO_NATUREZA_OPERACAO "
      "WHERE T.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
      "T.SEQUENCIAL_TRIBUTACAO_SAIDA");
  GridTributacao = new ui::DBGrid("GridTributacao", tsTributacao);
  GridTributacao->SetDataSource(&DS_Tributacao);
  GridTributacao->SetColumns({Col("CODIGO_NOME_NATUREZA_OPERACAO", "Natureza de Operação", 320),
                              Col("DESCRICAO_TIPO_IMPOSTO", "Imposto", 120),
                              Col("DESCRICAO_TIPO_TRIBUTACAO", "Tributação", 100),
                              Col("BASE_CALCULO", "Base Cálculo", 100, ",0.00"),
                              Col("ALIQUOTA", "Alíquota", 80, ",0.0000"),
                              Col("IMPOSTO_DEBITADO", "Imposto", 100, ",0.00")});
  B_Reprocessar = new ui::Button("B_Reprocessar", "Re&processar", tsTributacao);
  B_Reprocessar->setToolTip("Exclui Tributação e Gera Novamente");
  QObject::connect(B_Reprocessar, &QPushButton::clicked, this, [this] {
    RunAction([this] {
      GravaCabecalho();
      GerarTributacaoNota(1);
    });
  });
  Q_Tributacao.SetCachedUpdates(true);
  Q_Tributacao.SetUpdateObject(&Upd_Tributacao);
  DefineAtualizacao(Upd_Tributacao, "KAPRO_FIS.TRIBUTACAO_SAIDA", "SEQUENCIAL_TRIBUTACAO_SAIDA",
                    kColunasTributacao, NuncaZero);
  Q_Tributacao.AfterInsert = [this](data::DataSet& t) {
    t.FieldByName("SEQUENCIAL_TRIBUTACAO_SAIDA")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_FIS.SQ_TRIBUTACAO_SAIDA"));
    t.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    t.FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(1);
    for (const char* c : {"BASE_CALCULO", "ALIQUOTA", "IMPOSTO_DEBITADO"})
      t.FieldByName(c).SetAsFloat(0);
  };
  Q_Tributacao.BeforePost = [this](data::DataSet&) { Q_TributacaoBeforePost(); };
  // A generated line is not changed or deleted by hand when the company issues NF-e.
  Q_Tributacao.AfterScroll = [this](data::DataSet& t) {
    const bool livre = !(Texto(t, "ORIGEM") == "A" && lista_.utiliza_nfe == 1);
    b_modifica_trib->setEnabled(livre);
    b_exclui_trib->setEnabled(livre);
  };
  F_Nota_Avulsa_Detalhe_Tributacao = new TF_Nota_Avulsa_Detalhe_Tributacao(conn_, *this, this);
  b_add_trib = new ui::Button("b_add_trib", "Adi&ciona", tsTributacao);
  b_add_trib->setToolTip("Adiciona Tributação");
  b_modifica_trib = new ui::Button("b_modifica_trib", "Modi&fica", tsTributacao);
  b_modifica_trib->setToolTip("Modifica Tributação");
  b_exclui_trib = new ui::Button("b_exclui_trib", "Exclu&i   ", tsTributacao);
  b_exclui_trib->setToolTip("Exclui Tributação");
  int comandoTrib = 0;
  for (ui::Button* b : {b_add_trib, b_modifica_trib, b_exclui_trib}) {
    QObject::connect(b, &QPushButton::clicked, this, [this, comandoTrib] {
      RunAction([this, comandoTrib] { ComandoTributacao(comandoTrib); });
    });
    ++comandoTrib;
  }
  GridTributacao->OnDblClick = [this] {
    if (b_modifica_trib->isEnabled()) RunAction([this] { ComandoTributacao(1); });
  };
  ui::Lay(tsTributacao,
          ui::Column({ui::Grow(GridTributacao), ui::Row({ui::Stretch(), b_add_trib, b_modifica_trib,
                                                         b_exclui_trib, B_Reprocessar})}));

  tsDivergencias = PageControl1->AddPage("tsDivergencias", "Divergências");
  Q_Divergencias.SQL.SetText(
      "SELECT * FROM KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_SAIDA = "
      ":SEQUENCIAL_NOTA_SAIDA ORDER BY ID_NOTA_SAIDA_DIVERGENCIA");
  GridDivergencias = new ui::DBGrid("GridDivergencias", tsDivergencias);
  GridDivergencias->SetDataSource(&DS_Divergencias);
  GridDivergencias->SetColumns({Col("DESCRICAO", "Descrição", 460),
                                Col("VALOR_A", "Valor A", 110, ",0.00"),
                                Col("VALOR_B", "Valor B", 110, ",0.00")});
  ui::Lay(tsDivergencias, ui::Column({ui::Grow(GridDivergencias)}));

  tsTitulos = PageControl1->AddPage("tsTitulos", "Títulos");
  Q_Titulo_Receber.SQL.SetText(
      "SELECT T.*, NVL(T.VALOR, 0) - NVL(T.VALOR_RECEBIDO, 0) VALOR_LIQUIDO, "
      "ES.DESCRICAO DESCRICAO_ESPECIE_TITULO FROM KAPRO_FIN.TITULO_RECEBER T "
      "INNER JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER LEFT JOIN KAPRO_FIN.ESPECIE_TITULO ES ON ES.CODIGO_ESPECIE = "
      "T.CODIGO_ESPECIE WHERE R.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA "
      "ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO");
  GridTitulos = new ui::DBGrid("GridTitulos", tsTitulos);
  GridTitulos->SetDataSource(&DS_Titulo_Receber);
  GridTitulos->SetColumns({Col("CODIGO_ESPECIE", "Espécie", 55), Col("NUMERO_TITULO", "Número", 90),
                           Col("CODIGO_CLIENTE", "Cliente", 60), Col("DATA_EMISSAO", "Emissão", 80),
                           Col("DATA_VENCIMENTO", "Vencimento", 80),
                           Col("DATA_VENCIMENTO_ORIGINAL", "Venc. Original", 90),
                           Col("VALOR", "Valor", 100, "##,###,##0.00"),
                           Col("DATA_BAIXA", "Baixa", 80),
                           Col("VALOR_RECEBIDO", "Recebido", 100, "##,###,##0.00"),
                           Col("CODIGO_TIPO_BAIXA", "Tipo Baixa", 70)});
  b_add_titulo = new ui::Button("b_add_titulo", "A&diciona", tsTitulos);
  b_add_titulo->setToolTip("Adiciona Título");
  b_modifica_titulo = new ui::Button("b_modifica_titulo", "M&odifica", tsTitulos);
  b_modifica_titulo->setToolTip("Modifica Título");
  b_exclui_titulo = new ui::Button("b_exclui_titulo", "E&xclui   ", tsTitulos);
  b_exclui_titulo->setToolTip("Exclui Título");
  int comandoTitulo = 0;
  for (ui::Button* b : {b_add_titulo, b_modifica_titulo, b_exclui_titulo}) {
    QObject::connect(b, &QPushButton::clicked, this, [this, comandoTitulo] {
      RunAction([this, comandoTitulo] { ComandoTitulo(comandoTitulo); });
    });
    ++comandoTitulo;
  }
  GridTitulos->OnDblClick = [this] {
    if (b_modifica_titulo->isEnabled()) RunAction([this] { ComandoTitulo(1); });
  };
  ui::Lay(tsTitulos,
          ui::Column({ui::Grow(GridTitulos),
                      ui::Row({ui::Stretch(), b_add_titulo, b_modifica_titulo, b_exclui_titulo})}));
  CriaAbasReferencias();
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
    if (isVisible()) RunAction([this] { PageControl1Change(); });
  });
  ui::Lay(Client(), ui::Column({ui::Grow(PageControl1)}));
  MainTable = &lista_.Q_Nota_Saida;
}

TF_Nota_Avulsa_Detalhe::~TF_Nota_Avulsa_Detalhe() {
  DestroyControls();
}

double TF_Nota_Avulsa_Detalhe::Nota() const {
  return Numero(lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
}

void TF_Nota_Avulsa_Detalhe::AbreDetalhes() {
  for (data::Query* q : {&Q_Item_Servico, &Q_Tributacao, &Q_Divergencias}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    q->Open();
  }
}

void TF_Nota_Avulsa_Detalhe::FormShow() {
  TF_DetailGrid2::FormShow();
  {
    data::Query& nota = lista_.Q_Nota_Saida;
    serie_inicial = Texto(nota, "SERIE");
    especie_inicial = Texto(nota, "ESPECIE");
    nota_inicial = nota.FieldByName("NOTA_SAIDA").Value();
    const bool selo =
        Numero(conn_.SelectValue(
            "SELECT UTILIZA_SELO_FISCAL FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
            {ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value())})) == 1;
    lblSeloFiscal->setVisible(selo);
    edtSeloFiscal->setVisible(selo);
    edtSeloFiscal->setEnabled(selo);
    edtSeloFiscal->setInputMask(selo ? "0000000 0" : "");
    const bool complemento = Numero(LeConfiguracao(conn_, "VISUALIZA_NUMERO_COMPLEMENTO")) == 1;
    lblComplemento->setVisible(complemento);
    edtComplemento->setVisible(complemento);
  }
  AbreModalidadesFrete();
  categoriaAoEntrar = lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value();
  pesagemAnterior = Numero(lista_.Q_Nota_Saida, "ID_PESAGEM");
  AbreDetalhes();
  vObrigatorioTituloReceber = static_cast<int>(Numero(conn_.SelectValue(
      "SELECT NVL(OBRIGATORIO_TITULO_RECEBER, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = :C",
      {lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value()})));
  AbreTitulos();
  // The plate shown as "AAA 9A99" and stored without the space.
  edtPlaca->setInputMask("nnn 0n00;_");
  lista_.Q_Nota_Saida.FieldByName("PLACA_VEICULO").OnSetText = [](data::Field& f,
                                                                  const std::string& texto) {
    std::string placa;
    for (const char c : texto)
      if (c != ' ') placa += c;
    f.SetAsString(placa);
  };
  ConfiguraTelaCategoria();
  HabilitaPropriedade();
  AbreReferencias();
  if (pnlCupom->isVisibleTo(this) && Editando(lista_.Q_Nota_Saida)) {
    const Variant nfe = conn_.SelectValue(
        "SELECT NF.SITUACAO FROM KAPRO_NFE.NOTA_FISCAL NF INNER JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
        "NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL WHERE NS.SEQUENCIAL_NOTA_SAIDA = :N",
        {ValorChave(Variant(Nota()))});
    const bool livre = nfe.IsNullOrEmpty() || nfe.AsString() != "A";
    for (QWidget* c : std::initializer_list<QWidget*>{edtCodigoPdv, b_pesquisa_pdv, edtNumeroCupom,
                                                      edtDataCupom})
      c->setEnabled(livre);
  }
  const std::string situacao = Texto(lista_.Q_Nota_Saida, "SITUACAO");
  AtivaDesativaTela(situacao != "G" && situacao != "I" && situacao != "C" && situacao != "R");
  ConfiguraCabecalho();
  B_Cancela->setVisible(NFeTrasmitidaForaSistema() && situacao == "I");
  B_Cancela->setEnabled(Texto(lista_.Q_Nota_Saida, "SITUACAO_NOTA") != "C");
  SairPorUltimo(ToolBar1, B_Sair);
}

void TF_Nota_Avulsa_Detalhe::FormClose(ui::CloseAction& action) {
  TF_DetailGrid2::FormClose(action);
  data::Query& nota = lista_.Q_Nota_Saida;
  if (vObrigatorioTituloReceber != 2 && nota.Active() && !nota.IsEmpty() &&
      !nota.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").IsNull() &&
      !nota.FieldByName("ID_ESPECIE_COBRANCA").IsNull() &&
      conn_
          .SelectValue("SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
                       "SEQUENCIAL_NOTA_SAIDA = :N LIMIT 1",
                       {ValorChave(Variant(Nota()))})
          .IsNullOrEmpty() &&
      Confirma("Não existe título gerado para esta nota! Deseja gerar um título neste momento?"))
    conn_.ExecSQL(
        "BEGIN KAPRO_MAT.PKG_NOTA_SAIDA.GERAR_TITULO_NOTA_SAIDA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
        "END;",
        {ValorChave(Variant(Nota()))});
  if (!Editando(nota)) lista_.AtualizaLista();
}

bool TF_Nota_Avulsa_Detalhe::NFeTrasmitidaForaSistema() {
  return avulsa::NFeTrasmitidaForaSistema(
      conn_, lista_.Q_Nota_Saida.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
}

void TF_Nota_Avulsa_Detalhe::AtivaDesativaTela(bool ativa) {
  for (ui::DBEdit* e : {edtEspecie, edtSerie, edtCategoria, edtCliente, edtEmissao, edtSaida,
                        txtValorProdutos, edtDespesas, edtFrete, edtIpi, edtDesconto,
                        edtCodigoCondicao, edtSeloFiscal, edtComplemento})
    e->SetReadOnly(!ativa);
  memoObservacoes->SetReadOnly(!ativa);
  for (ui::DBEdit* e :
       {edtNumeroReferenciada, edtEspecieReferenciada, edtSerieReferenciada, edtMoeda,
        edtEspecieCobranca, edtPedido, edtPorto, edtAtividade, edtTransportadora, edtEspecieVolumes,
        edtPesagem, edtPlaca, edtUfPlaca, edtQuantidadeVolumes, edtPesoLiquido, edtPesoBruto})
    e->SetReadOnly(!ativa);
  edtPropriedade->SetReadOnly(!ativa);
  if (!ativa) b_propriedade->setEnabled(false);
  for (ui::SpeedButton* b : {b_cliente, b_condicao, b_transportadora, b_pesagem, b_moeda,
                             b_especie_cobranca, b_pedido, b_porto, b_atividade})
    b->setEnabled(ativa);
  rgFinalidade->SetReadOnly(!ativa);
  b_pesquisa_referenciada->setEnabled(ativa);
  b_add_documento->setEnabled(ativa);
  b_exclui_documento->setEnabled(ativa && !Q_NotaSaidaDocumentos.IsEmpty());
  GridContainer->setEnabled(ativa);
  b_add_container->setEnabled(ativa);
  b_altera_container->setEnabled(ativa && !Q_Container.IsEmpty());
  b_exclui_container->setEnabled(ativa && !Q_Container.IsEmpty());
  B_Reprocessar->setEnabled(ativa);
  B_Fechar->setText(QString::fromUtf8(ativa ? "Fec&har" : "&Reabrir"));
  B_Fechar->setToolTip(
      QString::fromUtf8(ativa ? "Efetua o Fechamento da Nota Fiscal" : "Reabre a Nota Fiscal"));
}

void TF_Nota_Avulsa_Detalhe::edtCategoriaExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  const Variant categoria = nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value();
  if (categoria.IsNullOrEmpty()) return;
  if (nota.State() != data::DataSetState::Insert && categoria == categoriaAoEntrar) return;
  auto q = conn_.Prepare(
      "SELECT NVL(NOTA_SERVICO_ELETRONICA, 0), NVL(NFE_PRODUTOR_RURAL, 0), "
      "NVL(GERA_DOC_SEM_VALIDADE_FISCAL, 0), DESCRICAO, NVL(OBRIGATORIO_TITULO_RECEBER, 0) "
      "FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  q->SetParam("C", categoria);
  q->Execute();
  if (!q->Next()) Recusa("Categoria não encontrada ou não permitida para a Empresa da Nota!");
  NOTA_SERVICO_ELETRONICA = static_cast<int>(Numero(q->Value(0)));
  NFE_PRODUTOR_RURAL = static_cast<int>(Numero(q->Value(1)));
  vCategoria = NFE_PRODUTOR_RURAL;
  vObrigatorioTituloReceber = static_cast<int>(Numero(q->Value(4)));
  nota.FieldByName("DESCRICAO_CATEGORIA").SetValue(q->Value(3));
  if (Numero(q->Value(2)) == 1)
    lista_.ValidarCategoria_SemValidacao();
  else
    lista_.ValidarCategoria_ComValidacao();
  categoriaAoEntrar = categoria;
  pnlAtividade->setVisible(NOTA_SERVICO_ELETRONICA == 1);
  ConfiguraTelaCategoria();
  if (pnlNotaReferenciada->isVisibleTo(this)) {
    if (Texto(nota, "ESPECIE_REFERENCIADA").empty())
      nota.FieldByName("ESPECIE_REFERENCIADA").SetValue(nota.FieldByName("ESPECIE").Value());
    if (Texto(nota, "SERIE_REFERENCIADA").empty())
      nota.FieldByName("SERIE_REFERENCIADA").SetValue(nota.FieldByName("SERIE").Value());
    if (PageControl1->currentWidget() == tsNota) edtNumeroReferenciada->setFocus();
    const std::string finalidade = Texto(nota, "FINALIDADE_EMISSAO");
    if (finalidade.empty() || finalidade == "1")
      nota.FieldByName("FINALIDADE_EMISSAO").SetAsString("2");
  }
}

// ---------------------------------------------------------------------------------------------
// Header lookups: customer, payment condition, carrier and weighing

void TF_Nota_Avulsa_Detalhe::CriaAbaTransportador() {
  data::DataSource* ds = &lista_.DS_Nota_Saida;
  tsTransportador = PageControl1->AddPage("tsTransportador", "Transportador/Volumes");
  edtTransportadora = Edita("edtTransportadora", tsTransportador, ds, "SEQUENCIAL_TRANSPORTADORA");
  lblTransportadora = new ui::DBText("lblTransportadora", tsTransportador);
  lblTransportadora->SetDataSource(ds);
  lblTransportadora->SetDataField("RAZAO_SOCIAL_TRANSPORTADORA");
  edtEspecieVolumes = Edita("edtEspecieVolumes", tsTransportador, ds, "ESPECIE_VOLUMES");
  edtPesagem = Edita("edtPesagem", tsTransportador, ds, "ID_PESAGEM");
  edtPlaca = Edita("edtPlaca", tsTransportador, ds, "PLACA_VEICULO");
  edtUfPlaca = Edita("edtUfPlaca", tsTransportador, ds, "UF_PLACA");
  edtQuantidadeVolumes = Edita("edtQuantidadeVolumes", tsTransportador, ds, "QUANTIDADE_VOLUMES");
  edtPesoLiquido = Edita("edtPesoLiquido", tsTransportador, ds, "PESO_LIQUIDO");
  edtPesoBruto = Edita("edtPesoBruto", tsTransportador, ds, "PESO_BRUTO");
  Q_ModalidadeFrete.SQL.SetText(
      "SELECT CODIGO_MODALIDADE_FRETE, SUBSTR(CODIGO_MODALIDADE_FRETE || ' - ' || DESCRICAO, 1, "
      "120) AS DESCRICAO, CASE CODIGO_MODALIDADE_FRETE WHEN 0 THEN 'C' WHEN 1 THEN 'F' ELSE "
      "'' || CODIGO_MODALIDADE_FRETE END AS CODIGO FROM KAPRO_FIS.MODALIDADE_FRETE_NFE WHERE "
      ":TODAS = 1 OR CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 3, 4, 9) ORDER BY "
      "CODIGO_MODALIDADE_FRETE");
  cbModalidadeFrete = new ui::DBLookupComboBox("cbModalidadeFrete", tsTransportador);
  cbModalidadeFrete->SetDataSource(ds);
  cbModalidadeFrete->SetDataField("TIPO_FRETE");
  cbModalidadeFrete->SetList(&DS_ModalidadeFrete, "CODIGO", "DESCRICAO");
  b_transportadora = new ui::SpeedButton("b_transportadora", "", tsTransportador);
  b_pesagem = new ui::SpeedButton("b_pesagem", "", tsTransportador);
  for (ui::SpeedButton* b : {b_transportadora, b_pesagem}) ui::SetGlyph(b, ui::Glyph::Search);
  b_transportadora->OnClick = [this] { RunAction([this] { PesquisaTransportadora(); }); };
  b_pesagem->OnClick = [this] { RunAction([this] { PesquisaPesagem(); }); };
  pnlPorto = new ui::Panel("pnlPorto", tsTransportador);
  edtPorto = Edita("edtPorto", pnlPorto, ds, "SEQUENCIAL_PORTO");
  lblPorto = new ui::DBText("lblPorto", pnlPorto);
  lblPorto->SetDataSource(ds);
  lblPorto->SetDataField("DESC_PORTO");
  b_porto = new ui::SpeedButton("b_porto", "", pnlPorto);
  ui::SetGlyph(b_porto, ui::Glyph::Search);
  b_porto->OnClick = [this] { RunAction([this] { PesquisaPorto(); }); };
  edtPorto->OnExit = [this] { RunAction([this] { edtPortoExit(); }); };
  edtPorto->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_porto->isEnabled()) RunAction([this] { PesquisaPorto(); });
  };
  ui::Lay(pnlPorto, ui::Fields({{"lblPorto1",
                                 "Porto Embarque",
                                 {ui::Chars(edtPorto, 8), b_porto, ui::Grow(lblPorto)}}}));
  pnlPorto->hide();
  edtTransportadora->OnExit = [this] { RunAction([this] { edtTransportadoraExit(); }); };
  edtPesagem->OnExit = [this] { RunAction([this] { edtPesagemExit(); }); };
  edtTransportadora->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida) && b_transportadora->isEnabled())
      RunAction([this] { PesquisaTransportadora(); });
  };
  edtPesagem->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { PesquisaPesagem(); });
  };
  ui::Lay(
      tsTransportador,
      ui::Column(
          {ui::Fields(
               {{"lblTransportadora1",
                 "Transportadora",
                 {ui::Chars(edtTransportadora, 8), b_transportadora, ui::Grow(lblTransportadora)}},
                {"lblEspecieVolumes", "Espécie Volumes", {ui::Chars(edtEspecieVolumes, 20)}},
                {"lblPesagem", "Pesagem", {ui::Chars(edtPesagem, 10), b_pesagem}},
                {"lblPlaca",
                 "Placa Veículo / UF",
                 {ui::Chars(edtPlaca, 9), ui::Chars(edtUfPlaca, 3)}},
                {"lblQuantidadeVolumes",
                 "Quantidade Volumes",
                 {ui::Chars(edtQuantidadeVolumes, 10)}},
                {"lblPesoLiquido", "Peso Líquido", {ui::Chars(edtPesoLiquido, 14)}},
                {"lblPesoBruto", "Peso Bruto", {ui::Chars(edtPesoBruto, 14)}},
                {"lblModalidadeFrete", "Modalidade Frete", {ui::Chars(cbModalidadeFrete, 50)}}}),
           pnlPorto, ui::Stretch()}));
  // Next to the header's tab, as the form shows them.
  PageControl1->removeTab(PageControl1->indexOf(tsTransportador));
  PageControl1->insertTab(1, tsTransportador, QString::fromUtf8("Transportador/Volumes"));
}

Variant TF_Nota_Avulsa_Detalhe::Pesquisa2(const std::string& sql, int resultado) {
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = resultado;
  return pesquisa.Open(a);
}

Variant TF_Nota_Avulsa_Detalhe::Pesquisa1(const std::string& sql, int resultado, bool palavra) {
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(sql);
  if (pesquisa.Query.GetParams().FindParam("CODIGO_EMPRESA") != nullptr)
    pesquisa.Query.ParamByName("CODIGO_EMPRESA")
        .SetValue(ValorChave(lista_.Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value()));
  pesquisa.ResultField = resultado;
  pesquisa.WordSearch = palavra;
  return pesquisa.Open();
}

void TF_Nota_Avulsa_Detalhe::Escolhido(const char* campo, const Variant& valor,
                                       void (TF_Nota_Avulsa_Detalhe::*saida)()) {
  if (valor.IsNullOrEmpty()) return;
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName(campo).SetValue(valor);
  (this->*saida)();
}

void TF_Nota_Avulsa_Detalhe::PesquisaCliente() {
  edtCliente->setFocus();
  Escolhido("CODIGO_CLIENTE",
            Pesquisa2("SELECT C.RAZAO_SOCIAL \"Razão Social\", C.CODIGO_CLIENTE \"Código\", "
                      "C.CGC \"CNPJ\" FROM KAPRO_FIN.CLIENTE C INNER JOIN KAPRO_VEN.ENTIDADE EN "
                      "ON EN.ID_ENTIDADE = C.ID_ENTIDADE ORDER BY 1",
                      2),
            &TF_Nota_Avulsa_Detalhe::edtClienteExit);
}

void TF_Nota_Avulsa_Detalhe::HabilitaPropriedade() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const Variant cliente = nota.FieldByName("CODIGO_CLIENTE").Value();
  auto relacao = [&](int tipo) {
    return !conn_
                .SelectValue(
                    "SELECT 1 FROM KAPRO_VEN.RELACIONAMENTO_ENTIDADE R INNER JOIN "
                    "KAPRO_VEN.TIPO_ENTIDADE T ON T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE INNER "
                    "JOIN KAPRO_FIN.CLIENTE C ON C.ID_ENTIDADE = R.ID_ENTIDADE WHERE "
                    "C.CODIGO_CLIENTE = :CLIENTE AND T.CODIGO_TIPO_ENTIDADE = :TIPO LIMIT 1",
                    {cliente, Variant(tipo)})
                .IsNullOrEmpty();
  };
  const Variant calculo = LeConfiguracao(conn_, "Calculo_Faturamento");
  const std::string ramo = RamoAtividadeEmpresa(conn_, Numero(nota, "CODIGO_EMPRESA"));
  bool visivel = true, habilitado = false;
  if (cliente.IsNullOrEmpty())
    habilitado = false;
  else if (!calculo.IsNullOrEmpty() && calculo.AsString() == "METODO_A")
    habilitado = relacao(9);
  else if (ramo == "FRIG" || ramo == "SOAP")
    habilitado = relacao(5);
  else if (ramo == "AGRI")
    habilitado = true;
  else
    visivel = false;
  QWidget* rotulo = tsNota->findChild<QWidget*>("lblPropriedade");
  for (QWidget* c :
       std::initializer_list<QWidget*>{rotulo, edtPropriedade, b_propriedade, lblPropriedade}) {
    if (c == nullptr) continue;
    c->setVisible(visivel);
    c->setEnabled(habilitado);
  }
  if (rotulo != nullptr) rotulo->setEnabled(true);
}

void TF_Nota_Avulsa_Detalhe::PesquisaPropriedade() {
  edtPropriedade->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT P.ID_PROPRIEDADE_RURAL \"Código\", P.INSCRICAO_PRODUTOR \"Inscrição\", P.NOME "
      "\"Nome\", P.ENDERECO \"Endereço\" FROM KAPRO_VEN.V_PROPRIEDADE_RURAL P INNER JOIN "
      "KAPRO_FIN.CLIENTE C ON C.ID_ENTIDADE = P.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = "
      ":codigo_cliente AND UPPER(P.DESCRICAO) LIKE :wordsearch ORDER BY 1");
  pesquisa.Query.ParamByName("codigo_cliente")
      .SetValue(lista_.Q_Nota_Saida.FieldByName("CODIGO_CLIENTE").Value());
  pesquisa.ResultField = 1;
  pesquisa.WordSearch = true;
  Escolhido("ID_PROPRIEDADE_RURAL", pesquisa.Open(), &TF_Nota_Avulsa_Detalhe::edtPropriedadeExit);
}

void TF_Nota_Avulsa_Detalhe::edtPropriedadeExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota) || nota.FieldByName("CODIGO_CLIENTE").IsNull()) return;
  nota.FieldByName("DESCRICAO")
      .SetValue(
          conn_.SelectValue("SELECT P.DESCRICAO FROM KAPRO_VEN.V_PROPRIEDADE_RURAL P INNER JOIN "
                            "KAPRO_FIN.CLIENTE C ON "
                            "C.ID_ENTIDADE = P.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = :CLIENTE AND "
                            "P.ID_PROPRIEDADE_RURAL = :PROPRIEDADE",
                            {nota.FieldByName("CODIGO_CLIENTE").Value(),
                             nota.FieldByName("ID_PROPRIEDADE_RURAL").Value()}));
}

void TF_Nota_Avulsa_Detalhe::edtClienteExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  const Variant codigo = nota.FieldByName("CODIGO_CLIENTE").Value();
  if (codigo.IsNullOrEmpty()) {
    HabilitaPropriedade();
    Abort();
  }
  auto q = conn_.Prepare(
      "SELECT RAZAO_SOCIAL, UF, NVL(ID_ENTIDADE, 0) FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = "
      ":C");
  q->SetParam("C", codigo);
  q->Execute();
  const bool achou = q->Next();
  nota.FieldByName("RAZAO_SOCIAL_CLIENTE").SetValue(achou ? q->Value(0) : Variant::Null());
  nota.FieldByName("ESTADO_CLIENTE").SetValue(achou ? q->Value(1) : Variant::Null());
  if (EntidadeAtiva(conn_, achou ? Numero(q->Value(2)) : 0) == 0)
    Recusa(
        "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
        "Entidades! ");
  HabilitaPropriedade();
}

void TF_Nota_Avulsa_Detalhe::PesquisaCondicao() {
  edtCodigoCondicao->setFocus();
  Escolhido("CODIGO_CONDICAO_PAGAMENTO",
            Pesquisa1("SELECT DESCRICAO \"Descrição\", CODIGO_CONDICAO_PAGAMENTO \"Código\" FROM "
                      "KAPRO_VEN.CONDICAO_PAGAMENTO ORDER BY 1",
                      2, false),
            &TF_Nota_Avulsa_Detalhe::edtCodigoCondicaoExit);
}

void TF_Nota_Avulsa_Detalhe::edtCodigoCondicaoExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  nota.FieldByName("DESCRICAO_CONDICAO_PAGAMENTO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO",
                                "CODIGO_CONDICAO_PAGAMENTO", "",
                                nota.FieldByName("CODIGO_CONDICAO_PAGAMENTO").Value()));
}

void TF_Nota_Avulsa_Detalhe::CriaCamposCabecalho() {
  data::DataSource* ds = &lista_.DS_Nota_Saida;
  auto texto = [&](const char* nome, const char* campo) {
    auto* t = new ui::DBText(nome, tsNota);
    t->SetDataSource(ds);
    t->SetDataField(campo);
    return t;
  };
  edtMoeda = Edita("edtMoeda", tsNota, ds, "CODIGO_INDICE");
  lblMoeda = texto("lblMoeda1", "DESCRICAO_INDICE");
  edtEspecieCobranca = Edita("edtEspecieCobranca", tsNota, ds, "ID_ESPECIE_COBRANCA");
  lblEspecieCobranca = texto("lblEspecieCobranca1", "DESCRICAO_ESPECIE_COBRANCA");
  edtPedido = Edita("edtPedido", tsNota, ds, "NUMERO_PEDIDO");
  lblEmissaoPedido = texto("lblEmissaoPedido", "EMISSAO_PEDIDO");
  b_moeda = new ui::SpeedButton("b_moeda", "", tsNota);
  b_especie_cobranca = new ui::SpeedButton("b_especie_cobranca", "", tsNota);
  b_pedido = new ui::SpeedButton("b_pedido", "", tsNota);
  for (ui::SpeedButton* b : {b_moeda, b_especie_cobranca, b_pedido})
    ui::SetGlyph(b, ui::Glyph::Search);
  b_moeda->OnClick = [this] { RunAction([this] { PesquisaMoeda(); }); };
  b_especie_cobranca->OnClick = [this] { RunAction([this] { PesquisaEspecieCobranca(); }); };
  b_pedido->OnClick = [this] { RunAction([this] { PesquisaPedido(); }); };
  edtMoeda->OnExit = [this] { RunAction([this] { edtMoedaExit(); }); };
  edtEspecieCobranca->OnExit = [this] { RunAction([this] { edtEspecieCobrancaExit(); }); };
  edtPedido->OnExit = [this] { RunAction([this] { edtPedidoExit(); }); };
  edtPropriedade = Edita("edtPropriedade", tsNota, ds, "ID_PROPRIEDADE_RURAL");
  lblPropriedade = new ui::DBText("lblPropriedade1", tsNota);
  lblPropriedade->SetDataSource(ds);
  lblPropriedade->SetDataField("DESCRICAO");
  b_propriedade = new ui::SpeedButton("b_propriedade", "", tsNota);
  ui::SetGlyph(b_propriedade, ui::Glyph::Search);
  b_propriedade->OnClick = [this] { RunAction([this] { PesquisaPropriedade(); }); };
  edtPropriedade->OnExit = [this] { RunAction([this] { edtPropriedadeExit(); }); };
  edtPropriedade->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_propriedade->isEnabled())
      RunAction([this] { PesquisaPropriedade(); });
  };
  pnlAtividade = new ui::Panel("pnlAtividade", tsNota);
  edtAtividade = Edita("edtAtividade", pnlAtividade, ds, "CODIGO_ATIVIDADE_SERVICO");
  lblAtividade = new ui::DBText("lblAtividade", pnlAtividade);
  lblAtividade->SetDataSource(ds);
  lblAtividade->SetDataField("DESCRICAO_COD_ATIVIDADE");
  b_atividade = new ui::SpeedButton("b_atividade", "", pnlAtividade);
  ui::SetGlyph(b_atividade, ui::Glyph::Search);
  b_atividade->OnClick = [this] { RunAction([this] { PesquisaAtividade(); }); };
  edtAtividade->OnExit = [this] { RunAction([this] { edtAtividadeExit(); }); };
  edtAtividade->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_atividade->isEnabled()) RunAction([this] { PesquisaAtividade(); });
  };
  ui::Lay(pnlAtividade,
          ui::Fields({{"lblAtividade1",
                       "Código Atividade",
                       {ui::Chars(edtAtividade, 10), b_atividade, ui::Grow(lblAtividade)}}}));
  pnlAtividade->hide();
  edtMoeda->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_moeda->isEnabled()) RunAction([this] { PesquisaMoeda(); });
  };
  edtEspecieCobranca->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida))
      RunAction([this] { PesquisaEspecieCobranca(); });
  };
  edtPedido->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { PesquisaPedido(); });
  };
}

void TF_Nota_Avulsa_Detalhe::PesquisaMoeda() {
  edtMoeda->setFocus();
  Escolhido("CODIGO_INDICE",
            Pesquisa1("SELECT DESCRICAO \"Descrição\", CODIGO_INDICE \"Código\" FROM "
                      "KAPRO_FIN.INDICE ORDER BY 1",
                      2, false),
            &TF_Nota_Avulsa_Detalhe::edtMoedaExit);
}

void TF_Nota_Avulsa_Detalhe::edtMoedaExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  nota.FieldByName("DESCRICAO_INDICE")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", "",
                                nota.FieldByName("CODIGO_INDICE").Value()));
}

void TF_Nota_Avulsa_Detalhe::PesquisaEspecieCobranca() {
  edtEspecieCobranca->setFocus();
  Escolhido(
      "ID_ESPECIE_COBRANCA",
      Pesquisa1("SELECT DESCRICAO \"Descrição\", ID_ESPECIE_COBRANCA \"Código\", CASE TIPO "
                "WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN 'CH' THEN "
                "'Cheque-Pré' WHEN 'AV' THEN 'À Vista' ELSE '' END \"Tipo\" FROM "
                "KAPRO_FIN.ESPECIE_COBRANCA WHERE UPPER(DESCRICAO) LIKE :wordsearch ORDER BY 1",
                2, true),
      &TF_Nota_Avulsa_Detalhe::edtEspecieCobrancaExit);
}

void TF_Nota_Avulsa_Detalhe::edtEspecieCobrancaExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  nota.FieldByName("DESCRICAO_ESPECIE_COBRANCA")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIN.ESPECIE_COBRANCA", "DESCRICAO",
                                "ID_ESPECIE_COBRANCA", "",
                                nota.FieldByName("ID_ESPECIE_COBRANCA").Value()));
}

void TF_Nota_Avulsa_Detalhe::PesquisaPedido() {
  edtPedido->setFocus();
  Escolhido("NUMERO_PEDIDO",
            Pesquisa1("SELECT DATA_EMISSAO \"Data Emissão\", NUMERO_PEDIDO \"Número\", "
                      "SEQUENCIAL_ROMANEIO \"Romaneio\" FROM KAPRO_VEN.PEDIDO WHERE CODIGO_EMPRESA "
                      "= :CODIGO_EMPRESA AND SEQUENCIAL_ROMANEIO IS NOT NULL AND SITUACAO NOT IN "
                      "('F', 'C', 'R') ORDER BY DATA_EMISSAO DESC",
                      2, false),
            &TF_Nota_Avulsa_Detalhe::edtPedidoExit);
}

void TF_Nota_Avulsa_Detalhe::edtPedidoExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const std::string numero = Texto(nota, "NUMERO_PEDIDO");
  if (!Editando(nota) || numero.empty()) return;
  auto q = conn_.Prepare(
      "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, DATA_EMISSAO FROM KAPRO_VEN.PEDIDO WHERE "
      "NUMERO_PEDIDO = :NUMERO AND CODIGO_EMPRESA = :EMPRESA AND SITUACAO NOT IN ('F', 'C', "
      "'R')");
  q->SetParam("NUMERO", Variant(numero));
  q->SetParam("EMPRESA", nota.FieldByName("CODIGO_EMPRESA").Value());
  q->Execute();
  if (!q->Next()) {
    ui::MessageDlg("Pedido inexistente!", MsgDlgType::Error, {ModalResult::Ok});
    edtPedido->setFocus();
    return;
  }
  nota.FieldByName("SEQUENCIAL_PEDIDO").SetValue(q->Value(0));
  nota.FieldByName("SEQUENCIAL_ROMANEIO").SetValue(q->Value(1));
  nota.FieldByName("EMISSAO_PEDIDO").SetValue(q->Value(2));
}

void TF_Nota_Avulsa_Detalhe::PesquisaAtividade() {
  edtAtividade->setFocus();
  Escolhido("CODIGO_ATIVIDADE_SERVICO",
            Pesquisa2("SELECT CODIGO_ATIVIDADE \"Código\", DESCRICAO \"Descrição\" FROM "
                      "KAPRO_MAT.CODIGO_ATIVIDADE ORDER BY CODIGO_ATIVIDADE",
                      1),
            &TF_Nota_Avulsa_Detalhe::edtAtividadeExit);
}

void TF_Nota_Avulsa_Detalhe::edtAtividadeExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (RetiraEspacos(edtAtividade->text().toStdString()).empty()) return;
  const Variant descricao =
      BuscaValorCampo(conn_, "KAPRO_MAT.CODIGO_ATIVIDADE", "DESCRICAO", "CODIGO_ATIVIDADE", "",
                      nota.FieldByName("CODIGO_ATIVIDADE_SERVICO").Value());
  if (descricao.IsNull()) Recusa("Código Atividade não cadastrado!", MsgDlgType::Warning);
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("DESCRICAO_COD_ATIVIDADE").SetValue(descricao);
}

void TF_Nota_Avulsa_Detalhe::PesquisaPorto() {
  edtPorto->setFocus();
  Escolhido("SEQUENCIAL_PORTO",
            Pesquisa1("SELECT SEQUENCIAL_PORTO \"Código\", DESCRICAO \"Descrição\" FROM "
                      "KAPRO_VEN.PORTO WHERE UPPER(DESCRICAO) LIKE :wordsearch ORDER BY DESCRICAO",
                      1, true),
            &TF_Nota_Avulsa_Detalhe::edtPortoExit);
}

void TF_Nota_Avulsa_Detalhe::edtPortoExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (RetiraEspacos(edtPorto->text().toStdString()).empty()) return;
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("DESC_PORTO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_VEN.PORTO", "DESCRICAO", "SEQUENCIAL_PORTO", "",
                                nota.FieldByName("SEQUENCIAL_PORTO").Value()));
}

void TF_Nota_Avulsa_Detalhe::PesquisaTransportadora() {
  edtTransportadora->setFocus();
  Escolhido("SEQUENCIAL_TRANSPORTADORA",
            Pesquisa1("SELECT T.RAZAO_SOCIAL \"Razão Social\", T.SEQUENCIAL_TRANSPORTADORA "
                      "\"Código\" FROM KAPRO_VEN.TRANSPORTADORA T INNER JOIN KAPRO_VEN.ENTIDADE EN "
                      "ON EN.ID_ENTIDADE = T.ID_ENTIDADE WHERE UPPER(T.RAZAO_SOCIAL) LIKE "
                      ":wordsearch ORDER BY 1",
                      2, true),
            &TF_Nota_Avulsa_Detalhe::edtTransportadoraExit);
}

void TF_Nota_Avulsa_Detalhe::edtTransportadoraExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  const Variant codigo = nota.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value();
  nota.FieldByName("RAZAO_SOCIAL_TRANSPORTADORA")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_VEN.TRANSPORTADORA", "RAZAO_SOCIAL",
                                "SEQUENCIAL_TRANSPORTADORA", "", codigo));
  if (Numero(codigo) == 0) return;
  const double entidade = Numero(BuscaValorCampo(conn_, "KAPRO_VEN.TRANSPORTADORA", "ID_ENTIDADE",
                                                 "SEQUENCIAL_TRANSPORTADORA", "", codigo));
  if (EntidadeAtiva(conn_, entidade) == 0)
    Recusa(
        "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
        "Entidades! ");
}

void TF_Nota_Avulsa_Detalhe::PesquisaPesagem() {
  edtPesagem->setFocus();
  Escolhido("ID_PESAGEM",
            Pesquisa1("SELECT PLACA \"Placa\", UF_PLACA \"UF\", ID_PESAGEM \"Pesagem\", "
                      "DATA_CRIACAO \"Data\", OBSERVACAO \"Observação\" FROM KAPRO_PEC.PESAGEM "
                      "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(PESO_BRUTO, 0) > 0 AND "
                      "NVL(CANCELADO, 0) = 0 ORDER BY DATA_CRIACAO DESC, ID_PESAGEM",
                      3, false),
            &TF_Nota_Avulsa_Detalhe::edtPesagemExit);
}

void TF_Nota_Avulsa_Detalhe::edtPesagemExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const Variant numero = nota.FieldByName("ID_PESAGEM").Value();
  if (numero.IsNullOrEmpty() || edtPesagem->ReadOnly() || Numero(numero) == pesagemAnterior) return;
  pesagemAnterior = Numero(numero);
  auto q = conn_.Prepare(
      "SELECT PESO_LIQUIDO, PESO_BRUTO, PLACA, UF_PLACA, NVL(CANCELADO, 0) FROM "
      "KAPRO_PEC.PESAGEM WHERE ID_PESAGEM = :P");
  q->SetParam("P", numero);
  q->Execute();
  if (!q->Next()) {
    ui::MessageDlg("Pesagem inválida ou não cadastrada no sistema!", MsgDlgType::Error,
                   {ModalResult::Ok});
    edtPesagem->setFocus();
    return;
  }
  if (!Editando(nota)) nota.Edit();
  if (Numero(q->Value(4)) == 1) {
    ui::MessageDlg("ATENÇÃO! Pesagem Balanção informada foi Cancelada.", MsgDlgType::Error,
                   {ModalResult::Ok});
    for (const char* c : {"ID_PESAGEM", "PLACA_VEICULO", "UF_PLACA"})
      nota.FieldByName(c).SetValue(Variant::Null());
    pesagemAnterior = 0;
    edtPesagem->setFocus();
    return;
  }
  nota.FieldByName("PESO_LIQUIDO").SetValue(q->Value(0));
  nota.FieldByName("PESO_BRUTO").SetValue(q->Value(1));
  nota.FieldByName("PLACA_VEICULO").SetValue(q->Value(2));
  nota.FieldByName("UF_PLACA").SetValue(q->Value(3));
}

// ---------------------------------------------------------------------------------------------
// References of the invoice: the referenced invoice, the referenced documents and the
// containers

void TF_Nota_Avulsa_Detalhe::CriaPainelReferencia() {
  data::DataSource* ds = &lista_.DS_Nota_Saida;
  pnlNotaReferenciada = new ui::Panel("pnlNotaReferenciada", tsNota);
  edtNumeroReferenciada =
      Edita("edtNumeroReferenciada", pnlNotaReferenciada, ds, "NUMERO_NOTA_REFERENCIADA");
  edtEspecieReferenciada =
      Edita("edtEspecieReferenciada", pnlNotaReferenciada, ds, "ESPECIE_REFERENCIADA");
  edtSerieReferenciada =
      Edita("edtSerieReferenciada", pnlNotaReferenciada, ds, "SERIE_REFERENCIADA");
  edtDataReferenciada =
      Edita("edtDataReferenciada", pnlNotaReferenciada, ds, "DATA_EMISSAO_REFERENCIADA");
  edtDataReferenciada->SetReadOnly(true);
  b_pesquisa_referenciada = new ui::SpeedButton("b_pesquisa_referenciada", "", pnlNotaReferenciada);
  ui::SetGlyph(b_pesquisa_referenciada, ui::Glyph::Search);
  rgFinalidade = new ui::DBRadioGroup("rgFinalidade", "Finalidade", pnlNotaReferenciada);
  rgFinalidade->SetItems({"Complemento", "Ajuste"});
  rgFinalidade->Values = {"2", "3"};
  rgFinalidade->SetDataSource(ds);
  rgFinalidade->SetDataField("FINALIDADE_EMISSAO");
  b_pesquisa_referenciada->OnClick = [this] { RunAction([this] { PesquisaNotaReferenciada(); }); };
  edtNumeroReferenciada->OnExit = [this] { RunAction([this] { edtNumeroReferenciadaExit(); }); };
  edtNumeroReferenciada->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && Editando(lista_.Q_Nota_Saida) && b_pesquisa_referenciada->isEnabled())
      RunAction([this] { PesquisaNotaReferenciada(); });
  };
  ui::Lay(
      pnlNotaReferenciada,
      ui::Column(
          {ui::Caption("lblNotaReferenciada", "Nota Referenciada"),
           ui::Row(
               {ui::Fields(
                    {{"lblNumeroReferenciada",
                      "Número",
                      {ui::Chars(edtNumeroReferenciada, 10), b_pesquisa_referenciada}},
                     {"lblEspecieReferenciada", "Espécie", {ui::Chars(edtEspecieReferenciada, 6)}},
                     {"lblSerieReferenciada", "Série", {ui::Chars(edtSerieReferenciada, 5)}},
                     {"lblDataReferenciada", "Emissão", {ui::Chars(edtDataReferenciada, 10)}}}),
                rgFinalidade, ui::Stretch()})}));
  pnlNotaReferenciada->hide();

  pnlCupom = new ui::Panel("pnlCupom", tsNota);
  edtCodigoPdv = Edita("edtCodigoPdv", pnlCupom, ds, "CODIGO_PDV");
  lblNomePdv = new ui::DBText("lblNomePdv", pnlCupom);
  lblNomePdv->SetDataSource(ds);
  lblNomePdv->SetDataField("NOME_PDV");
  edtNumeroCupom = Edita("edtNumeroCupom", pnlCupom, ds, "NUMERO_CUPOM_FISCAL");
  edtDataCupom = Edita("edtDataCupom", pnlCupom, ds, "DATA_EMISSAO_CUPOM_FISCAL");
  b_pesquisa_pdv = new ui::SpeedButton("b_pesquisa_pdv", "", pnlCupom);
  b_pesquisa_cupom = new ui::SpeedButton("b_pesquisa_cupom", "", pnlCupom);
  for (ui::SpeedButton* b : {b_pesquisa_pdv, b_pesquisa_cupom}) ui::SetGlyph(b, ui::Glyph::Search);
  b_pesquisa_pdv->OnClick = [this] { RunAction([this] { PesquisaPdv(); }); };
  b_pesquisa_cupom->OnClick = [this] { RunAction([this] { PesquisaCupom(); }); };
  edtCodigoPdv->OnExit = [this] { RunAction([this] { edtCodigoPdvExit(); }); };
  edtNumeroCupom->OnExit = [this] { RunAction([this] { edtNumeroCupomExit(); }); };
  edtCodigoPdv->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_pesquisa_pdv->isVisible()) RunAction([this] { PesquisaPdv(); });
  };
  edtNumeroCupom->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) {
      RunAction([this] { PesquisaCupom(); });
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && Editando(lista_.Q_Nota_Saida)) {
      lista_.Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL_REFERENCIA").SetValue(Variant::Null());
    }
  };
  ui::Lay(
      pnlCupom,
      ui::Column({ui::Caption("lblCupom", "Cupom Fiscal Referenciado"),
                  ui::Fields({{"lblCodigoPdv",
                               "Equipamento ECF",
                               {ui::Chars(edtCodigoPdv, 8), b_pesquisa_pdv, ui::Grow(lblNomePdv)}},
                              {"lblNumeroCupom",
                               "Número Cupom",
                               {ui::Chars(edtNumeroCupom, 10), b_pesquisa_cupom}},
                              {"lblDataCupom", "Emissão Cupom", {ui::Chars(edtDataCupom, 10)}}})}));
  pnlCupom->hide();
}

// The coupon template's four values, bound through the list table.
void TF_Nota_Avulsa_Detalhe::ValoresCupom(const Variant& numero, const Variant& idNota) {
  data::Query& nota = lista_.Q_Nota_Saida;
  const std::pair<int, Variant> valores[] = {
      {2, Variant(Numero(nota, "SEQUENCIAL_PDV"))},
      {3, nota.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").Value()},
      {4, Variant(Numero(numero))},
      {5, Variant(Numero(idNota))}};
  for (const auto& [chave, valor] : valores) {
    LimpaClausulaIn(conn_, chave);
    InsereClausulaIn(conn_, chave, valor);
  }
}

void TF_Nota_Avulsa_Detalhe::PesquisaPdv() {
  data::Query& nota = lista_.Q_Nota_Saida;
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  // The company's code is a number of the invoice row, never typed text.
  a.SQL =
      "SELECT CODIGO_PDV \"Código\", NOME \"Nome\", MODELO \"Modelo\", NUMERO_SERIE "
      "\"Numero de Série\" FROM KAPRO_FIN.PDV WHERE CODIGO_EMPRESA = " +
      FormatFloat("0", Numero(nota, "CODIGO_EMPRESA")) + " ORDER BY CODIGO_PDV";
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 1;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("CODIGO_PDV").SetValue(v);
  edtCodigoPdvExit();
}

void TF_Nota_Avulsa_Detalhe::edtCodigoPdvExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  auto limpa = [&] {
    if (!Editando(nota)) nota.Edit();
    nota.FieldByName("SEQUENCIAL_PDV").SetValue(Variant::Null());
    nota.FieldByName("NOME_PDV").SetValue(Variant::Null());
  };
  const std::string codigo = Texto(nota, "CODIGO_PDV");
  if (codigo.empty()) {
    if (!nota.FieldByName("SEQUENCIAL_PDV").IsNull() || !nota.FieldByName("NOME_PDV").IsNull())
      limpa();
    return;
  }
  auto q = conn_.Prepare(
      "SELECT SEQUENCIAL_PDV, NOME FROM KAPRO_FIN.PDV WHERE CODIGO_EMPRESA = :EMPRESA AND "
      "CODIGO_PDV = :CODIGO");
  q->SetParam("EMPRESA", nota.FieldByName("CODIGO_EMPRESA").Value());
  q->SetParam("CODIGO", Variant(codigo));
  q->Execute();
  if (!q->Next()) {
    limpa();
    ui::MessageDlg("ATENÇÃO: Equipamento ECF não cadastro. Por favor verifique!",
                   MsgDlgType::Warning, {ModalResult::Ok});
    edtCodigoPdv->setFocus();
    Abort();
  }
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("SEQUENCIAL_PDV").SetValue(q->Value(0));
  nota.FieldByName("NOME_PDV").SetValue(q->Value(1));
}

namespace {

bool SemPdv(const std::string& codigo) {
  return codigo.empty() || codigo == "0";
}

}  // namespace

void TF_Nota_Avulsa_Detalhe::PesquisaCupom() {
  data::Query& nota = lista_.Q_Nota_Saida;
  edtNumeroCupom->setFocus();
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("NUMERO_CUPOM_FISCAL").SetValue(Variant::Null());
  if (SemPdv(Texto(nota, "CODIGO_PDV"))) {
    ui::MessageBox("Informe o PDV para realizar a pesquisa dos cupons!", Caption(),
                   ui::MsgIcon::Information);
    return;
  }
  if (nota.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").IsNull()) {
    ui::MessageBox("Informe a data de emissão realizar a pesquisa dos cupons!", Caption(),
                   ui::MsgIcon::Information);
    return;
  }
  ValoresCupom(Variant(0.0), Variant(0.0));
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = kSqlCupons;
  a.ResultField = 6;
  a.DefaultField = 3;
  a.DefaultOperator = 2;
  const Variant id = pesquisa.Open(a);
  if (id.IsNullOrEmpty()) return;
  if (PreencheReferencia(id))
    nota.FieldByName("NUMERO_CUPOM_FISCAL")
        .SetValue(nota.FieldByName("NUMERO_NOTA_REFERENCIADA").Value());
}

void TF_Nota_Avulsa_Detalhe::edtNumeroCupomExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const std::string numero = Texto(nota, "NUMERO_CUPOM_FISCAL");
  if (!Editando(nota) || numero.empty() || numero == "0") return;
  if (SemPdv(Texto(nota, "CODIGO_PDV"))) {
    ui::MessageBox("Informe o PDV para realizar a pesquisa do cupom!", Caption(),
                   ui::MsgIcon::Information);
    return;
  }
  if (nota.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").IsNull()) {
    ui::MessageBox("Informe a data de emissão realizar a pesquisa do cupom!", Caption(),
                   ui::MsgIcon::Information);
    return;
  }
  ValoresCupom(nota.FieldByName("NUMERO_CUPOM_FISCAL").Value(),
               nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").Value());
  std::vector<Variant> ids;
  auto q = conn_.Prepare(std::string("SELECT \"Id Nota\" FROM (") + kSqlCupons + ") ACHADOS");
  q->Execute();
  while (q->Next()) ids.push_back(q->Value(0));
  if (ids.size() == 1) {
    PreencheReferencia(ids.front());
    return;
  }
  nota.FieldByName("NUMERO_CUPOM_FISCAL").SetValue(Variant::Null());
  if (ids.empty()) {
    ui::MessageDlg(
        "Não foi encontrado o Cupom Fiscal informado, clique no botão para realizar a pesquisa!",
        MsgDlgType::Information, {ModalResult::Ok});
    edtNumeroCupom->setFocus();
    return;
  }
  ui::MessageDlg(
      "Foram encontrados " + std::to_string(ids.size()) + " Cupons Fiscais com o número informado!",
      MsgDlgType::Information, {ModalResult::Ok});
  PesquisaCupom();
}

void TF_Nota_Avulsa_Detalhe::CriaAbasReferencias() {
  tsDocumentos = PageControl1->AddPage("tsDocumentos", "Documentos Referenciados");
  Q_NotaSaidaDocumentos.SQL.SetText(
      "SELECT /*PRG# 4495*/ CASE WHEN NF.TIPO_DOCUMENTO = 0 THEN 'Entrada' ELSE 'Saída' END "
      "TIPO_DOCUMENTO, M.CODIGO_MODELO CODIGO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, "
      "NF.CATEGORIA, NF.DATA_EMISSAO, NF.VALOR_TOTAL, NF.CHAVE_ACESSO, "
      "D.ID_NOTA_SAIDA_DOCUMENTOS FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS D "
      "INNER JOIN KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_REFERENCIADA "
      "LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD M ON M.CODIGO_MODELO = NF.MODELO_NF "
      "WHERE D.SEQUENCIAL_NOTA_SAIDA = :NOTA_SISTEMA "
      "UNION ALL "
      "SELECT 'Terceiro', CASE WHEN LENGTH(D.CHAVE_ACESSO) = 44 THEN SUBSTR(D.CHAVE_ACESSO, 21, "
      "2) END, 'NFe', CASE WHEN LENGTH(D.CHAVE_ACESSO) = 44 THEN SUBSTR(D.CHAVE_ACESSO, 23, 3) "
      "END, CASE WHEN LENGTH(D.CHAVE_ACESSO) = 44 THEN TO_NUMBER(SUBSTR(D.CHAVE_ACESSO, 26, 9)) "
      "END, NULL, NULL, NULL, D.CHAVE_ACESSO, D.ID_NOTA_SAIDA_DOCUMENTOS "
      "FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_SAIDA = :NOTA_TERCEIRO "
      "AND D.ID_NOTA_FISCAL_REFERENCIADA IS NULL AND D.CHAVE_ACESSO IS NOT NULL");
  GridDocumentos = new ui::DBGrid("GridDocumentos", tsDocumentos);
  GridDocumentos->SetDataSource(&DS_NotaSaidaDocumentos);
  GridDocumentos->SetColumns({Col("CODIGO", "Modelo", 58), Col("TIPO_DOCUMENTO", "Tipo", 65),
                              Col("ESPECIE", "Espécie", 55), Col("SERIE", "Série", 45),
                              Col("NUMERO_DOCUMENTO", "Documento", 80),
                              Col("CATEGORIA", "Categoria", 65), Col("DATA_EMISSAO", "Emissão", 80),
                              Col("VALOR_TOTAL", "Valor ", 100, "##,###,##0.00"),
                              Col("CHAVE_ACESSO", "Chave de Acesso", 370)});
  b_add_documento = new ui::Button("b_add_documento", "A&diciona", tsDocumentos);
  b_exclui_documento = new ui::Button("b_exclui_documento", "E&xclui   ", tsDocumentos);
  int comando = 0;
  for (ui::Button* b : {b_add_documento, b_exclui_documento}) {
    QObject::connect(b, &QPushButton::clicked, this, [this, comando] {
      RunAction([this, comando] { ComandoDocumento(comando); });
    });
    ++comando;
  }
  ui::Lay(tsDocumentos,
          ui::Column({ui::Grow(GridDocumentos),
                      ui::Row({ui::Stretch(), b_add_documento, b_exclui_documento})}));

  tsContainer = PageControl1->AddPage("tsContainer", "Container");
  Q_Container.SQL.SetText(
      "SELECT C.*, T.DESCRICAO DESCRICAO_TIPO_CONTAINER FROM KAPRO_MAT.NOTA_SAIDA_ORDEM_SERVICO C "
      "LEFT JOIN KAPRO_FIS.V_TIPO_CONTAINER T ON T.CODIGO = C.TIPO_CONTAINER "
      "WHERE C.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA ORDER BY "
      "C.ID_NOTA_SAIDA_ORDEM_SERVICO");
  static const char* const kColunasContainer[] = {"ID_NOTA_SAIDA_ORDEM_SERVICO",
                                                  "SEQUENCIAL_NOTA_SAIDA", "NUMERO_OS",
                                                  "NUMERO_CONTAINER", "TIPO_CONTAINER"};
  Q_Container.SetCachedUpdates(true);
  Q_Container.SetUpdateObject(&Upd_Container);
  DefineAtualizacao(Upd_Container, "KAPRO_MAT.NOTA_SAIDA_ORDEM_SERVICO",
                    "ID_NOTA_SAIDA_ORDEM_SERVICO", kColunasContainer, NuncaZero);
  Q_Container.AfterInsert = [this](data::DataSet& c) {
    c.FieldByName("ID_NOTA_SAIDA_ORDEM_SERVICO")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_SAIDA_ORDEM_SERVICO"));
    c.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
  };
  Q_Container.BeforePost = [this](data::DataSet&) { Q_ContainerBeforePost(); };
  Q_Container.AfterOpen = [this](data::DataSet& c) {
    if (B_Fechar->text() == QString::fromUtf8("&Reabrir")) return;
    b_altera_container->setEnabled(!c.IsEmpty());
    b_exclui_container->setEnabled(!c.IsEmpty());
  };
  GridContainer = new ui::DBGrid("GridContainer", tsContainer);
  GridContainer->SetDataSource(&DS_Container);
  GridContainer->SetColumns({Col("NUMERO_OS", "Número OS", 140),
                             Col("NUMERO_CONTAINER", "Número Container", 160),
                             Col("DESCRICAO_TIPO_CONTAINER", "Tipo Container", 200)});
  b_add_container = new ui::Button("b_add_container", "Inclui", tsContainer);
  b_add_container->setToolTip("Inclui Item");
  b_altera_container = new ui::Button("b_altera_container", "Altera", tsContainer);
  b_altera_container->setToolTip("Altera Item");
  b_exclui_container = new ui::Button("b_exclui_container", "Exclui", tsContainer);
  b_exclui_container->setToolTip("Exclui Item");
  comando = 0;
  for (ui::Button* b : {b_add_container, b_altera_container, b_exclui_container}) {
    QObject::connect(b, &QPushButton::clicked, this, [this, comando] {
      RunAction([this, comando] { ComandoContainer(comando); });
    });
    ++comando;
  }
  GridContainer->OnDblClick = [this] {
    if (b_altera_container->isEnabled()) RunAction([this] { ComandoContainer(1); });
  };
  ui::Lay(tsContainer,
          ui::Column({ui::Grow(GridContainer), ui::Row({ui::Stretch(), b_add_container,
                                                        b_altera_container, b_exclui_container})}));
  F_Nota_Avulsa_Detalhe_Container = new TF_Nota_Avulsa_Detalhe_Container(conn_, *this, this);
  F_Nota_Avulsa_Detalhe_Desconto = new TF_Nota_Avulsa_Detalhe_Desconto(*this, this);
}

void TF_Nota_Avulsa_Detalhe::AbreReferencias() {
  Q_NotaSaidaDocumentos.Close();
  Q_NotaSaidaDocumentos.ParamByName("NOTA_SISTEMA").SetAsFloat(Nota());
  Q_NotaSaidaDocumentos.ParamByName("NOTA_TERCEIRO").SetAsFloat(Nota());
  Q_NotaSaidaDocumentos.Open();
  b_exclui_documento->setEnabled(!Q_NotaSaidaDocumentos.IsEmpty() &&
                                 B_Fechar->text() != QString::fromUtf8("&Reabrir"));
  Q_Container.Close();
  Q_Container.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
  Q_Container.Open();
}

bool TF_Nota_Avulsa_Detalhe::InformaOrdemServicoTerceiro(const Variant& categoria) {
  return Numero(conn_.SelectValue("SELECT INFORMAR_OS_TERCEIRO FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                                  "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                                  {categoria})) == 1;
}

void TF_Nota_Avulsa_Detalhe::ConfiguraTelaCategoria() {
  data::Query& nota = lista_.Q_Nota_Saida;
  const Variant categoria = nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value();
  auto q = conn_.Prepare(
      "SELECT NVL(NOTA_COMPLEMENTO, 0), NVL(INFORMAR_REF_NFE, 0), OPERACAO, "
      "NVL(CUPOM_FISCAL_REFERENCIADO, 0), SUB_OPERACAO, NVL(NOTA_SERVICO_ELETRONICA, 0) FROM "
      "KAPRO_VEN.CATEGORIA_PEDIDO WHERE "
      "SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  q->SetParam("C", categoria);
  q->Execute();
  const bool achou = q->Next();
  const bool complemento = achou && Numero(q->Value(0)) == 1;
  const bool cupom = !complemento && achou && Numero(q->Value(3)) == 1;
  const bool referenciaNfe = !complemento && !cupom && achou && Numero(q->Value(1)) == 1;
  if (achou && Editando(nota)) nota.FieldByName("OPERACAO").SetValue(q->Value(2));
  pnlNotaReferenciada->setVisible(complemento);
  pnlCupom->setVisible(cupom);
  if (achou && Numero(q->Value(5)) == 1) pnlAtividade->show();
  pnlPorto->setVisible(achou && !q->Value(4).IsNullOrEmpty() && q->Value(4).AsString() == "EXP");
  PageControl1->setTabVisible(PageControl1->indexOf(tsDocumentos), referenciaNfe);
  if (!cupom && Editando(nota))
    for (const char* c : {"SEQUENCIAL_PDV", "NUMERO_CUPOM_FISCAL", "DATA_EMISSAO_CUPOM_FISCAL",
                          "CODIGO_PDV", "NOME_PDV"})
      if (!nota.FieldByName(c).IsNull()) nota.FieldByName(c).SetValue(Variant::Null());
  PageControl1->setTabVisible(PageControl1->indexOf(tsContainer),
                              InformaOrdemServicoTerceiro(categoria));
}

bool TF_Nota_Avulsa_Detalhe::PreencheReferencia(const Variant& idNotaFiscal) {
  auto q = conn_.Prepare(
      "SELECT ESPECIE, SERIE, NOTA_SAIDA, ID_NOTA_FISCAL, DATA_EMISSAO FROM KAPRO_MAT.NOTA_SAIDA "
      "WHERE ID_NOTA_FISCAL = :ID ORDER BY SEQUENCIAL_NOTA_SAIDA");
  q->SetParam("ID", idNotaFiscal);
  q->Execute();
  if (!q->Next()) return false;
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("ESPECIE_REFERENCIADA").SetValue(q->Value(0));
  nota.FieldByName("SERIE_REFERENCIADA").SetValue(q->Value(1));
  nota.FieldByName("NUMERO_NOTA_REFERENCIADA").SetValue(q->Value(2));
  nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").SetValue(q->Value(3));
  nota.FieldByName("DATA_EMISSAO_REFERENCIADA").SetValue(q->Value(4));
  return true;
}

void TF_Nota_Avulsa_Detalhe::PesquisaNotaReferenciada() {
  data::Query& nota = lista_.Q_Nota_Saida;
  edtNumeroReferenciada->setFocus();
  const Variant cnpj = BuscaValorCampo(conn_, "KAPRO_FIN.CLIENTE", "CGC", "CODIGO_CLIENTE", "",
                                       nota.FieldByName("CODIGO_CLIENTE").Value());
  LimpaClausulaIn(conn_, 0);
  InsereClausulaIn(conn_, 0, Variant(cnpj.IsNullOrEmpty() ? std::string() : cnpj.AsString()));
  // The typed series goes through the list table too, so the search binds it.
  const std::string serie = Texto(nota, "SERIE_REFERENCIADA");
  LimpaClausulaIn(conn_, 1);
  if (!serie.empty()) InsereClausulaIn(conn_, 1, Variant(serie));
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  pesquisa.resize(693, 513);
  pesquisa.Word_Search->setFixedWidth(439);
  PesquisaArgs a;
  a.SQL = std::string(
              "SELECT NS.ESPECIE \"Espécie\", NS.SERIE \"Série\", NS.NOTA_SAIDA \"Nota Saída\", "
              "NS.DATA_SAIDA \"Data Saída\", NS.DATA_EMISSAO \"Data Emissão\", NS.VALOR_TOTAL "
              "\"Valor Total\", NS.CODIGO_EMPRESA \"Codigo Empresa\", NS.ID_NOTA_FISCAL \"Id "
              "Nota\" FROM KAPRO_MAT.NOTA_SAIDA NS WHERE NS.CODIGO_EMPRESA = "
              "KAPRO.PKG_KAPRO.GET_EMPRESA AND NVL(NS.SITUACAO, ' ') NOT IN ('C', 'R') AND "
              "NS.ID_NOTA_FISCAL IS NOT NULL ") +
          (serie.empty() ? ""
                         : "AND NS.SERIE IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE "
                           "CHAVE = 1) ") +
          "AND (EXISTS (SELECT 1 FROM KAPRO_FIN.CLIENTE CL WHERE CL.CODIGO_CLIENTE = "
          "NS.CODIGO_CLIENTE AND (CL.CGC IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = "
          "0) OR CL.CGC_MATRIZ IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0))) OR "
          "EXISTS (SELECT 1 FROM KAPRO_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = "
          "NS.CODIGO_FORNECEDOR AND F.CGC IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = "
          "0))) ORDER BY NS.SERIE";
  a.ResultField = 8;
  a.DefaultField = 3;
  a.DefaultOperator = 2;
  const Variant id = pesquisa.Open(a);
  if (id.IsNullOrEmpty()) return;
  if (!PreencheReferencia(id)) {
    ui::MessageDlg("Erro ao buscar dados da nota", MsgDlgType::Error, {ModalResult::Ok});
    edtNumeroReferenciada->setFocus();
  }
}

void TF_Nota_Avulsa_Detalhe::edtNumeroReferenciadaExit() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (Texto(nota, "NUMERO_NOTA_REFERENCIADA").empty()) {
    if (!Editando(nota)) nota.Edit();
    nota.FieldByName("ID_NOTA_FISCAL_REFERENCIA").SetValue(Variant::Null());
    nota.FieldByName("DATA_EMISSAO_REFERENCIADA").SetValue(Variant::Null());
    return;
  }
  const std::string especie = Texto(nota, "ESPECIE_REFERENCIADA");
  const std::string serie = Texto(nota, "SERIE_REFERENCIADA");
  if (especie.empty()) {
    ui::MessageDlg("A espécie da nota de referência deve ser informada.", MsgDlgType::Information,
                   {ModalResult::Ok});
    edtEspecieReferenciada->setFocus();
    Abort();
  }
  if (serie.empty()) {
    ui::MessageDlg("A série da nota de referência deve ser informada.", MsgDlgType::Information,
                   {ModalResult::Ok});
    edtSerieReferenciada->setFocus();
    Abort();
  }
  const Variant id = conn_.SelectValue(
      "SELECT ID_NOTA_FISCAL FROM KAPRO_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = :NUMERO AND ESPECIE = "
      ":ESPECIE AND SERIE = :SERIE AND CODIGO_EMPRESA = :EMPRESA AND ID_NOTA_FISCAL IS NOT NULL "
      "ORDER BY SEQUENCIAL_NOTA_SAIDA LIMIT 1",
      {Variant(Texto(nota, "NUMERO_NOTA_REFERENCIADA")), Variant(especie),
       Variant(FormatFloat("0", StrToFloat(serie))), nota.FieldByName("CODIGO_EMPRESA").Value()});
  if (id.IsNullOrEmpty() || !PreencheReferencia(id)) {
    ui::MessageDlg("Nota de Referência não encontrada!", MsgDlgType::Information,
                   {ModalResult::Ok});
    edtNumeroReferenciada->setFocus();
  }
}

void TF_Nota_Avulsa_Detalhe::ComandoDocumento(int comando) {
  if (comando == 0 ? !b_add_documento->isEnabled() : !b_exclui_documento->isEnabled()) return;
  GravaCabecalho();
  if (comando == 0) {
    TF_Nota_Avulsa_Detalhe_Documentos_Referenciados dialogo(conn_, *this, this);
    dialogo.vSeqeuncialNotaSaida = Nota();
    ui::ShowModal(&dialogo);
    AbreReferencias();
    return;
  }
  if (Q_NotaSaidaDocumentos.IsEmpty() || !Confirma(IDS_0)) return;
  conn_.ExecSQL(
      "BEGIN DELETE FROM KAPRO_MAT.NOTA_SAIDA_DOCUMENTOS WHERE ID_NOTA_SAIDA_DOCUMENTOS = :ID; "
      "COMMIT; END;",
      {Q_NotaSaidaDocumentos.FieldByName("ID_NOTA_SAIDA_DOCUMENTOS").Value()});
  AbreReferencias();
}

void TF_Nota_Avulsa_Detalhe::ComandoContainer(int comando) {
  GravaCabecalho();
  TF_Nota_Avulsa_Detalhe_Container& dialogo = *F_Nota_Avulsa_Detalhe_Container;
  if (comando == 0) {
    dialogo.NovoRegistro(Q_Container);
  } else if (Q_Container.IsEmpty()) {
    return;
  } else if (comando == 1) {
    dialogo.AlteraRegistro(Q_Container);
    return;
  } else {
    dialogo.ExcluiRegistro(Q_Container);
  }
  Q_Container.Close();
  Q_Container.Open();
}

void TF_Nota_Avulsa_Detalhe::Q_ContainerBeforePost() {
  const std::pair<const char*, const char*> obrigatorios[] = {
      {"NUMERO_OS", "O Número OS deve ser informado!"},
      {"NUMERO_CONTAINER", "O Número Container deve ser informado!"},
      {"TIPO_CONTAINER", "O Tipo Container deve ser informado!"}};
  for (const auto& [campo, mensagem] : obrigatorios)
    if (Texto(Q_Container, campo).empty()) Recusa(mensagem, MsgDlgType::Information);
}

void TF_Nota_Avulsa_Detalhe::GravaCabecalho() {
  if (Editando(lista_.Q_Nota_Saida)) {
    Grava();
    lista_.Q_Nota_Saida.Edit();
  }
}

void TF_Nota_Avulsa_Detalhe::AbreTitulos() {
  Q_Titulo_Receber.Close();
  Q_Titulo_Receber.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
  Q_Titulo_Receber.Open();
  const bool comTitulos = !Q_Titulo_Receber.IsEmpty();
  edtCliente->SetReadOnly(comTitulos || Texto(lista_.Q_Nota_Saida, "SITUACAO") == "I");
  b_modifica_titulo->setEnabled(comTitulos);
  b_exclui_titulo->setEnabled(comTitulos);
}

void TF_Nota_Avulsa_Detalhe::ConfiguraCabecalho() {
  data::Query& nota = lista_.Q_Nota_Saida;
  auto p = conn_.Prepare(
      "SELECT CONTROLA_NUMERACAO_NOTA, EXIBIR_PEDIDO_NOTA_AVULSA FROM KAPRO_VEN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :E");
  p->SetParam("E", ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value()));
  p->Execute();
  double controla = 0;
  Variant exibePedido;
  if (p->Next()) {
    controla = Numero(p->Value(0));
    exibePedido = p->Value(1);
  }
  p->Close();
  const bool bloqueia = controla == 1 || (lista_.utiliza_nfe == 1 && lista_.tipo_ambiente == 1);
  for (QWidget* e : {static_cast<QWidget*>(edtNumero), static_cast<QWidget*>(edtEspecie),
                     static_cast<QWidget*>(edtSerie)})
    e->setEnabled(!bloqueia);
  if (bloqueia && edtCategoria->isEnabled() && isVisible()) edtCategoria->setFocus();
  if (!exibePedido.IsNullOrEmpty() && (exibePedido.AsFloat() == 0 || exibePedido.AsFloat() == 1))
    for (QWidget* w : {findChild<QWidget*>("lblPedido"), static_cast<QWidget*>(edtPedido),
                       static_cast<QWidget*>(b_pedido), static_cast<QWidget*>(lblEmissaoPedido)})
      if (w) w->setVisible(exibePedido.AsFloat() == 1);
  const Variant leitura = LeConfiguracao(conn_, "CALCULO_FATURAMENTO");
  const std::string calculo = leitura.IsNullOrEmpty() ? std::string() : leitura.AsString();
  ckNotaManual->setVisible(calculo == "METODO_A");
  if (calculo == "METODO_E" && nota.State() == data::DataSetState::Insert)
    nota.FieldByName("OBSERVACOES_ADICIONAIS")
        .SetAsString("ICMS DIFERIDO NOS TERMOS DO ARTIGO 364 DO RICMS / 00 - DECRETO 45.490/00.");
}

void TF_Nota_Avulsa_Detalhe::AbreModalidadesFrete() {
  const Variant versao = conn_.SelectValue(
      "SELECT NVL(VERSAO_XML_NFE, '3.10') FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
      {ValorChave(lista_.Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value())});
  const std::string v = versao.IsNullOrEmpty() ? "3.10" : versao.AsString();
  const bool todas = !v.empty() && v[0] >= '0' && v[0] <= '9' && v[0] - '0' > 3;
  Q_ModalidadeFrete.Close();
  Q_ModalidadeFrete.ParamByName("TODAS").SetAsFloat(todas ? 1 : 0);
  Q_ModalidadeFrete.Open();
}

void TF_Nota_Avulsa_Detalhe::NumeraNotaSaida() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (!Editando(nota)) return;
  const Variant empresa = nota.FieldByName("CODIGO_EMPRESA").Value();
  if (Numero(conn_.SelectValue("SELECT CONTROLA_NUMERACAO_NOTA FROM KAPRO_VEN.PARAMETROS WHERE "
                               "CODIGO_EMPRESA = :E",
                               {ValorChave(empresa)})) != 1)
    return;
  const std::string serie = Texto(nota, "SERIE"), especie = Texto(nota, "ESPECIE");
  if (serie == serie_inicial && especie == especie_inicial) {
    nota.FieldByName("NOTA_SAIDA").SetValue(nota_inicial);
    return;
  }
  const double numero = PulaSeisZeros(ProximoNumeroLivre(conn_, Numero(empresa), especie, serie));
  nota.FieldByName("NOTA_SAIDA").SetAsString(FormatFloat("0", numero));
}

void TF_Nota_Avulsa_Detalhe::PageControl1Change() {
  QWidget* aba = PageControl1->currentWidget();
  if (aba == tsNota) return;
  data::Query& nota = lista_.Q_Nota_Saida;
  if (RetiraEspacos(edtCliente->Text()).empty()) {
    ui::MessageDlg(
        "Cliente não informado, não é permitido mudar de aba antes de informar o "
        "cliente!",
        MsgDlgType::Information, {ui::ModalResult::Ok});
    PageControl1->SetActivePage(tsNota);
    return;
  }
  if (Editando(nota)) {
    GravaCabecalho();
    serie_inicial = Texto(nota, "SERIE");
    especie_inicial = Texto(nota, "ESPECIE");
    nota_inicial = nota.FieldByName("NOTA_SAIDA").Value();
  }
  if (aba == tsTributacao) {
    const Variant pais = conn_.SelectValue(
        "SELECT P.CODIGO_PAIS FROM KAPRO_FIS.EMPRESA E INNER JOIN KAPRO_FIS.PAIS P ON P.ID_PAIS "
        "= E.ID_PAIS WHERE E.CODIGO_EMPRESA = :E",
        {ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value())});
    B_Reprocessar->setVisible(!pais.IsNullOrEmpty() && pais.AsString() == "55");
  } else if (aba == tsTitulos) {
    tsTitulosShow();
  } else if (aba == tsDivergencias) {
    Q_Divergencias.Close();
    Q_Divergencias.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    Q_Divergencias.Open();
  }
}

void TF_Nota_Avulsa_Detalhe::tsTitulosShow() {
  GravaCabecalho();
  AbreTitulos();
  if (vObrigatorioTituloReceber != 2 && Q_Titulo_Receber.IsEmpty()) {
    conn_.ExecSQL(
        "BEGIN KAPRO_MAT.PKG_NOTA_SAIDA.GERAR_TITULO_NOTA_SAIDA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
        "END;",
        {ValorChave(Variant(Nota()))});
    AbreTitulos();
  }
}

void TF_Nota_Avulsa_Detalhe::ComandoTitulo(int comando) {
  if (comando == 2) {
    if (Q_Titulo_Receber.IsEmpty() || !Confirma(IDS_0)) return;
    const Variant titulo = Q_Titulo_Receber.FieldByName("SEQUENCIAL_TITULO_RECEBER").Value();
    db::Transaction tx(conn_);
    conn_.ExecSQL(
        "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {titulo});
    conn_.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                  {titulo});
    tx.Commit();
    Total_Titulo();
    return;
  }
  if (comando == 0) {
    GravaCabecalho();
    if (vObrigatorioTituloReceber == 2) {
      ui::MessageDlg(
          "Atenção! Para esta Categoria de Saída está configurado que não é permitido "
          "lançamento de Título a Receber! Verifique!",
          MsgDlgType::Warning, {ModalResult::Ok});
      return;
    }
  } else if (Q_Titulo_Receber.IsEmpty()) {
    Total_Titulo();
    return;
  }
  // The receivables form as the engine of one action.
  TF_Titulo_Receber_Novo motor(conn_, this);
  motor.avulsa = true;
  motor.vSeqNotaSaida = Nota();
  motor.Filtro.Empresa = lista_.EmpresaLista();
  motor.Filtro.Chave = comando == 0 ? -1 : Numero(Q_Titulo_Receber, "SEQUENCIAL_TITULO_RECEBER");
  motor.Filtro.Aberto = motor.Filtro.Liquidado = motor.Filtro.Vencido = comando == 1;
  motor.AbreTitulos();
  data::Query& nota = lista_.Q_Nota_Saida;
  motor.Q_Titulo_Receber.AfterInsert = [&motor, &nota, this](data::DataSet& t) {
    motor.Q_Titulo_ReceberAfterInsert();
    t.FieldByName("CODIGO_EMPRESA").SetValue(ValorChave(Variant(lista_.EmpresaLista())));
    t.FieldByName("CODIGO_CLIENTE").SetValue(nota.FieldByName("CODIGO_CLIENTE").Value());
    t.FieldByName("ORIGEM").SetAsString("F");
    t.FieldByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    t.FieldByName("CODIGO_ESPECIE").SetAsString("DUP");
    t.FieldByName("CODIGO_INDICE").SetValue(nota.FieldByName("CODIGO_INDICE").Value());
  };
  if (comando == 0)
    motor.B_NovoClick();
  else
    motor.B_AlteraClick();
  Total_Titulo();
}

void TF_Nota_Avulsa_Detalhe::Total_Titulo() {
  AbreTitulos();
  if (vObrigatorioTituloReceber == 2) return;
  const double soma = Numero(conn_.SelectValue(
      "SELECT NVL(SUM(T.VALOR), 0) FROM KAPRO_FIN.TITULO_RECEBER T INNER JOIN "
      "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = "
      "T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N",
      {ValorChave(Variant(Nota()))}));
  const std::string titulos = FormatFloat("##,###,###,##0.00", soma);
  const std::string total =
      FormatFloat("##,###,###,##0.00", Numero(lista_.Q_Nota_Saida, "VALOR_TOTAL"));
  if (titulos != total)
    ui::MessageDlg("AVISO: O valor total das duplicatas ( " + titulos +
                       " ) não confere com o total da nota ( " + total + " ) !",
                   MsgDlgType::Information, {ModalResult::Ok});
}

std::string TF_Nota_Avulsa_Detalhe::UfNota() {
  const Variant uf = conn_.SelectValue(
      "SELECT UF FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
      {ValorChave(Variant(Nota()))});
  if (!uf.IsNullOrEmpty()) return RetiraEspacos(uf.AsString());
  return Texto(lista_.Q_Nota_Saida, "UF_CLIENTE_FORNECEDOR");
}

void TF_Nota_Avulsa_Detalhe::ComandoTributacao(int comando) {
  if (comando == 0) {
    GravaCabecalho();
    F_Nota_Avulsa_Detalhe_Tributacao->NovoRegistro(Q_Tributacao);
  } else if (!Q_Tributacao.IsEmpty()) {
    if (comando == 1)
      F_Nota_Avulsa_Detalhe_Tributacao->AlteraRegistro(Q_Tributacao);
    else
      F_Nota_Avulsa_Detalhe_Tributacao->ExcluiRegistro(Q_Tributacao);
  }
}

void TF_Nota_Avulsa_Detalhe::Q_TributacaoBeforePost() {
  data::DataSet& t = Q_Tributacao;
  const NaturezaVerificada n = VerificaNatureza(
      conn_, t.FieldByName("CODIGO_NATUREZA_OPERACAO").Value(), lista_.UfEmpresaLista(), UfNota());
  if (!n.Mensagem.empty()) {
    ui::MessageDlg(n.Mensagem, MsgDlgType::Error, {ModalResult::Ok});
    F_Nota_Avulsa_Detalhe_Tributacao->DBEdit1->setFocus();
    Abort();
  }
  t.FieldByName("NOME_NATUREZA_OPERACAO").SetAsString(n.Nome);
  t.FieldByName("CODIGO_NOME_NATUREZA_OPERACAO")
      .SetAsString(FormatFloat("0", Numero(t, "CODIGO_NATUREZA_OPERACAO")) + " - " + n.Nome);
  t.FieldByName("DESCRICAO_TIPO_TRIBUTACAO")
      .SetAsString(DescricaoTipoTributacao(static_cast<int>(Numero(t, "CODIGO_TIPO_TRIBUTACAO"))));
  const std::string tipo =
      VerificaTipoImposto(conn_, lista_.Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value(),
                          t.FieldByName("CODIGO_TIPO_IMPOSTO").Value());
  if (!tipo.empty()) Recusa(tipo);
}

void TF_Nota_Avulsa_Detalhe::b_add_itemClick(int comando) {
  data::Query& nota = lista_.Q_Nota_Saida;
  GravaCabecalho();
  if (!Editando(nota)) nota.Edit();
  if (comando != 0 && Q_Item_Servico.IsEmpty()) return;
  TF_Nota_Avulsa_Detalhe_Item& item = *F_Nota_Avulsa_Detalhe_Item;
  item.valorTotalProdutosNota = Numero(nota, "TOTAL_PRODUTOS");
  // The commit hook: inside the item's save or delete, the invoice's discounts shared out and
  // its taxes written again.
  item.OnCommit = [this](bool) {
    RateiaDesconto();
    conn_.ExecSQL(
        "BEGIN KAPRO_FIS.PKG_TRIBUTACAO_SAIDA.GERA_TRIBUTACAO_NOTA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
        "END;",
        {ValorChave(Variant(Nota()))});
  };
  if (comando == 0)
    item.NovoRegistro(Q_Item_Servico);
  else if (comando == 1)
    item.AlteraRegistro(Q_Item_Servico);
  else
    item.ExcluiRegistro(Q_Item_Servico);
  item.OnCommit = [](bool) {};
  AbreDetalhes();
  Calcula_Valores();
}

void TF_Nota_Avulsa_Detalhe::Calcula_Valores() {
  data::Query& nota = lista_.Q_Nota_Saida;
  EntradaTotaisAvulsa e;
  e.DescontosNota =
      Numero(conn_.SelectValue("SELECT NVL(SUM(VALOR), 0) FROM KAPRO_MAT.NOTA_SAIDA_DESCONTO WHERE "
                               "SEQUENCIAL_NOTA_SAIDA = :NOTA",
                               {ValorChave(Variant(Nota()))}));
  e.TotalProdutos = Numero(nota, "TOTAL_PRODUTOS");
  e.ValorIpi = Numero(nota, "VALOR_IPI");
  e.DespesasAcessorias = Numero(nota, "DESPESAS_ACESSORIAS");
  e.DescontoValor = Numero(nota, "DESCONTO_VALOR");
  e.IncideIss = lista_.Incide_ISS == 1;
  for (Q_Item_Servico.First(); !Q_Item_Servico.Eof(); Q_Item_Servico.Next()) {
    ItemNotaAvulsa i;
    i.QUANTIDADE = Numero(Q_Item_Servico, "QUANTIDADE");
    i.PESO = Numero(Q_Item_Servico, "PESO");
    i.VALOR_UNITARIO = Numero(Q_Item_Servico, "VALOR_UNITARIO");
    i.VALOR_TOTAL = Numero(Q_Item_Servico, "VALOR_TOTAL");
    i.CODIGO_UNIDADE_MEDIDA = Texto(Q_Item_Servico, "CODIGO_UNIDADE_MEDIDA");
    i.DESCONTO_VALOR = Numero(Q_Item_Servico, "DESCONTO_VALOR");
    i.DESCONTO_PERCENTUAL = Numero(Q_Item_Servico, "DESCONTO_PERCENTUAL");
    i.INSS = Numero(Q_Item_Servico, "INSS");
    i.IRRF = Numero(Q_Item_Servico, "IRRF");
    i.ISS = Numero(Q_Item_Servico, "ISS");
    i.IPI = Numero(Q_Item_Servico, "IPI");
    i.IPI_VALOR = Numero(Q_Item_Servico, "IPI_VALOR");
    i.VALOR_ICMS_ST = Numero(Q_Item_Servico, "VALOR_ICMS_ST");
    i.VICMSMONORETEN = Numero(Q_Item_Servico, "VICMSMONORETEN");
    e.Itens.push_back(i);
  }
  const TotaisAvulsa t = avulsa::Calcula_Valores(e);
  if (!Editando(nota)) nota.Edit();
  nota.FieldByName("TOTAL_PRODUTOS").SetAsFloat(t.TOTAL_PRODUTOS);
  nota.FieldByName("VALOR_IPI").SetAsFloat(t.VALOR_IPI);
  nota.FieldByName("VALOR_TOTAL").SetAsFloat(t.VALOR_TOTAL);
  nota.FieldByName("DESCONTO_VALOR").SetAsFloat(t.DESCONTO_VALOR);
  nota.FieldByName("PESO_BRUTO").SetAsFloat(t.PESO_BRUTO);
  nota.FieldByName("PESO_LIQUIDO").SetAsFloat(t.PESO_LIQUIDO);
  nota.FieldByName("QUANTIDADE_VOLUMES").SetAsFloat(t.QUANTIDADE_VOLUMES);
  nota.FieldByName("VALOR_ICMS_ST").SetAsFloat(t.VALOR_ICMS_ST);
  nota.FieldByName("VICMSMONORETEN").SetAsFloat(t.VICMSMONORETEN);
}

void TF_Nota_Avulsa_Detalhe::RateiaDesconto() {
  conn_.ExecSQL(
      "BEGIN KAPRO_MAT.PKG_ITEM_NOTA_SERVICO.RATEIO_VALOR_DESCONTO(:SEQUENCIAL_NOTA); END;",
      {ValorChave(Variant(Nota()))});
}

void TF_Nota_Avulsa_Detalhe::GerarTributacaoNota(int reprocesso) {
  const Variant nota = ValorChave(Variant(Nota()));
  const char* const kBloco =
      "BEGIN KAPRO_FIS.PKG_TRIBUTACAO_SAIDA.GERA_TRIBUTACAO_NOTA_AVULSA(:SEQUENCIAL_NOTA_SAIDA); "
      "END;";
  if (lista_.utiliza_nfe == 1) {
    conn_.ExecSQL(kBloco, {nota});
  } else {
    Q_Tributacao.Close();
    Q_Tributacao.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
    Q_Tributacao.Open();
    if (!Q_Tributacao.IsEmpty() ||
        (reprocesso == 1 &&
         ui::MessageDlg("Atenção! O sistema irá reprocessar a Tributação Saída! Deseja continuar?",
                        MsgDlgType::Information,
                        {ModalResult::Yes, ModalResult::No}) == ModalResult::Yes))
      conn_.ExecSQL(kBloco, {nota});
  }
  Q_Tributacao.Close();
  Q_Tributacao.ParamByName("SEQUENCIAL_NOTA_SAIDA").SetAsFloat(Nota());
  Q_Tributacao.Open();
}

void TF_Nota_Avulsa_Detalhe::B_FecharClick() {
  data::Query& nota = lista_.Q_Nota_Saida;
  if (B_Fechar->text() == QString::fromUtf8("Fec&har")) {
    GravaCabecalho();
    if (Editando(nota)) nota.Cancel();
    const ResultadoFechamento r = FechaNotaAvulsa(conn_, Variant(Nota()));
    lista_.AtualizaLista();
    AbreDetalhes();
    if (r.Divergencias == 0) {
      Close();
      return;
    }
    PageControl1->setCurrentWidget(tsDivergencias);
    return;
  }
  if (Editando(nota)) nota.Cancel();
  ReabreNotaAvulsa(conn_, Variant(Nota()));
  lista_.AtualizaLista();
  AtivaDesativaTela(true);
}

void TF_Nota_Avulsa_Detalhe::B_CancelaClick() {
  if (!Confirma("Deseja Cancelar a Nota Fiscal?")) return;
  if (B_Fechar->text() == QString::fromUtf8("Fec&har")) B_FecharClick();
  if (CancelaNotaForaSistema(conn_, Variant(Nota()))) {
    lista_.AtualizaLista();
    Close();
  }
}

// ---------------------------------------------------------------------------------------------
// Tax line dialog

TF_Nota_Avulsa_Detalhe_Tributacao::TF_Nota_Avulsa_Detalhe_Tributacao(db::Connection& conn,
                                                                     TF_Nota_Avulsa_Detalhe& nota,
                                                                     QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), nota_(nota) {
  setObjectName("F_Nota_Avulsa_Detalhe_Tributacao");
  SetCaption("Tributação Nota Avulsa");
  resize(620, 380);
  data::DataSource* ds = &nota_.DS_Tributacao;
  DBEdit1 = Edita("DBEdit1", Client(), ds, "CODIGO_NATUREZA_OPERACAO");
  lblNatureza = new ui::DBText("lblNatureza", Client());
  lblNatureza->SetDataSource(ds);
  lblNatureza->SetDataField("NOME_NATUREZA_OPERACAO");
  DBEdit3 = Edita("DBEdit3", Client(), ds, "CODIGO_TIPO_IMPOSTO");
  lblImposto = new ui::DBText("lblImposto", Client());
  lblImposto->SetDataSource(ds);
  lblImposto->SetDataField("DESCRICAO_TIPO_IMPOSTO");
  RadiveDBRadioGroup2 = new ui::DBRadioGroup("RadiveDBRadioGroup2", "Tipo", Client());
  RadiveDBRadioGroup2->SetItems({"Tributado", "Isentas", "Outras", "Substituição Tributária"});
  RadiveDBRadioGroup2->Values = {"1", "2", "3", "5"};
  RadiveDBRadioGroup2->SetDataSource(ds);
  RadiveDBRadioGroup2->SetDataField("CODIGO_TIPO_TRIBUTACAO");
  DBEdit4 = Edita("DBEdit4", Client(), ds, "BASE_CALCULO");
  DBEdit5 = Edita("DBEdit5", Client(), ds, "ALIQUOTA");
  DBEdit2 = Edita("DBEdit2", Client(), ds, "IMPOSTO_DEBITADO");
  DBEdit6 = Edita("DBEdit6", Client(), ds, "ALIQUOTA_ICMS_CORRESP");
  DBEdit7 = Edita("DBEdit7", Client(), ds, "OBSERVACOES");
  lblBase = new ui::Label("lblBase", "Base Cálculo", Client());
  b_nop = new ui::SpeedButton("b_nop", "", Client());
  b_imposto = new ui::SpeedButton("b_imposto", "", Client());
  for (ui::SpeedButton* b : {b_nop, b_imposto}) ui::SetGlyph(b, ui::Glyph::Search);
  ui::Lay(
      Client(),
      ui::Column(
          {ui::Fields(
               {{"lblNatureza1", "Natureza Operação", {ui::Chars(DBEdit1, 8), b_nop, lblNatureza}},
                {"lblImposto1", "Imposto", {ui::Chars(DBEdit3, 5), b_imposto, lblImposto}}}),
           RadiveDBRadioGroup2, ui::Row({lblBase, ui::Chars(DBEdit4, 14)}),
           ui::Fields({{"lblAliquota", "Alíquota", {ui::Chars(DBEdit5, 8)}},
                       {"lblValor", "Valor", {ui::Chars(DBEdit2, 14)}},
                       {"lblCorresp", "Alíquota Correspondente", {ui::Chars(DBEdit6, 8)}},
                       {"lblObs", "Observações", {ui::Chars(DBEdit7, 50)}}}),
           ui::Stretch()}));
  DBEdit1->OnExit = [this] { RunAction([this] { DBEdit1Exit(); }); };
  DBEdit3->OnExit = [this] { RunAction([this] { DBEdit3Exit(); }); };
  b_nop->OnClick = [this] { RunAction([this] { b_nopClick(); }); };
  b_imposto->OnClick = [this] { RunAction([this] { b_impostoClick(); }); };
  DBEdit1->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { b_nopClick(); });
  };
  DBEdit3->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3 && b_imposto->isEnabled()) RunAction([this] { b_impostoClick(); });
  };
  DBEdit5->OnExit = [this] { RunAction([this] { DBEdit5Exit(); }); };
  RadiveDBRadioGroup2->OnClick = [this] {
    RunAction([this] {
      RadiveDBRadioGroup2Exit();
      HabilitaDesabilita();
    });
  };
  MainTable = &nota_.Q_Tributacao;
  FirstTabField = DBEdit1;
}

void TF_Nota_Avulsa_Detalhe_Tributacao::FormShow() {
  TF_DetailGrid2::FormShow();
  RadiveDBRadioGroup2Exit();
  HabilitaDesabilita();
}

void TF_Nota_Avulsa_Detalhe_Tributacao::b_nopClick() {
  DBEdit1->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = SqlNaturezasSaida(TipoNaturezaEsperado(nota_.Lista().UfEmpresaLista(), nota_.UfNota()));
  a.ResultField = 2;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  data::DataSet& t = *MainTable;
  if (!Editando(t)) t.Edit();
  t.FieldByName("CODIGO_NATUREZA_OPERACAO").SetValue(v);
  DBEdit1Exit();
}

void TF_Nota_Avulsa_Detalhe_Tributacao::b_impostoClick() {
  DBEdit3->setFocus();
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      "SELECT T.CODIGO_TIPO_IMPOSTO \"Código\", T.DESCRICAO \"Nome\" FROM KAPRO_FIS.TIPO_IMPOSTO "
      "T INNER JOIN KAPRO_FIS.PAIS_TIPO_IMPOSTO PT ON PT.CODIGO_TIPO_IMPOSTO = "
      "T.CODIGO_TIPO_IMPOSTO INNER JOIN KAPRO_FIS.EMPRESA E ON E.ID_PAIS = PT.ID_PAIS WHERE "
      "E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND T.SAIDA = 1 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, "
      "3, 4, 11) ORDER BY T.CODIGO_TIPO_IMPOSTO");
  pesquisa.Query.ParamByName("CODIGO_EMPRESA")
      .SetValue(ValorChave(nota_.Lista().Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value()));
  pesquisa.ResultField = 1;
  const Variant v = pesquisa.Open();
  if (v.IsNullOrEmpty()) return;
  data::DataSet& t = *MainTable;
  if (!Editando(t)) t.Edit();
  t.FieldByName("CODIGO_TIPO_IMPOSTO").SetValue(v);
  DBEdit3Exit();
}

void TF_Nota_Avulsa_Detalhe_Tributacao::DBEdit1Exit() {
  data::DataSet& t = *MainTable;
  if (!Editando(t) || t.FieldByName("CODIGO_NATUREZA_OPERACAO").IsNull()) return;
  const NaturezaVerificada n =
      VerificaNatureza(conn_, t.FieldByName("CODIGO_NATUREZA_OPERACAO").Value(),
                       nota_.Lista().UfEmpresaLista(), nota_.UfNota());
  if (!n.Mensagem.empty()) {
    ui::MessageDlg(n.Mensagem, MsgDlgType::Error, {ModalResult::Ok});
    DBEdit1->setFocus();
    Abort();
  }
  t.FieldByName("NOME_NATUREZA_OPERACAO").SetAsString(n.NomeMaiusculo);
}

void TF_Nota_Avulsa_Detalhe_Tributacao::DBEdit3Exit() {
  data::DataSet& t = *MainTable;
  if (!Editando(t)) return;
  t.FieldByName("DESCRICAO_TIPO_IMPOSTO")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.TIPO_IMPOSTO", "DESCRICAO", "CODIGO_TIPO_IMPOSTO",
                                "CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 11)",
                                t.FieldByName("CODIGO_TIPO_IMPOSTO").Value()));
  HabilitaDesabilita();
}

void TF_Nota_Avulsa_Detalhe_Tributacao::RadiveDBRadioGroup2Exit() {
  data::DataSet& t = *MainTable;
  const bool tributado = Numero(t, "CODIGO_TIPO_TRIBUTACAO") == 1;
  DBEdit5->SetReadOnly(!tributado);
  if (!tributado && Editando(t)) {
    t.FieldByName("ALIQUOTA").SetAsFloat(0);
    DBEdit5Exit();
  }
}

void TF_Nota_Avulsa_Detalhe_Tributacao::DBEdit5Exit() {
  data::DataSet& t = *MainTable;
  if (!Editando(t) || Numero(t, "BASE_CALCULO") == 0) return;
  t.FieldByName("IMPOSTO_DEBITADO")
      .SetAsFloat(ImpostoDebitado(Numero(t, "ALIQUOTA"), Numero(t, "BASE_CALCULO")));
}

void TF_Nota_Avulsa_Detalhe_Tributacao::HabilitaDesabilita() {
  data::DataSet& t = *MainTable;
  const int tipo = static_cast<int>(Numero(t, "CODIGO_TIPO_TRIBUTACAO"));
  const double imposto = Numero(t, "CODIGO_TIPO_IMPOSTO");
  const bool editando = Editando(t);
  lblBase->setText(QString::fromUtf8(tipo == 2   ? "Valor Isentas"
                                     : tipo == 3 ? "Valor Outras"
                                                 : "Base Cálculo"));
  DBEdit5->setEnabled(tipo == 1);
  DBEdit2->setEnabled(tipo == 1 || tipo == 5);
  if ((tipo == 2 || tipo == 3) && editando) {
    t.FieldByName("ALIQUOTA").SetAsFloat(0);
    t.FieldByName("IMPOSTO_DEBITADO").SetAsFloat(0);
  }
  const bool correspondente = imposto == 1 || (imposto == 2 && (tipo == 2 || tipo == 3));
  DBEdit6->setEnabled(correspondente);
  if (!correspondente && editando) t.FieldByName("ALIQUOTA_ICMS_CORRESP").SetValue(Variant::Null());
  const bool semSubstituicao = !t.FieldByName("CODIGO_TIPO_IMPOSTO").IsNull() && imposto != 1;
  if (semSubstituicao && tipo == 5 && editando)
    t.FieldByName("CODIGO_TIPO_TRIBUTACAO").SetAsFloat(1);
  const auto opcoes = RadiveDBRadioGroup2->findChildren<QRadioButton*>();
  if (opcoes.size() == 4) opcoes[3]->setEnabled(!semSubstituicao);
}

// ---------------------------------------------------------------------------------------------
// Item form

TF_Nota_Avulsa_Detalhe_Item::TF_Nota_Avulsa_Detalhe_Item(db::Connection& conn,
                                                         TF_Nota_Avulsa_Detalhe& nota,
                                                         QWidget* owner)
    : TF_DetailGrid2(owner), conn_(conn), nota_(nota) {
  setObjectName("F_Nota_Avulsa_Detalhe_Item");
  SetCaption("Item da Nota Fiscal Avulsa");
  resize(800, 420);
  data::DataSource* ds = &nota_.DS_Item_Servico;
  PageControl1 = new ui::PageControl("PageControl1", Client());
  ui::TabSheet* produto = PageControl1->AddPage("tsProduto", "Produto/Serviço");
  RadiveDBRadioGroup1 = new ui::DBRadioGroup("RadiveDBRadioGroup1", "Tipo", produto);
  RadiveDBRadioGroup1->SetItems({"Produto", "Serviço"});
  RadiveDBRadioGroup1->Values = {"P", "S"};
  RadiveDBRadioGroup1->SetDataSource(ds);
  RadiveDBRadioGroup1->SetDataField("TIPO");
  RadiveDBRadioGroup1->OnClick = [this] { RunAction([this] { RadiveDBRadioGroup1Click(); }); };
  edtProduto = Edita("edtProduto", produto, ds, "CODIGO_PRODUTO");
  edtProduto->OnExit = [this] { RunAction([this] { edtProdutoExit(); }); };
  lblProduto = new ui::Label("lblProduto", "Produto", produto);
  b_produto = new ui::SpeedButton("b_produto", "", produto);
  ui::SetGlyph(b_produto, ui::Glyph::Search);
  b_produto->OnClick = [this] { RunAction([this] { b_produtoClick(); }); };
  edtProduto->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { b_produto->Click(); });
  };
  edtDescricao = Edita("edtDescricao", produto, ds, "DESCRICAO");
  edtUnidade = Edita("edtUnidade", produto, ds, "CODIGO_UNIDADE_MEDIDA");
  // The unit comes from the product or the service only.
  edtUnidade->setEnabled(false);
  edtNomeUnidade = Edita("edtNomeUnidade", produto, ds, "UNIDADE_MEDIDA");
  edtPauta = Edita("edtPauta", produto, ds, "VALOR_UNITARIO_PAUTA");
  edtAlmoxarifado = Edita("edtAlmoxarifado", produto, ds, "CODIGO_ALMOXARIFADO");
  edtNomeAlmoxarifado = Edita("edtNomeAlmoxarifado", produto, ds, "DESCRICAO_ALMOXARIFADO");
  for (ui::DBEdit* e : {edtNomeUnidade, edtPauta, edtNomeAlmoxarifado}) e->SetReadOnly(true);
  btnAlmoxarifadoEstoque = new ui::SpeedButton("btnAlmoxarifadoEstoque", "", produto);
  ui::SetGlyph(btnAlmoxarifadoEstoque, ui::Glyph::Search);
  btnAlmoxarifadoEstoque->OnClick = [this] {
    RunAction([this] { btnAlmoxarifadoEstoqueClick(); });
  };
  edtAlmoxarifado->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_F3) RunAction([this] { btnAlmoxarifadoEstoque->Click(); });
  };
  edtAlmoxarifado->OnExit = [this] { RunAction([this] { edtAlmoxarifadoExit(); }); };
  edtQuantidade = Edita("edtQuantidade", produto, ds, "QUANTIDADE");
  edtPeso = Edita("edtPeso", produto, ds, "PESO");
  edtUnitario = Edita("edtUnitario", produto, ds, "VALOR_UNITARIO");
  edtTotal = Edita("edtTotal", produto, ds, "VALOR_TOTAL");
  edtDescontoPerc = Edita("edtDescontoPerc", produto, ds, "DESCONTO_PERCENTUAL");
  edtDescontoValor = Edita("edtDescontoValor", produto, ds, "DESCONTO_VALOR");
  edtCfop = Edita("edtCfop", produto, ds, "CODIGO_NATUREZA_OPERACAO");
  b_NaturezaOperacao = new ui::SpeedButton("b_NaturezaOperacao", "", produto);
  ui::SetGlyph(b_NaturezaOperacao, ui::Glyph::Search);
  ui::Lay(
      produto,
      ui::Column(
          {RadiveDBRadioGroup1,
           ui::Row({ui::Fields({{lblProduto, {ui::Chars(edtProduto, 8), b_produto}},
                                {"lblDescricao", "Descrição", {ui::Chars(edtDescricao, 40)}},
                                {"lblUnidade",
                                 "Unidade",
                                 {ui::Chars(edtUnidade, 5), ui::Chars(edtNomeUnidade, 20)}},
                                {"lblCfop", "CFOP", {ui::Chars(edtCfop, 7), b_NaturezaOperacao}},
                                {"lblPauta", "Valor Unitário Pauta", {ui::Chars(edtPauta, 12)}},
                                {"lblAlmoxarifado",
                                 "Almoxarifado",
                                 {ui::Chars(edtAlmoxarifado, 6), btnAlmoxarifadoEstoque,
                                  ui::Chars(edtNomeAlmoxarifado, 30)}}}),
                    ui::Fields(
                        {{"lblQuantidade", "Quantidade", {ui::Chars(edtQuantidade, 12)}},
                         {"lblPeso", "Peso", {ui::Chars(edtPeso, 12)}},
                         {"lblUnitario", "Valor Unitário", {ui::Chars(edtUnitario, 12)}},
                         {"lblTotalItem", "Valor Total", {ui::Chars(edtTotal, 12)}},
                         {"lblDescPerc", "Desconto %", {ui::Chars(edtDescontoPerc, 8)}},
                         {"lblDescValor", "Desconto Valor", {ui::Chars(edtDescontoValor, 12)}}})}),
           ui::Stretch()}));
  ui::TabSheet* icms = PageControl1->AddPage("tsICMS", "ICMS");
  edtCst = Edita("edtCst", icms, ds, "CODIGO_SITUACAO_TRIBUTARIA");
  b_situacao = new ui::SpeedButton("b_situacao", "", icms);
  ui::SetGlyph(b_situacao, ui::Glyph::Search);
  DBEdit6 = Edita("DBEdit6", icms, ds, "ICMS");
  DBEdit10 = Edita("DBEdit10", icms, ds, "REDUCAO_BASE_ICMS");
  DBEdit19 = Edita("DBEdit19", icms, ds, "BASE_CALCULO_ICMS");
  DBEdit20 = Edita("DBEdit20", icms, ds, "VALOR_ICMS_NFE");
  DBEdit20->SetReadOnly(true);
  chkLiberadaBaseICMS = new ui::DBCheckBox("chkLiberadaBaseICMS", "Liberada", icms);
  DBText14 = new ui::Label("DBText14", "", icms);
  DBEdit4icmsdiferido = Edita("DBEdit4icmsdiferido", icms, ds, "ICMS_DIFERIDO");
  pnlDesoneracao = new ui::Panel("pnlDesoneracao", icms);
  DBEditaliqdeson = Edita("DBEditaliqdeson", pnlDesoneracao, ds, "ALIQUOTA_DESONERACAO");
  DBEditvldeson = Edita("DBEditvldeson", pnlDesoneracao, ds, "VALOR_DESONERACAO");
  ui::Lay(pnlDesoneracao,
          ui::Fields({{"Label80DESON", "Alíquota Desoneração", {ui::Chars(DBEditaliqdeson, 8)}},
                      {"Label81vlwd", "Valor Desoneração", {ui::Chars(DBEditvldeson, 12)}}}));
  Pn_TributacaoMonofasica = new ui::Panel("Pn_TributacaoMonofasica", icms);
  auto* grupoMonofasico =
      new ui::GroupBox("gbTributacaoMonofasica", "Tributação Monofásica", Pn_TributacaoMonofasica);
  auto* grupoRetencao =
      new ui::GroupBox("gbMonoRetencao", "ICMS sujeito a Retenção", grupoMonofasico);
  auto* grupoRetido =
      new ui::GroupBox("gbMonoRetido", "ICMS Retido Anteriormente", grupoMonofasico);
  BEdt_qBCMonoReten = Edita("BEdt_qBCMonoReten", grupoRetencao, ds, "QBCMONORETEN");
  BEdt_adRemICMSReten = Edita("BEdt_adRemICMSReten", grupoRetencao, ds, "ADREMICMSRETEN");
  Edt_vICMSMonoReten = Edita("Edt_vICMSMonoReten", grupoRetencao, ds, "VICMSMONORETEN");
  Edt_qBCMonoRet = Edita("Edt_qBCMonoRet", grupoRetido, ds, "QBCMONORET");
  Edt_adRemICMSRet = Edita("Edt_adRemICMSRet", grupoRetido, ds, "ADREMICMSRET");
  Edt_vICMSMonoRet = Edita("Edt_vICMSMonoRet", grupoRetido, ds, "VICMSMONORET");
  for (ui::DBEdit* e : {BEdt_qBCMonoReten, BEdt_adRemICMSReten, Edt_vICMSMonoReten, Edt_qBCMonoRet,
                        Edt_adRemICMSRet, Edt_vICMSMonoRet})
    e->setEnabled(false);
  BEdt_adRemICMSReten->OnExit = [this] { RunAction([this] { AdRemExit(true); }); };
  Edt_adRemICMSRet->OnExit = [this] { RunAction([this] { AdRemExit(false); }); };
  // Each group: the quantity base, the ad rem rate and the value, labels named by the suffix.
  auto layMonofasico = [](QWidget* grupo, const std::string& sufixo, ui::DBEdit* quantidade,
                          ui::DBEdit* adRem, ui::DBEdit* valor) {
    ui::Lay(grupo, ui::Fields({{"lblqBCMono" + sufixo, "Quantidade", {ui::Chars(quantidade, 12)}},
                               {"lbladRemICMS" + sufixo, "Valor ad rem", {ui::Chars(adRem, 10)}},
                               {"lblvICMSMono" + sufixo, "Valor ICMS", {ui::Chars(valor, 12)}}}));
  };
  layMonofasico(grupoRetencao, "Reten", BEdt_qBCMonoReten, BEdt_adRemICMSReten, Edt_vICMSMonoReten);
  layMonofasico(grupoRetido, "Ret", Edt_qBCMonoRet, Edt_adRemICMSRet, Edt_vICMSMonoRet);
  ui::Lay(grupoMonofasico, ui::Row({grupoRetencao, grupoRetido, ui::Stretch()}));
  ui::Lay(Pn_TributacaoMonofasica, ui::Column({grupoMonofasico}));
  Pn_TributacaoMonofasica->setVisible(false);
  Label11 = new ui::Label("Label11", "", icms);
  Label12 = new ui::Label("Label12", "", icms);
  Label90 = new ui::Label("Label90", "", icms);
  Label84 = new ui::Label("Label84", "", icms);
  RotulosIcms();
  ui::Lay(icms,
          ui::Column(
              {ui::Fields({{"lblCst",
                            "Situação Tributária ICMS",
                            {ui::Chars(edtCst, 5), b_situacao, ui::Grow(DBText14)}},
                           {Label11, {ui::Chars(DBEdit6, 8), Label12}},
                           {"lblReducao", "Redução", {ui::Chars(DBEdit10, 8)}},
                           {Label90, {ui::Chars(DBEdit19, 12), chkLiberadaBaseICMS}},
                           {Label84, {ui::Chars(DBEdit20, 12)}},
                           {"lblDiferido", "ICMS Diferido", {ui::Chars(DBEdit4icmsdiferido, 8)}}}),
               pnlDesoneracao, Pn_TributacaoMonofasica, ui::Stretch()}));
  tbICMSST = PageControl1->AddPage("tbICMSST", "ICMS ST");
  auto* grupoCredito = new ui::GroupBox("gbAproveitamento", "Aproveitamento de Crédito", tbICMSST);
  auto* grupoSemCredito =
      new ui::GroupBox("gbSemAproveitamento", "Sem Aproveitamento de Crédito", tbICMSST);
  edtBaseC = Edita("edtBaseC", grupoCredito, ds, "BASE_CALCULO_ICMS_ST");
  edtAliquotaP = Edita("edtAliquotaP", grupoCredito, ds, "ALIQUOTA_ICMS_ST");
  edtAliquotaR = Edita("edtAliquotaR", grupoCredito, ds, "REDUCAO_BASE_ICMS_ST");
  edtValor = Edita("edtValor", grupoCredito, ds, "VALOR_ICMS_ST");
  edtBaseCS = Edita("edtBaseCS", grupoSemCredito, ds, "BASE_CALCULO_ICMS_ST_RETIDO");
  edtAliquotaRS = Edita("edtAliquotaRS", grupoSemCredito, ds, "ALIQUOTA_RED_ICMS_ST_RETIDO");
  edtAliquotaS = Edita("edtAliquotaS", grupoSemCredito, ds, "ALIQUOTA_ICMS_ST_RETIDO");
  edtValorS = Edita("edtValorS", grupoSemCredito, ds, "VALOR_ICMS_ST_RETIDO");
  Q_ICMSST.SetConnection(&conn_);
  Q_ICMSST.SQL.SetText(
      "SELECT /*PRG# 4489*/ NULL CODIGO, '' DESCRICAO FROM DUAL UNION ALL SELECT CODIGO, "
      "DESCRICAO FROM KAPRO_FIS.VW_FORMATO_ICMS_ST_RETIDO");
  cxFormato = new ui::DBLookupComboBox("cxFormato", grupoSemCredito);
  cxFormato->SetDataSource(ds);
  cxFormato->SetDataField("FORMATO_ICMS_ST_RETIDO");
  cxFormato->SetList(&DS_ICMSST, "CODIGO", "DESCRICAO");
  ui::Lay(grupoCredito, ui::Fields({{"lblBaseSt", "Base Cálculo", {ui::Chars(edtBaseC, 12)}},
                                    {"lblAliquotaSt", "Alíquota", {ui::Chars(edtAliquotaP, 8)}},
                                    {"lblReducaoSt", "Redução", {ui::Chars(edtAliquotaR, 8)}},
                                    {"lblValorSt", "Valor", {ui::Chars(edtValor, 12)}}}));
  ui::Lay(grupoSemCredito,
          ui::Fields({{"lblFormatoStRetido", "Formato", {ui::Chars(cxFormato, 44)}},
                      {"lblBaseStRetido", "Base Cálculo", {ui::Chars(edtBaseCS, 12)}},
                      {"lblReducaoStRetido", "Redução", {ui::Chars(edtAliquotaRS, 8)}},
                      {"lblAliquotaStRetido", "Alíquota", {ui::Chars(edtAliquotaS, 8)}},
                      {"lblValorStRetido", "Valor", {ui::Chars(edtValorS, 12)}}}));
  ui::Lay(tbICMSST,
          ui::Column({ui::Row({grupoCredito, grupoSemCredito, ui::Stretch()}), ui::Stretch()}));
  TabDIFAL = PageControl1->AddPage("TabDIFAL", "DIFAL");
  btnCalculoDifal1 = new ui::Button("btnCalculoDifal1", "Calcular", TabDIFAL);
  CriaCamposDifal(TabDIFAL, btnCalculoDifal1, "1");
  ui::TabSheet* outros = PageControl1->AddPage("tsOutros", "IPI / PIS / COFINS / ISS");
  DBEdit1 = Edita("DBEdit1", outros, ds, "IPI");
  DBEdit13 = Edita("DBEdit13", outros, ds, "IPI_VALOR");
  DBEdit44 = Edita("DBEdit44", outros, ds, "ALIQUOTA_PERCENTUAL_PIS");
  DBEdit45 = Edita("DBEdit45", outros, ds, "ALIQUOTA_PERCENTUAL_COFINS");
  edtIss = Edita("edtIss", outros, ds, "ISS");
  DBEdit18 = Edita("DBEdit18", outros, ds, "SITUACAO_TRIBUTARIA_IPI");
  DBEdt_BaseCalculoPIS = Edita("DBEdt_BaseCalculoPIS", outros, ds, "BASE_CALCULO_PIS");
  DBEdt_BaseCalculoCOFINS = Edita("DBEdt_BaseCalculoCOFINS", outros, ds, "BASE_CALCULO_COFINS");
  DBEdt_ValorPIS = Edita("DBEdt_ValorPIS", outros, ds, "VALOR_PIS_NFE");
  DBEdt_ValorCOFINS = Edita("DBEdt_ValorCOFINS", outros, ds, "VALOR_COFINS_NFE");
  DBEdt_ValorPIS->SetReadOnly(true);
  DBEdt_ValorPIS->setEnabled(false);
  DBEdt_ValorCOFINS->setEnabled(false);
  chkLiberadaBasePIS = new ui::DBCheckBox("chkLiberadaBasePIS", "Liberada", outros);
  chkLiberadaBaseCofins = new ui::DBCheckBox("chkLiberadaBaseCofins", "Liberada", outros);
  for (auto [c, campo] : {std::pair{chkLiberadaBaseICMS, "BASE_ICMS_MANUAL"},
                          std::pair{chkLiberadaBasePIS, "BASE_PIS_MANUAL"},
                          std::pair{chkLiberadaBaseCofins, "BASE_COFINS_MANUAL"}}) {
    c->SetDataSource(ds);
    c->SetDataField(campo);
    QObject::connect(c, &QCheckBox::clicked, this, [this] { LiberaBases(); });
  }
  QObject::connect(chkLiberadaBaseICMS, &QCheckBox::clicked, this,
                   [this] { RunAction([this] { RecalculaMonofasico(); }); });
  DBEdit43 = Edita("DBEdit43", outros, ds, "SITUACAO_TRIBUTARIA_PIS");
  SpeedButton4 = new ui::SpeedButton("SpeedButton4", "", outros);
  SpeedButton7 = new ui::SpeedButton("SpeedButton7", "", outros);
  for (ui::SpeedButton* b : {SpeedButton4, SpeedButton7}) ui::SetGlyph(b, ui::Glyph::Search);
  lblSituacaoIpi = new ui::Label("lblSituacaoIpi", "", outros);
  lblSituacaoPis = new ui::Label("lblSituacaoPis", "", outros);
  ui::Lay(outros,
          ui::Column(
              {ui::Fields({{"lblSitIpi",
                            "Situação Tributária IPI",
                            {ui::Chars(DBEdit18, 5), SpeedButton4, ui::Grow(lblSituacaoIpi)}},
                           {"lblSitPis",
                            "Situação Tributária PIS/COFINS",
                            {ui::Chars(DBEdit43, 5), SpeedButton7, ui::Grow(lblSituacaoPis)}},
                           {"lblIpi", "Alíquota IPI", {ui::Chars(DBEdit1, 8)}},
                           {"lblIpiValor", "Valor IPI", {ui::Chars(DBEdit13, 12)}},
                           {"lblPis", "Alíquota PIS", {ui::Chars(DBEdit44, 8)}},
                           {"lblCofins", "Alíquota COFINS", {ui::Chars(DBEdit45, 8)}},
                           {"lblBasePis",
                            "Base Cálculo PIS",
                            {ui::Chars(DBEdt_BaseCalculoPIS, 12), chkLiberadaBasePIS}},
                           {"lblValorPis", "Valor PIS", {ui::Chars(DBEdt_ValorPIS, 12)}},
                           {"lblBaseCofins",
                            "Base Cálculo COFINS",
                            {ui::Chars(DBEdt_BaseCalculoCOFINS, 12), chkLiberadaBaseCofins}},
                           {"lblValorCofins", "Valor COFINS", {ui::Chars(DBEdt_ValorCOFINS, 12)}},
                           {"lblIss", "Alíquota ISS", {ui::Chars(edtIss, 8)}}}),
               ui::Stretch()}));
  tsPatrimonio = PageControl1->AddPage("tsPatrimonio", "Patrimônio");
  pcPatrimonio = new ui::PageControl("pcPatrimonio", tsPatrimonio);
  tbBens = pcPatrimonio->AddPage("tbBens", "Bens");
  tsBaixa = pcPatrimonio->AddPage("tsBaixa", "Baixa");
  tsLocalizacao = pcPatrimonio->AddPage("tsLocalizacao", "Localização");
  Q_Bens.SetConnection(&conn_);
  Q_Bens.SQL.SetText(
      "SELECT /*PRG# 4489*/ L.ID_ITEM_NOTA_SERVICO_BEM, L.SEQUENCIAL_ITEM_NOTA_SERVICO, L.ID_BEM, "
      "B.DESCRICAO, B.CODIGO_BEM FROM KAPRO_MAT.ITEM_NOTA_SERVICO_BEM L INNER JOIN KAPRO_FIS.BEM B "
      "ON B.ID_BEM = L.ID_BEM WHERE L.SEQUENCIAL_ITEM_NOTA_SERVICO = :ID_ITEM_NOTA_SERVICO_BEM "
      "ORDER BY B.CODIGO_BEM");
  Q_Bens.SetCachedUpdates(true);
  Q_Bens.SetUpdateObject(&UPD_Bens);
  UPD_Bens.InsertSQL.SetText(
      "INSERT INTO /*PRG# 4489*/ KAPRO_MAT.ITEM_NOTA_SERVICO_BEM (ID_ITEM_NOTA_SERVICO_BEM, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, ID_BEM) VALUES (:ID_ITEM_NOTA_SERVICO_BEM, "
      ":SEQUENCIAL_ITEM_NOTA_SERVICO, :ID_BEM)");
  UPD_Bens.ModifySQL.SetText(
      "UPDATE /*PRG# 4489*/ KAPRO_MAT.ITEM_NOTA_SERVICO_BEM SET SEQUENCIAL_ITEM_NOTA_SERVICO = "
      ":SEQUENCIAL_ITEM_NOTA_SERVICO, ID_BEM = :ID_BEM WHERE ID_ITEM_NOTA_SERVICO_BEM = "
      ":OLD_ID_ITEM_NOTA_SERVICO_BEM");
  UPD_Bens.DeleteSQL.SetText(
      "DELETE FROM /*PRG# 4489*/ KAPRO_MAT.ITEM_NOTA_SERVICO_BEM WHERE ID_ITEM_NOTA_SERVICO_BEM = "
      ":OLD_ID_ITEM_NOTA_SERVICO_BEM");
  Q_Bens.AfterInsert = [this](data::DataSet& b) {
    b.FieldByName("ID_ITEM_NOTA_SERVICO_BEM")
        .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_ITEM_NOTA_SERVICO_BEM"));
  };
  grdAdiantamentoDBTableView1 = new ui::DBGrid("grdAdiantamentoDBTableView1", tbBens);
  grdAdiantamentoDBTableView1->SetReadOnly(true);
  grdAdiantamentoDBTableView1->SetDataSource(&DS_Bens);
  grdAdiantamentoDBTableView1->SetColumns(
      {Col("CODIGO_BEM", "Código", 90), Col("DESCRICAO", "Descrição", 380)});
  B_AdicionaAdiantamento =
      new ui::SpeedButton("B_AdicionaAdiantamento", "Inclui", tbBens, "Inclui Adiantamento");
  B_ExcluiAdiantamento =
      new ui::SpeedButton("B_ExcluiAdiantamento", "Exclui", tbBens, "Exclui Adiantamento");
  ui::Lay(tbBens,
          ui::Row({ui::Grow(grdAdiantamentoDBTableView1),
                   ui::Column({B_AdicionaAdiantamento, B_ExcluiAdiantamento, ui::Stretch()})}));
  auto lupa = [](const char* nome, QWidget* pai) {
    auto* b = new ui::SpeedButton(nome, "", pai);
    ui::SetGlyph(b, ui::Glyph::Search);
    return b;
  };
  DBEdit26 = Edita("DBEdit26", tsBaixa, ds, "ID_TIPO_BAIXA_BEM");
  SpeedButton1 = lupa("SpeedButton1", tsBaixa);
  lblTipoBaixa = new ui::Label("lblTipoBaixa", "", tsBaixa);
  memoObservacaoBaixa = new ui::DBMemo("memoObservacaoBaixa", tsBaixa);
  memoObservacaoBaixa->SetDataSource(ds);
  memoObservacaoBaixa->SetDataField("OBSERVACAO_BAIXA_BEM");
  ui::Lay(
      tsBaixa,
      ui::Column(
          {ui::Fields(
               {{"lblTipo", "Tipo", {ui::Chars(DBEdit26, 8), SpeedButton1, ui::Grow(lblTipoBaixa)}},
                {"lblObsBaixa", "Observações", {ui::Grow(memoObservacaoBaixa)}}}),
           ui::Stretch()}));
  DBEdit8 = Edita("DBEdit8", tsLocalizacao, ds, "RESPONSAVEL_BEM");
  SpeedButton6 = lupa("SpeedButton6", tsLocalizacao);
  DBEdit28 = Edita("DBEdit28", tsLocalizacao, ds, "ID_LOCAL_BEM");
  SpeedButton3 = lupa("SpeedButton3", tsLocalizacao);
  lblLocal = new ui::Label("lblLocal", "", tsLocalizacao);
  DBEdit27 = Edita("DBEdit27", tsLocalizacao, ds, "CODIGO_OBJETO_CUSTO_BEM");
  SpeedButton5 = lupa("SpeedButton5", tsLocalizacao);
  lblObjetoCusto = new ui::Label("lblObjetoCusto", "", tsLocalizacao);
  memoObservacaoLocal = new ui::DBMemo("memoObservacaoLocal", tsLocalizacao);
  memoObservacaoLocal->SetDataSource(ds);
  memoObservacaoLocal->SetDataField("OBSERVACAO_LOCAL_BEM");
  ui::Lay(
      tsLocalizacao,
      ui::Column(
          {ui::Fields({{"lblResponsavel", "Responsável", {ui::Chars(DBEdit8, 30), SpeedButton6}},
                       {"lblObjeto",
                        "Objeto Custo",
                        {ui::Chars(DBEdit27, 8), SpeedButton5, ui::Grow(lblObjetoCusto)}},
                       {"lblLocalBem",
                        "Local",
                        {ui::Chars(DBEdit28, 8), SpeedButton3, ui::Grow(lblLocal)}},
                       {"lblObsLocal", "Observações", {ui::Grow(memoObservacaoLocal)}}}),
           ui::Stretch()}));
  ui::Lay(tsPatrimonio, ui::Column({ui::Grow(pcPatrimonio)}));
  CriaAbaExportacao();
  CriaAbaComplemento();
  auto liga = [this](ui::DBEdit* e, ui::SpeedButton* b, std::function<void()> pesquisa,
                     std::function<void()> saida) {
    b->OnClick = [this, pesquisa] { RunAction(pesquisa); };
    e->OnKeyDown = [this, b](int& key, int) {
      if (key == Qt::Key_F3 && b->isEnabled()) RunAction([b] { b->Click(); });
    };
    if (saida) e->OnExit = [this, saida] { RunAction(saida); };
  };
  liga(
      DBEdit26, SpeedButton1,
      [this] {
        Pesquisa("ID_TIPO_BAIXA_BEM", DBEdit26, SqlTiposBaixa(operacao_controle_patrimonial),
                 [this] { DBEdit26Exit(); });
      },
      [this] { DBEdit26Exit(); });
  liga(
      DBEdit27, SpeedButton5,
      [this] {
        Pesquisa("CODIGO_OBJETO_CUSTO_BEM", DBEdit27,
                 "SELECT /*PRG# 4489*/ O.DESCRICAO \"Objeto Custo\", O.CODIGO_OBJETO_CUSTO "
                 "\"Código\" FROM KAPRO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1",
                 [this] { DBEdit27Exit(); });
      },
      [this] { DBEdit27Exit(); });
  liga(
      DBEdit28, SpeedButton3,
      [this] {
        Pesquisa("ID_LOCAL_BEM", DBEdit28, SqlLocais(Numero(*MainTable, "CODIGO_OBJETO_CUSTO_BEM")),
                 [this] { DBEdit28Exit(); });
      },
      [this] { DBEdit28Exit(); });
  liga(DBEdit8, SpeedButton6,
       [this] {
         Pesquisa("RESPONSAVEL_BEM", DBEdit8,
                  "SELECT /*PRG# 4489*/ F.CODIGO_FUNCIONARIO \"Código\", F.NOME \"Nome\" FROM "
                  "KAPRO_RH.FUNCIONARIO F",
                  {});
       },
       {});
  B_AdicionaAdiantamento->OnClick = [this] {
    RunAction([this] { B_AdicionaAdiantamentoClick(); });
  };
  B_ExcluiAdiantamento->OnClick = [this] { RunAction([this] { B_ExcluiAdiantamentoClick(); }); };

  ui::Lay(Client(), ui::Column({ui::Grow(PageControl1)}));
  for (ui::DBEdit* e :
       {edtUnidade, DBEdit6, DBEdit1, DBEdit13, DBEdit44, DBEdit45, edtAliquotaP, edtAliquotaR,
        DBEdit4icmsdiferido, DBEdit19, DBEdt_BaseCalculoPIS, DBEdt_BaseCalculoCOFINS})
    e->OnExit = [this] { RunAction([this] { Recalcula(); }); };
  for (ui::DBEdit* e : {edtQuantidade, edtPeso})
    e->OnExit = [this] {
      RunAction([this] {
        Recalcula();
        CalculaISS();
        if (Editando(*MainTable)) CalculaValorDesoneracao();
      });
    };
  edtUnitario->OnExit = [this] { RunAction([this] { ValorEditado(false); }); };
  // The ISS rate of a service e-invoice recomputes its ISS alone.
  edtIss->OnExit = [this] {
    RunAction([this] {
      if (nota_servico_eletronica == 1)
        CalculaISS();
      else
        Recalcula();
    });
  };
  // The values entered with are those the form opened with or the last exit left.
  DBEdit10->OnExit = [this] { RunAction([this] { DBEdit10Exit(); }); };
  DBEditaliqdeson->OnExit = [this] { RunAction([this] { DBEditaliqdesonExit(); }); };
  liga(
      edtCst, b_situacao,
      [this] {
        Pesquisa("CODIGO_SITUACAO_TRIBUTARIA", edtCst,
                 "SELECT /*PRG# 4489*/ Descricao \"Descrição\", Codigo_Situacao_Tributaria "
                 "\"Situação Tributária\" FROM KAPRO_FIS.Situacao_Tributaria",
                 [this] { DBEdit25Exit(); });
      },
      [this] { DBEdit25Exit(); });
  liga(
      edtCfop, b_NaturezaOperacao,
      [this] {
        Pesquisa(
            "CODIGO_NATUREZA_OPERACAO", edtCfop,
            SqlNaturezasSaida(TipoNaturezaEsperado(nota_.Lista().UfEmpresaLista(), nota_.UfNota())),
            [this] { DBEdit15Exit(); });
      },
      [this] { DBEdit15Exit(); });
  liga(
      DBEdit18, SpeedButton4,
      [this] {
        Pesquisa("SITUACAO_TRIBUTARIA_IPI", DBEdit18,
                 "SELECT /*PRG #7424*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_IPI \"Situação "
                 "Tributária\" FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'S' ORDER "
                 "BY CODIGO_SITUACAO_IPI",
                 [this] { DBEdit18Exit(); });
      },
      [this] { DBEdit18Exit(); });
  liga(
      DBEdit43, SpeedButton7,
      [this] {
        Pesquisa("SITUACAO_TRIBUTARIA_PIS", DBEdit43,
                 "SELECT /*PRG #4489*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_PIS_COFINS "
                 "\"Código\" FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'S' "
                 "ORDER BY CODIGO_SITUACAO_PIS_COFINS",
                 [this] { DBEdit43Exit(); });
      },
      [this] { DBEdit43Exit(); });
  edtTotal->OnExit = [this] { RunAction([this] { ValorEditado(true); }); };
  edtDescontoPerc->OnExit = [this] { RunAction([this] { DescontoEditado(true); }); };
  edtDescontoValor->OnExit = [this] { RunAction([this] { DescontoEditado(false); }); };
  MainTable = &nota_.Q_Item_Servico;
}

TF_Nota_Avulsa_Detalhe_Item::~TF_Nota_Avulsa_Detalhe_Item() {
  // The reference forms' controls follow this form's data sources: gone before them.
  delete F_Nota_Avulsa_Detalhe_item_exportacao;
  delete F_NotaAvulsaDetalheItemExportacaoRemessa;
  DestroyControls();
}

void TF_Nota_Avulsa_Detalhe_Item::FormShow() {
  TF_DetailGrid2::FormShow();
  v_base_cheia = 0;
  data::DataSet& q = *MainTable;
  old_quantidade = Numero(q, "QUANTIDADE");
  old_peso = Numero(q, "PESO");
  old_unitario = Numero(q, "VALOR_UNITARIO");
  old_produto = Texto(q, "CODIGO_PRODUTO");
  LigaCodigo(Texto(q, "TIPO") == "S");
  ConfiguraPatrimonio();
  ConfiguraCamposDesoneracao();
  V_SomaIpiBaseCalculoIcms = 0;
  old_adRemICMSReten = std::max(0.0, Numero(q, "ADREMICMSRETEN"));
  old_adRemICMSRet = std::max(0.0, Numero(q, "ADREMICMSRET"));
  ConfiguraTributacaoMonofasica(Texto(q, "TIPO") == "P" && ProdutoMonofasico());
  verifica_situacao();
  lblSituacaoIpi->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_IPI")));
  lblSituacaoPis->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_PIS")));
  old_aliquota_desoneracao = Numero(q, "ALIQUOTA_DESONERACAO");
  old_reducao_base_icms = Numero(q, "REDUCAO_BASE_ICMS");
  CarregaBeneficioIcmsDesonerado();
  V_PossuiResolucaoSefaz_33 = static_cast<int>(Numero(q, "POSSUI_RESOLUCAO_ICMS_SEFAZ"));
  situacaoTributariaICMSAnterior = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  old_cfop = Texto(q, "CODIGO_NATUREZA_OPERACAO");
  DBText14->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_TRIBUTARIA")));
  for (auto [rotulo, campo] : {std::pair{lblSituacaoIcms2, "DESCRICAO_SITUACAO_TRIBUTARIA"},
                               std::pair{lblRubro, "DESCRICAO_SITUACAO_TRIBUTARIA"},
                               std::pair{lblSituacaoIpi2, "DESCRICAO_SITUACAO_IPI"},
                               std::pair{lblSituacaoPis2, "DESCRICAO_SITUACAO_PIS"},
                               std::pair{lblSituacaoCofins2, "DESCRICAO_SITUACAO_COFINS"}})
    rotulo->setText(QString::fromStdString(Texto(q, campo)));
  RotulosIcms();
  ConfiguraAbaDifal();
  ConfiguraAbaExportacao();
}

const char* const kMaisBensQueItens =
    "A quantidade de bens não pode ser maior que a quantidade total de itens!";

std::string BensDiferentesDosItens(int bens, double quantidade) {
  return "A quantidade de bens (" + std::to_string(bens) +
         ") deve ser igual à quantidade total de itens (" + FloatToStr(quantidade) + ")!";
}

std::string SqlTiposBaixa(const std::string& operacao) {
  return std::string(
             "SELECT /*PRG# 4489*/ T.DESCRICAO \"Descrição\", T.ID_TIPO_BAIXA_BEM "
             "\"Código\" FROM KAPRO_FIS.TIPO_BAIXA_BEM T") +
         (operacao == "T" ? " WHERE T.CLASSIFICACAO = 'T'" : "");
}

std::string SqlBensDisponiveis(double item) {
  return "SELECT /*PRG# 4489*/ B.DESCRICAO \"Descrição\", B.CODIGO_BEM \"Código\", B.ID_BEM "
         "\"ID\" FROM KAPRO_FIS.BEM B WHERE B.DATA_BAIXA IS NULL AND NOT EXISTS (SELECT 1 FROM "
         "KAPRO_MAT.ITEM_NOTA_SERVICO_BEM L WHERE L.ID_BEM = B.ID_BEM AND "
         "L.SEQUENCIAL_ITEM_NOTA_SERVICO = " +
         FormatFloat("0", item) + ")";
}

std::string SqlLocais(double objetoCusto) {
  return "SELECT /*PRG# 4489*/ L.DESCRICAO \"Local\", L.ID_LOCAL \"Código\" FROM "
         "KAPRO_FIS.LOCAL L WHERE L.CODIGO_OBJETO_CUSTO = " +
         FormatFloat("0", objetoCusto) + " OR L.CODIGO_OBJETO_CUSTO IS NULL";
}

void TF_Nota_Avulsa_Detalhe_Item::CriaCamposDifal(ui::TabSheet* pagina, ui::Button* botao,
                                                  const std::string& sufixo) {
  data::DataSource* ds = &nota_.DS_Item_Servico;
  static const std::pair<const char*, const char*> kCampos[] = {
      {"BaseCalcUFTermino", "BASE_CALCULO_ICMS_UF_DESTINO"},
      {"AliqUFTermino", "ALIQ_ICMS_INTERNA_UF_DESTINO"},
      {"AliqRedUFTermino", "ALIQ_INT_REDUCAO_DEST_DIFAL"},
      {"PercPartilha", "PERCENTUAL_ICMS_INTER_PART"},
      {"PercPobreza", "PERCENTUAL_COMBATE_POBREZA"},
      {"ValorIcmsInicio", "VALOR_ICMS_INTER_UF_REM"},
      {"ValorIcmsTermino", "VALOR_ICMS_INTER_UF_DESTINO"},
      {"ValorPobreza", "VALOR_COMBATE_POBREZA"},
      {"AliqInterEstadual", "ALIQUOTA_ICMS_INTER"}};
  std::vector<ui::DBEdit*> e;
  for (const auto& [nome, coluna] : kCampos)
    e.push_back(Edita(("edt" + std::string(nome) + sufixo).c_str(), pagina, ds, coluna));
  // The interstate rate is kept by the calculation, never typed.
  e[8]->setEnabled(false);
  e[8]->hide();
  auto rotulo = [&sufixo](const char* nome) { return "lbl" + std::string(nome) + sufixo; };
  ui::Lay(
      pagina,
      ui::Column(
          {ui::Row({ui::Fields(
                        {{rotulo("BaseUFTermino"), "Base Calc. UF Término", {ui::Chars(e[0], 12)}},
                         {rotulo("AliqUFTermino"), "Alíquota UF Término", {ui::Chars(e[1], 8)}},
                         {rotulo("AliqRedUFTermino"),
                          "Alíquota Redução UF Término",
                          {ui::Chars(e[2], 8)}},
                         {rotulo("Partilha"), "Percentual Partilha", {ui::Chars(e[3], 8)}},
                         {rotulo("Pobreza"), "Percentual Combate Pobreza", {ui::Chars(e[4], 8)}}}),
                    ui::Fields(
                        {{rotulo("IcmsInicio"), "Valor ICMS Início", {ui::Chars(e[5], 12)}},
                         {rotulo("IcmsTermino"), "Valor ICMS Término", {ui::Chars(e[6], 12)}},
                         {rotulo("ValorPobreza"), "Valor Combate Pobreza", {ui::Chars(e[7], 12)}}}),
                    ui::Stretch()}),
           ui::Row({botao, ui::Stretch()}), ui::Stretch()}));
  botao->OnClick = [this] { RunAction([this] { btnCalculoDifal1Click(); }); };
}

void TF_Nota_Avulsa_Detalhe_Item::CriaAbaComplemento() {
  data::DataSource* ds = &nota_.DS_Item_Servico;
  TabSheetComplemento = PageControl1->AddPage("TabSheetComplemento", "Impostos");
  DBEdit46 = Edita("DBEdit46", TabSheetComplemento, ds, "CODIGO_NATUREZA_OPERACAO");
  DBEdit46->OnExit = [this] { RunAction([this] { DBEdit15Exit(); }); };
  pcImpostosComplemento = new ui::PageControl("pcImpostosComplemento", TabSheetComplemento);
  auto situacao = [this](const char* nome, QWidget* pai, const char* campo, ui::SpeedButton*& botao,
                         const char* nomeBotao) {
    ui::DBEdit* e = Edita(nome, pai, &nota_.DS_Item_Servico, campo);
    botao = new ui::SpeedButton(nomeBotao, "", pai);
    ui::SetGlyph(botao, ui::Glyph::Search);
    e->OnKeyDown = [this, botao](int& key, int) {
      if (key == Qt::Key_F3 && botao->isEnabled()) RunAction([botao] { botao->Click(); });
    };
    return e;
  };
  auto nome = [](const char* n, QWidget* pai) { return new ui::Label(n, "", pai); };

  tsICMSComplemento = pcImpostosComplemento->AddPage("tsICMSComplemento", "ICMS");
  ui::SpeedButton* b_situacao2 = nullptr;
  DBEdit47 = situacao("DBEdit47", tsICMSComplemento, "CODIGO_SITUACAO_TRIBUTARIA", b_situacao2,
                      "b_situacao2");
  lblSituacaoIcms2 = nome("lblSituacaoIcms2", tsICMSComplemento);
  DBEdit49 = Edita("DBEdit49", tsICMSComplemento, ds, "ICMS");
  DBEdit50 = Edita("DBEdit50", tsICMSComplemento, ds, "REDUCAO_BASE_ICMS");
  DBEdit51 = Edita("DBEdit51", tsICMSComplemento, ds, "BASE_CALCULO_ICMS");
  DBEdit52 = Edita("DBEdit52", tsICMSComplemento, ds, "VALOR_ICMS_NFE");
  edtAliquotaDesoneracao =
      Edita("edtAliquotaDesoneracao", tsICMSComplemento, ds, "ALIQUOTA_DESONERACAO");
  edtValorDesoneracao = Edita("edtValorDesoneracao", tsICMSComplemento, ds, "VALOR_DESONERACAO");
  ui::Lay(
      tsICMSComplemento,
      ui::Column({ui::Fields({{"lblCst2",
                               "Situação Tributária ICMS",
                               {ui::Chars(DBEdit47, 5), b_situacao2, ui::Grow(lblSituacaoIcms2)}},
                              {"lblAliquota2", "Alíquota", {ui::Chars(DBEdit49, 8)}},
                              {"lblReducao2", "Redução", {ui::Chars(DBEdit50, 8)}},
                              {"lblBase2", "Base Cálculo", {ui::Chars(DBEdit51, 12)}},
                              {"lblValor2", "Valor Imposto", {ui::Chars(DBEdit52, 12)}},
                              {"lblAliquotaDesoneracao",
                               "Alíquota Desoneração",
                               {ui::Chars(edtAliquotaDesoneracao, 8)}},
                              {"lblValorDesoneracao",
                               "Valor Desoneração",
                               {ui::Chars(edtValorDesoneracao, 12)}}}),
                  ui::Stretch()}));
  DBEdit47->OnExit = [this] { RunAction([this] { DBEdit25Exit(); }); };
  b_situacao2->OnClick = [this] {
    RunAction([this] {
      Pesquisa("CODIGO_SITUACAO_TRIBUTARIA", DBEdit47,
               "SELECT /*PRG# 4489*/ Descricao \"Descrição\", Codigo_Situacao_Tributaria "
               "\"Situação Tributária\" FROM KAPRO_FIS.Situacao_Tributaria",
               [this] { DBEdit25Exit(); });
    });
  };

  tsICMS_ST = pcImpostosComplemento->AddPage("tsICMS_ST", "ICMS ST");
  DBEdit22 = Edita("DBEdit22", tsICMS_ST, ds, "BASE_CALCULO_ICMS_ST");
  DBEdit23 = Edita("DBEdit23", tsICMS_ST, ds, "ALIQUOTA_ICMS_ST");
  DBEdit26ST = Edita("DBEdit26ST", tsICMS_ST, ds, "VALOR_ICMS_ST");
  ui::Lay(tsICMS_ST,
          ui::Column({ui::Fields({{"lblBaseSt2", "Base Cálculo", {ui::Chars(DBEdit22, 12)}},
                                  {"lblAliquotaSt2", "Alíquota", {ui::Chars(DBEdit23, 8)}},
                                  {"lblValorSt2", "Valor", {ui::Chars(DBEdit26ST, 12)}}}),
                      ui::Stretch()}));

  tsIPI = pcImpostosComplemento->AddPage("tsIPI", "IPI");
  DBEdit48 = situacao("DBEdit48", tsIPI, "SITUACAO_TRIBUTARIA_IPI", SpeedButton9, "SpeedButton9");
  lblSituacaoIpi2 = nome("lblSituacaoIpi2", tsIPI);
  DBEdit37 = Edita("DBEdit37", tsIPI, ds, "BASE_CALCULO_IPI");
  DBEdit38 = Edita("DBEdit38", tsIPI, ds, "IPI");
  DBEdit39 = Edita("DBEdit39", tsIPI, ds, "IPI_VALOR");
  ui::Lay(
      tsIPI,
      ui::Column({ui::Fields({{"lblSitIpi2",
                               "Situação Tributária IPI",
                               {ui::Chars(DBEdit48, 5), SpeedButton9, ui::Grow(lblSituacaoIpi2)}},
                              {"lblBaseIpi2", "Base Cálculo", {ui::Chars(DBEdit37, 12)}},
                              {"lblAliquotaIpi2", "Alíquota", {ui::Chars(DBEdit38, 8)}},
                              {"lblValorIpi2", "Valor", {ui::Chars(DBEdit39, 12)}}}),
                  ui::Stretch()}));
  DBEdit48->OnExit = [this] { RunAction([this] { DBEdit48Exit(); }); };
  SpeedButton9->OnClick = [this] {
    RunAction([this] {
      Pesquisa("SITUACAO_TRIBUTARIA_IPI", DBEdit48,
               "SELECT /*PRG #7424*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_IPI \"Situação "
               "Tributária\" FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'S' ORDER "
               "BY CODIGO_SITUACAO_IPI",
               [this] { DBEdit48Exit(); });
    });
  };

  // PIS and COFINS: a situation, a base released by its box, a rate and the value they give.
  const std::string sqlPisCofins =
      "SELECT /*PRG# 4489*/ DESCRICAO \"Descrição\", CODIGO_SITUACAO_PIS_COFINS \"Situação "
      "Tributária\" FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'S'";
  struct Contribuicao {
    bool pis;
    const char *pagina, *titulo, *situacao, *base, *aliquota, *valor, *manual, *sufixo;
  };
  for (const Contribuicao& c :
       {Contribuicao{true, "tsPIS", "PIS", "SITUACAO_TRIBUTARIA_PIS", "BASE_CALCULO_PIS",
                     "ALIQUOTA_PERCENTUAL_PIS", "VALOR_PIS_NFE", "BASE_PIS_MANUAL", "Pis"},
        Contribuicao{false, "tsCOFINS", "COFINS", "SITUACAO_TRIBUTARIA_COFINS",
                     "BASE_CALCULO_COFINS", "ALIQUOTA_PERCENTUAL_COFINS", "VALOR_COFINS_NFE",
                     "BASE_COFINS_MANUAL", "Cofins"}}) {
    ui::TabSheet* pagina = pcImpostosComplemento->AddPage(c.pagina, c.titulo);
    (c.pis ? tsPIS : tsCOFINS) = pagina;
    const std::string s = c.sufixo;
    ui::SpeedButton*& botao = c.pis ? b_situacao_pis : b_situacao_cofins;
    ui::DBEdit* edSituacao = situacao(c.pis ? "DBEdit29" : "DBEdit40", pagina, c.situacao, botao,
                                      c.pis ? "b_situacao_pis" : "b_situacao_cofins");
    ui::Label* rotulo = nome(("lblSituacao" + s + "2").c_str(), pagina);
    ui::DBEdit* edBase = Edita(c.pis ? "DBEdit31" : "DBEdit34", pagina, ds, c.base);
    ui::DBEdit* edAliquota = Edita(c.pis ? "DBEdit32" : "DBEdit35", pagina, ds, c.aliquota);
    ui::DBEdit* edValor = Edita(c.pis ? "DBEdit33" : "DBEdit36", pagina, ds, c.valor);
    auto* liberada = new ui::DBCheckBox(c.pis ? "chkLiberadaBasePIS2" : "chkLiberadaBaseCofins2",
                                        "Liberada", pagina);
    liberada->SetDataSource(ds);
    liberada->SetDataField(c.manual);
    QObject::connect(liberada, &QCheckBox::clicked, this, [this] { LiberaBases(); });
    ui::Lay(
        pagina,
        ui::Column(
            {ui::Fields({{"lblSit" + s + "2",
                          "Situação Tributária " + std::string(c.titulo),
                          {ui::Chars(edSituacao, 5), botao, ui::Grow(rotulo)}},
                         {"lblBase" + s + "2", "Base Cálculo", {ui::Chars(edBase, 12), liberada}},
                         {"lblAliquota" + s + "2", "Alíquota", {ui::Chars(edAliquota, 8)}},
                         {"lblValor" + s + "2", "Valor", {ui::Chars(edValor, 12)}}}),
             ui::Stretch()}));
    const bool pis = c.pis;
    for (ui::DBEdit* e : {edBase, edAliquota})
      e->OnExit = [this, pis] { RunAction([this, pis] { ImpostoComplementoExit(pis); }); };
    edSituacao->OnExit = [this, pis] {
      RunAction([this, pis] {
        if (pis)
          DBEdit29Exit();
        else
          DBEdit40Exit();
      });
    };
    const char* campo = c.situacao;
    botao->OnClick = [this, campo, edSituacao, sqlPisCofins, pis] {
      RunAction([this, campo, edSituacao, sqlPisCofins, pis] {
        Pesquisa(campo, edSituacao, sqlPisCofins, [this, pis] {
          if (pis)
            DBEdit29Exit();
          else
            DBEdit40Exit();
        });
      });
    };
    if (pis) {
      DBEdit29 = edSituacao, DBEdit31 = edBase, DBEdit32 = edAliquota, DBEdit33 = edValor;
      chkLiberadaBasePIS2 = liberada, lblSituacaoPis2 = rotulo;
    } else {
      DBEdit40 = edSituacao, DBEdit34 = edBase, DBEdit35 = edAliquota, DBEdit36 = edValor;
      chkLiberadaBaseCofins2 = liberada, lblSituacaoCofins2 = rotulo;
    }
  }
  for (ui::DBEdit* e : {DBEdit51, DBEdit52, DBEdit37, DBEdit39, DBEdit33, DBEdit36})
    e->setEnabled(false);

  tsOutrosComplemento = pcImpostosComplemento->AddPage("tsOutrosComplemento", "OUTROS");
  DBEdit12 = Edita("DBEdit12", tsOutrosComplemento, ds, "INSS");
  DBEdit17 = Edita("DBEdit17", tsOutrosComplemento, ds, "IRRF");
  DBEdit24 = Edita("DBEdit24", tsOutrosComplemento, ds, "ISS");
  ui::Lay(tsOutrosComplemento,
          ui::Column({ui::Fields({{"lblInss", "INSS", {ui::Chars(DBEdit12, 8)}},
                                  {"lblIrrf", "IRRF", {ui::Chars(DBEdit17, 8)}},
                                  {"lblIss2", "ISS", {ui::Chars(DBEdit24, 8)}}}),
                      ui::Stretch()}));

  tsIVA = pcImpostosComplemento->AddPage("tsIVA", "IVA");
  edtRubro = situacao("edtRubro", tsIVA, "CODIGO_SITUACAO_TRIBUTARIA", btnRubro, "btnRubro");
  lblRubro = nome("lblRubro", tsIVA);
  edtInciso = Edita("edtInciso", tsIVA, ds, "IVA_INCISO");
  edtBaseCalculo = Edita("edtBaseCalculo", tsIVA, ds, "BASE_CALCULO_ICMS");
  edtAliquota = Edita("edtAliquota", tsIVA, ds, "ICMS");
  edtValorImposto = Edita("edtValorImposto", tsIVA, ds, "VALOR_ICMS_NFE");
  for (ui::DBEdit* e : {edtBaseCalculo, edtValorImposto}) e->setEnabled(false);
  ui::Lay(
      tsIVA,
      ui::Column(
          {ui::Fields(
               {{"lblRubroIva", "Rubro", {ui::Chars(edtRubro, 5), btnRubro, ui::Grow(lblRubro)}},
                {"lblInciso", "Inciso", {ui::Chars(edtInciso, 10)}},
                {"lblBaseIva", "Base Cálculo", {ui::Chars(edtBaseCalculo, 12)}},
                {"lblAliquotaIva", "Alíquota", {ui::Chars(edtAliquota, 8)}},
                {"lblValorIva", "Valor Imposto", {ui::Chars(edtValorImposto, 12)}}}),
           ui::Stretch()}));
  edtRubro->OnExit = [this] { RunAction([this] { edtRubroExit(); }); };
  btnRubro->OnClick = [this] {
    RunAction([this] {
      Pesquisa("CODIGO_SITUACAO_TRIBUTARIA", edtRubro,
               "SELECT /*PRG# 4489*/ Descricao \"Descrição\", Codigo_Situacao_Tributaria "
               "\"Situação Tributária\" FROM KAPRO_FIS.Situacao_Tributaria",
               [this] { edtRubroExit(); });
    });
  };
  for (ui::DBEdit* e : {DBEdit49, DBEdit50, DBEdit38, edtAliquota})
    e->OnExit = [this] { RunAction([this] { Recalcula(); }); };
  ui::Lay(TabSheetComplemento,
          ui::Column({ui::Fields({{"lblCfop2", "CFOP", {ui::Chars(DBEdit46, 7)}}}),
                      ui::Grow(pcImpostosComplemento)}));

  TabSheetDifal = pcImpostosComplemento->AddPage("TabSheetDifal", "DIFAL");
  btnCalculoDifal2 = new ui::Button("btnCalculoDifal2", "Calcular", TabSheetDifal);
  CriaCamposDifal(TabSheetDifal, btnCalculoDifal2, "2");

  TabSheetNFSE = PageControl1->AddPage("TabSheetNFSE", "Impostos");
  auto* grupoIss = new ui::GroupBox("gbISS", "ISS", TabSheetNFSE);
  DBEdiBaseISS = Edita("DBEdiBaseISS", grupoIss, ds, "BASE_CALCULO_ISS");
  DBEditBaseISS = Edita("DBEditBaseISS", grupoIss, ds, "ISS");
  DBEdiVALORiss = Edita("DBEdiVALORiss", grupoIss, ds, "VALOR_ISS");
  for (ui::DBEdit* e : {DBEdiBaseISS, DBEdiVALORiss}) e->setEnabled(false);
  ui::Lay(grupoIss, ui::Fields({{"lblBaseIss", "Base Cálculo", {ui::Chars(DBEdiBaseISS, 12)}},
                                {"lblAliquotaIss", "Alíquota", {ui::Chars(DBEditBaseISS, 8)}},
                                {"lblValorIss", "Valor", {ui::Chars(DBEdiVALORiss, 12)}}}));
  ui::Lay(TabSheetNFSE, ui::Column({ui::Row({grupoIss, ui::Stretch()}), ui::Stretch()}));
  DBEditBaseISS->OnExit = [this] { RunAction([this] { CalculaISS(); }); };
}

void TF_Nota_Avulsa_Detalhe_Item::ConfiguraAbasImpostos(bool SomenteIVA) {
  const ui::TabSheet* brasileiras[] = {tsICMSComplemento, tsICMS_ST,          tsIPI, tsPIS,
                                       tsCOFINS,          tsOutrosComplemento};
  for (const ui::TabSheet* t : brasileiras)
    pcImpostosComplemento->setTabVisible(pcImpostosComplemento->indexOf(t), !SomenteIVA);
  pcImpostosComplemento->setTabVisible(pcImpostosComplemento->indexOf(tsIVA), SomenteIVA);
  pcImpostosComplemento->SetActivePage(SomenteIVA ? tsIVA : tsICMSComplemento);
  // The goods invoice's own tax pages give way to the complement page.
  for (QWidget* t :
       {PageControl1->findChild<QWidget*>("tsICMS"), static_cast<QWidget*>(tbICMSST),
        static_cast<QWidget*>(TabDIFAL), PageControl1->findChild<QWidget*>("tsOutros")})
    PageControl1->setTabVisible(PageControl1->indexOf(t), !SomenteIVA && v_nota_complementar == 0 &&
                                                              nota_servico_eletronica == 0);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetComplemento),
                              SomenteIVA || v_nota_complementar == 1);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetNFSE),
                              !SomenteIVA && nota_servico_eletronica != 0);
  if (SomenteIVA) PageControl1->setTabVisible(PageControl1->indexOf(tsPatrimonio), false);
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit48Exit() {
  DBEdit18Exit();
  lblSituacaoIpi2->setText(QString::fromStdString(Texto(*MainTable, "DESCRICAO_SITUACAO_IPI")));
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit29Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  q.FieldByName("DESCRICAO_SITUACAO_PIS")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.Situacao_Tributaria_pis_cofins", "Descricao",
                                "Codigo_Situacao_pis_cofins", "operacao = 'S' ",
                                Variant(Texto(q, "SITUACAO_TRIBUTARIA_PIS"))));
  lblSituacaoPis2->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_PIS")));
  verifica_situacao();
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit40Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  q.FieldByName("DESCRICAO_SITUACAO_COFINS")
      .SetValue(BuscaValorCampo(conn_, "KAPRO_FIS.Situacao_Tributaria_pis_cofins", "Descricao",
                                "Codigo_Situacao_pis_cofins", "operacao = 'S' ",
                                Variant(Texto(q, "SITUACAO_TRIBUTARIA_COFINS"))));
  lblSituacaoCofins2->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_COFINS")));
  verifica_situacao();
}

void TF_Nota_Avulsa_Detalhe_Item::edtRubroExit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  edtRubro->UpdateRecord();
  if (RetiraEspacos(Texto(q, "CODIGO_SITUACAO_TRIBUTARIA")).empty()) {
    q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(Variant());
    lblRubro->clear();
    return;
  }
  const Variant descricao = BuscaValorCampo(conn_, "KAPRO_FIS.Situacao_Tributaria", "Descricao",
                                            "Codigo_Situacao_Tributaria", "",
                                            Variant(Texto(q, "CODIGO_SITUACAO_TRIBUTARIA")));
  if (descricao.IsNullOrEmpty()) {
    ui::MessageDlg("Rubro inválido ou não cadastrado!", MsgDlgType::Warning, {ModalResult::Ok});
    q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(Variant());
    lblRubro->clear();
    if (edtRubro->isVisible() && edtRubro->isEnabled()) edtRubro->setFocus();
    Abort();
  }
  q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(descricao);
  lblRubro->setText(QString::fromStdString(Texto(descricao)));
  verifica_situacao();
}

void TF_Nota_Avulsa_Detalhe_Item::ImpostoComplementoExit(bool pis) {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  const char* base = pis ? "BASE_CALCULO_PIS" : "BASE_CALCULO_COFINS";
  const char* aliquota = pis ? "ALIQUOTA_PERCENTUAL_PIS" : "ALIQUOTA_PERCENTUAL_COFINS";
  for (const char* c : {base, aliquota})
    if (q.FieldByName(c).IsNull()) q.FieldByName(c).SetAsFloat(0);
  q.FieldByName(pis ? "VALOR_PIS_NFE" : "VALOR_COFINS_NFE")
      .SetAsFloat(ImpostoComplemento(Numero(q, aliquota), Numero(q, base)));
}

void TF_Nota_Avulsa_Detalhe_Item::ConfiguraPatrimonio() {
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(CONTROLE_PATRIMONIAL, 0), NVL(NOTA_SERVICO_ELETRONICA, 0), "
      "OPERACAO_CONTROLE_PATRIMONIAL, OPERACAO, NVL(LANCAR_ITEM_VALOR_TOTAL, 0), "
      "NVL(NOTA_COMPLEMENTO, 0), NVL(NOTA_TRANSFERENCIA_ICMS, 0) FROM KAPRO_VEN.CATEGORIA_PEDIDO "
      "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C");
  st->SetParam("C", nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value().IsNullOrEmpty()
                        ? Variant(0.0)
                        : nota.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
  st->Execute();
  v_lancar_item_valor_total = v_nota_complementar = NFE_transferencia_icms = 0;
  if (st->Next()) {
    v_lancar_item_valor_total = Numero(st->Value(4)) != 0 ? 1 : 0;
    nota_servico_eletronica = static_cast<int>(Numero(st->Value(1)));
    v_controle_patrimonial = Numero(st->Value(0)) == 1 && nota_servico_eletronica == 0 ? 1 : 0;
    operacao_controle_patrimonial = st->IsNull(2) ? std::string() : st->AsString(2);
    v_operacao = st->IsNull(3) ? std::string() : st->AsString(3);
    v_nota_complementar = Numero(st->Value(5)) == 1 && nota_servico_eletronica == 0 ? 1 : 0;
    NFE_transferencia_icms = Numero(st->Value(6)) == 1 ? 1 : 0;
  }
  st->Close();
  // A category that enters the item total types the total, the others the unit value.
  edtUnitario->setEnabled(v_lancar_item_valor_total == 0);
  edtTotal->setEnabled(v_lancar_item_valor_total == 1);
  const int pagina = PageControl1->indexOf(tsPatrimonio);
  PageControl1->setTabVisible(pagina, v_controle_patrimonial == 1);
  if (v_controle_patrimonial == 1) {
    const std::string& op = operacao_controle_patrimonial;
    pcPatrimonio->setTabVisible(pcPatrimonio->indexOf(tsBaixa), op == "B" || op == "T");
    pcPatrimonio->setTabVisible(pcPatrimonio->indexOf(tsLocalizacao), op != "B");
    pcPatrimonio->SetActivePage(tbBens);
  }
  ConfiguraAbasImpostos(Numero(LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA")) == 5860);
  AbreBens();
  DBEdit26Exit();
  DBEdit27Exit();
  DBEdit28Exit();
}

void TF_Nota_Avulsa_Detalhe_Item::AbreBens() {
  Q_Bens.Close();
  Q_Bens.ParamByName("ID_ITEM_NOTA_SERVICO_BEM")
      .SetAsFloat(Numero(*MainTable, "SEQUENCIAL_ITEM_NOTA_SERVICO"));
  Q_Bens.Open();
}

int TF_Nota_Avulsa_Detalhe_Item::QuantidadeBens() {
  return static_cast<int>(Numero(conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_MAT.ITEM_NOTA_SERVICO_BEM WHERE SEQUENCIAL_ITEM_NOTA_SERVICO = "
      ":I",
      {Variant(Numero(*MainTable, "SEQUENCIAL_ITEM_NOTA_SERVICO"))})));
}

void TF_Nota_Avulsa_Detalhe_Item::Pesquisa(const char* campo, ui::DBEdit* edit,
                                           const std::string& sql,
                                           const std::function<void()>& saida) {
  if (edit->isVisible() && edit->isEnabled()) edit->setFocus();
  TF_PesquisaGlobal2 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = sql;
  a.ResultField = 2;
  a.Style = pgSingle;
  const Variant escolhido = pesquisa.Open(a);
  if (escolhido.IsNullOrEmpty()) return;
  data::DataSet& q = *MainTable;
  if (!Editando(q)) q.Edit();
  q.FieldByName(campo).SetValue(escolhido);
  if (saida) saida();
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit26Exit() {
  const Variant tipo = MainTable->FieldByName("ID_TIPO_BAIXA_BEM").Value();
  lblTipoBaixa->setText(QString::fromStdString(
      tipo.IsNullOrEmpty()
          ? std::string()
          : Texto(BuscaValorCampo(
                conn_, "KAPRO_FIS.TIPO_BAIXA_BEM", "DESCRICAO", "ID_TIPO_BAIXA_BEM",
                operacao_controle_patrimonial == "T" ? "CLASSIFICACAO = 'T'" : "", tipo))));
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit27Exit() {
  const Variant objeto = MainTable->FieldByName("CODIGO_OBJETO_CUSTO_BEM").Value();
  lblObjetoCusto->setText(QString::fromStdString(
      objeto.IsNullOrEmpty() ? std::string()
                             : Texto(BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "DESCRICAO",
                                                     "CODIGO_OBJETO_CUSTO", "ATIVO = 1", objeto))));
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit28Exit() {
  const Variant local = MainTable->FieldByName("ID_LOCAL_BEM").Value();
  lblLocal->setText(QString::fromStdString(
      local.IsNullOrEmpty()
          ? std::string()
          : Texto(BuscaValorCampo(conn_, "KAPRO_FIS.LOCAL", "DESCRICAO", "ID_LOCAL", "", local))));
}

void TF_Nota_Avulsa_Detalhe_Item::B_AdicionaAdiantamentoClick() {
  data::Query& q = *MainTable;
  if (Editando(q)) {
    ligandoBem = true;
    try {
      Grava();
    } catch (...) {
      ligandoBem = false;
      throw;
    }
    ligandoBem = false;
    q.Edit();
  }
  if (QuantidadeBens() >= Numero(q, "QUANTIDADE")) {
    ui::MessageDlg(kMaisBensQueItens, MsgDlgType::Warning, {ModalResult::Ok});
    if (edtQuantidade->isVisible() && edtQuantidade->isEnabled()) edtQuantidade->setFocus();
    Abort();
  }
  const double item = Numero(q, "SEQUENCIAL_ITEM_NOTA_SERVICO");
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = SqlBensDisponiveis(item);
  a.ResultField = 3;
  a.DefaultField = 2;
  const Variant bem = pesquisa.Open(a);
  if (bem.IsNullOrEmpty()) return;
  db::Transaction t(conn_);
  Q_Bens.Append();
  Q_Bens.FieldByName("ID_BEM").SetValue(bem);
  Q_Bens.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").SetAsFloat(item);
  Q_Bens.Post();
  Q_Bens.ApplyUpdates();
  t.Commit();
  Q_Bens.CommitUpdates();
  AbreBens();
}

void TF_Nota_Avulsa_Detalhe_Item::B_ExcluiAdiantamentoClick() {
  if (!Q_Bens.Active() || Q_Bens.IsEmpty()) return;
  if (!Confirma(IDS_0)) return;
  db::Transaction t(conn_);
  Q_Bens.Delete();
  Q_Bens.ApplyUpdates();
  t.Commit();
  Q_Bens.CommitUpdates();
}

// Columns of the references (tables, not the joined texts), the key first.
const char* const kColunasReferenciaEntrada[] = {
    "ID_ITEM_NOTA_EXPORTACAO",      "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL",
    "SEQUENCIAL_ITEM_NOTA_SERVICO", "QUANTIDADE_EXPORTADA",    "NUMERO_RE"};
const char* const kColunasReferenciaRemessa[] = {
    "ID_ITEM_NOTA_EXPORTACAO",      "SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL",
    "SEQUENCIAL_ITEM_NOTA_SERVICO", "QUANTIDADE_EXPORTADA",    "NUMERO_RE",
    "SEQUENCIAL_NOTA_SAIDA"};

void TF_Nota_Avulsa_Detalhe_Item::CriaAbaExportacao() {
  data::DataSource* ds = &nota_.DS_Item_Servico;
  TabSheetExport = PageControl1->AddPage("TabSheetExport", "Exportação");
  DBEditdrAWN = Edita("DBEditdrAWN", TabSheetExport, ds, "NUMERO_DRAWNBACK");
  pgExportacao = new ui::PageControl("pgExportacao", TabSheetExport);
  tbNotaEntrada =
      pgExportacao->AddPage("tbNotaEntrada", "Nota Entrada Referênciada(Exportação Indireta)");
  tbNotaSaidaRef =
      pgExportacao->AddPage("tbNotaSaidaRef", "Nota Saída Referênciada (Remessa Formação Lote)");
  Q_ItemExportacao.SetConnection(&conn_);
  Q_ItemExportacao.SQL.SetText(
      "SELECT /*PRG# 4489*/ X.ID_ITEM_NOTA_EXPORTACAO, X.SEQUENCIAL_ITEM_NOTA_SERVICO, "
      "X.SEQUENCIAL_NOTA_ENTRADA, X.SEQUENCIAL_NOTA_SAIDA, X.CODIGO_MATERIAL, "
      "X.QUANTIDADE_EXPORTADA, X.NUMERO_RE, NE.NOTA_ENTRADA, NE.ESPECIE, NE.SERIE, "
      "NE.DATA_ENTRADA, NE.DATA_EMISSAO, NE.CODIGO_FORNECEDOR || '-' || FO.RAZAO_SOCIAL "
      "FORNECEDOR, (SELECT SUM(IE.QUANTIDADE) FROM KAPRO_MAT.ITEM_ENTRADA IE WHERE "
      "IE.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA AND IE.CODIGO_MATERIAL = "
      "X.CODIGO_MATERIAL) QUANTIDADE FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO X LEFT JOIN "
      "KAPRO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA LEFT "
      "JOIN KAPRO_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR WHERE "
      "X.SEQUENCIAL_ITEM_NOTA_SERVICO = :SEQUENCIAL_ITEM_NOTA_SERVICO AND "
      "X.SEQUENCIAL_NOTA_SAIDA IS NULL ORDER BY X.ID_ITEM_NOTA_EXPORTACAO");
  Q_ItemExportacao.SetCachedUpdates(true);
  Q_ItemExportacao.SetUpdateObject(&Upd_ItemExportacao);
  DefineAtualizacao(Upd_ItemExportacao, "KAPRO_MAT.ITEM_NOTA_EXPORTACAO", "ID_ITEM_NOTA_EXPORTACAO",
                    kColunasReferenciaEntrada, NuncaZero);
  Q_ItemExportacaoSaida.SetConnection(&conn_);
  Q_ItemExportacaoSaida.SetCachedUpdates(true);
  Q_ItemExportacaoSaida.SetUpdateObject(&upt_ItemExportacaoSaida);
  DefineAtualizacao(upt_ItemExportacaoSaida, "KAPRO_MAT.ITEM_NOTA_EXPORTACAO",
                    "ID_ITEM_NOTA_EXPORTACAO", kColunasReferenciaRemessa, NuncaZero);
  for (data::Query* q : {&Q_ItemExportacao, &Q_ItemExportacaoSaida}) {
    q->AfterOpen = [](data::DataSet& r) {
      for (const char* c : {"QUANTIDADE_EXPORTADA", "QUANTIDADE"})
        r.FieldByName(c).DisplayFormat = "###,###0.000";
    };
    q->AfterInsert = [this](data::DataSet& r) {
      const ChavesReferencia chaves = NovaReferenciaExportacao(
          conn_, MainTable->FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value(),
          MainTable->FieldByName("CODIGO_PRODUTO").Value());
      r.FieldByName("ID_ITEM_NOTA_EXPORTACAO").SetValue(chaves.ID_ITEM_NOTA_EXPORTACAO);
      r.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").SetValue(chaves.SEQUENCIAL_ITEM_NOTA_SERVICO);
      r.FieldByName("CODIGO_MATERIAL").SetValue(chaves.CODIGO_MATERIAL);
    };
  }
  auto referencia = [](data::DataSet& r) {
    return ReferenciaExportacao{
        r.FieldByName("NUMERO_RE").Value(), r.FieldByName("QUANTIDADE_EXPORTADA").Value(),
        r.FindField("QUANTIDADE_LOTE") ? r.FieldByName("QUANTIDADE_LOTE").Value()
                                       : Variant::Null()};
  };
  Q_ItemExportacao.BeforePost = [this, referencia](data::DataSet& r) {
    const auto recusa = RecusaReferenciaEntrada(referencia(r));
    if (!recusa) return;
    ui::MessageDlg(recusa->Mensagem, MsgDlgType::Error, {ModalResult::Ok});
    TF_Nota_Avulsa_Detalhe_item_exportacao& f = *F_Nota_Avulsa_Detalhe_item_exportacao;
    ui::DBEdit* campo = recusa->Campo == CampoReferencia::NumeroRE ? f.DBEditRE : f.DBEditqtd;
    if (campo->isVisible() && campo->isEnabled()) campo->setFocus();
    Abort();
  };
  Q_ItemExportacaoSaida.BeforePost = [referencia](data::DataSet& r) {
    const auto recusa = RecusaReferenciaRemessa(referencia(r));
    if (!recusa) return;
    ui::MessageDlg(recusa->Mensagem, MsgDlgType::Error, {ModalResult::Ok});
    Abort();
  };
  auto grade = [](const char* nome, QWidget* pai, data::DataSource* fonte, const char* numero,
                  const char* pessoa, const char* legendaPessoa, const char* emissao,
                  const char* quantidade, const char* legendaQuantidade,
                  const char* legendaExportada) {
    auto* g = new ui::CxGrid(nome, std::string(nome) + "DBTableView1", pai);
    g->View->SetReadOnly(true);
    g->View->SetDataSource(fonte);
    ui::GridColumn exportada = Col("QUANTIDADE_EXPORTADA", legendaExportada, 95, "###,###0.000");
    exportada.Footer = ui::Summary::Sum;
    exportada.FooterFormat = " ,0.000;- ,0.000";
    g->View->SetColumns({Col("ESPECIE", "Espécie", 56), Col("SERIE", "Série", 40),
                         Col(numero, "Documento", 70), Col(pessoa, legendaPessoa, 150),
                         Col(emissao, "Emissão", 80),
                         Col(quantidade, legendaQuantidade, 80, "###,###0.000"), exportada,
                         Col("NUMERO_RE", "Nro. RE", 105)});
    g->ShowFooter = true;
    return g;
  };
  grdNotaEntrada =
      grade("grdNotaEntrada", tbNotaEntrada, &DS_ItemExportacao, "NOTA_ENTRADA", "FORNECEDOR",
            "Fornecedor", "DATA_ENTRADA", "QUANTIDADE", "Qtd. Compra", "Qtd. Exportada");
  grdNotaSaida =
      grade("grdNotaSaida", tbNotaSaidaRef, &ds_ItemExportacaoSaida, "NOTA_SAIDA", "CLIENTE",
            "Cliente", "DATA_EMISSAO", "QUANTIDADE_LOTE", "Qtde Lote", "Qtde Exportada");
  btnincluiNEEXP =
      new ui::SpeedButton("btnincluiNEEXP", "Inclui", tbNotaEntrada, "Inclui Nota Referenciada");
  btnAlteraItemExp = new ui::SpeedButton("btnAlteraItemExp", "Altera", tbNotaEntrada,
                                         "Altera Nota Relacionada de exportação");
  btnexcluiItemExp = new ui::SpeedButton("btnexcluiItemExp", "Exclui", tbNotaEntrada,
                                         "Exclui Nota Relacionada de Exportação");
  btnAddNFRemessaLote = new ui::SpeedButton("btnAddNFRemessaLote", "Inclui", tbNotaSaidaRef,
                                            "Inclui Nota Referenciada de Remessa");
  btnAlterarSaidaRef = new ui::SpeedButton("btnAlterarSaidaRef", "Altera", tbNotaSaidaRef,
                                           "Altera Nota Relacionada de Remessa");
  btnExcluirRemessaLote = new ui::SpeedButton("btnExcluirRemessaLote", "Exclui", tbNotaSaidaRef,
                                              "Exclui Nota Relacionada de Remessa");
  const struct {
    ui::SpeedButton* botao;
    bool entrada;
    int comando;
  } botoes[] = {{btnincluiNEEXP, true, 0},      {btnAlteraItemExp, true, 1},
                {btnexcluiItemExp, true, 2},    {btnAddNFRemessaLote, false, 0},
                {btnAlterarSaidaRef, false, 1}, {btnExcluirRemessaLote, false, 2}};
  for (const auto& b : botoes)
    b.botao->OnClick = [this, e = b.entrada, c = b.comando] {
      RunAction([this, e, c] { BotaoExportacao(e, c); });
    };
  grdNotaSaida->View->OnDblClick = [this] { RunAction([this] { BotaoExportacao(false, 1); }); };
  ui::Lay(tbNotaEntrada,
          ui::Row({ui::Grow(grdNotaEntrada), ui::Column({btnincluiNEEXP, btnAlteraItemExp,
                                                         btnexcluiItemExp, ui::Stretch()})}));
  ui::Lay(tbNotaSaidaRef,
          ui::Row({ui::Grow(grdNotaSaida), ui::Column({btnAddNFRemessaLote, btnAlterarSaidaRef,
                                                       btnExcluirRemessaLote, ui::Stretch()})}));
  ui::Lay(TabSheetExport,
          ui::Column({ui::Fields({{"lblDrawnback", "Drawnback", {ui::Chars(DBEditdrAWN, 20)}}}),
                      ui::Grow(pgExportacao)}));
  QObject::connect(pgExportacao, &QTabWidget::currentChanged, this, [this] {
    if (referenciasExportacao_)
      RunAction([this] { AbreExportacao(pgExportacao->ActivePage() == tbNotaEntrada); });
  });
  F_Nota_Avulsa_Detalhe_item_exportacao = new TF_Nota_Avulsa_Detalhe_item_exportacao(conn_, *this);
  F_NotaAvulsaDetalheItemExportacaoRemessa =
      new TF_NotaAvulsaDetalheItemExportacaoRemessa(conn_, *this);
}

void TF_Nota_Avulsa_Detalhe_Item::ConfiguraAbaExportacao() {
  const AbaExportacao aba = avulsa::ConfiguraAbaExportacao(
      conn_, nota_.Lista().Q_Nota_Saida.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
  referenciasExportacao_ = false;
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetExport), aba.Pagina);
  pgExportacao->setVisible(aba.Referencias);
  pgExportacao->setTabVisible(pgExportacao->indexOf(tbNotaEntrada), aba.Entrada);
  pgExportacao->setTabVisible(pgExportacao->indexOf(tbNotaSaidaRef), aba.Remessa);
  if (aba.Entrada) AbreExportacao(true);
  if (aba.Remessa) AbreExportacao(false);
  referenciasExportacao_ = aba.Pagina && aba.Referencias;
}

void TF_Nota_Avulsa_Detalhe_Item::AbreExportacao(bool entrada) {
  data::Query& q = entrada ? Q_ItemExportacao : Q_ItemExportacaoSaida;
  q.Close();
  // The lot balance reads the lot-formation CFOPs as they stand now.
  if (!entrada)
    q.SQL.SetText(
        "SELECT /*PRG# 4489*/ X.ID_ITEM_NOTA_EXPORTACAO, X.SEQUENCIAL_ITEM_NOTA_SERVICO, "
        "X.SEQUENCIAL_NOTA_ENTRADA, X.SEQUENCIAL_NOTA_SAIDA, X.CODIGO_MATERIAL, "
        "X.QUANTIDADE_EXPORTADA, X.NUMERO_RE, NSX.NOTA_SAIDA, NSX.ESPECIE, NSX.SERIE, "
        "NSX.DATA_SAIDA, NSX.DATA_EMISSAO, NSX.CODIGO_CLIENTE || '-' || CLX.RAZAO_SOCIAL CLIENTE, "
        "INX.QUANTIDADE, " +
        SqlSaldoLoteRemessa(conn_, "X.SEQUENCIAL_NOTA_SAIDA", "X.CODIGO_MATERIAL",
                            "X.ID_ITEM_NOTA_EXPORTACAO") +
        " QUANTIDADE_LOTE FROM KAPRO_MAT.ITEM_NOTA_EXPORTACAO X JOIN KAPRO_MAT.ITEM_NOTA_SERVICO "
        "INX ON INX.SEQUENCIAL_ITEM_NOTA_SERVICO = X.SEQUENCIAL_ITEM_NOTA_SERVICO LEFT JOIN "
        "KAPRO_MAT.NOTA_SAIDA NSX ON NSX.SEQUENCIAL_NOTA_SAIDA = X.SEQUENCIAL_NOTA_SAIDA LEFT JOIN "
        "KAPRO_FIN.CLIENTE CLX ON CLX.CODIGO_CLIENTE = NSX.CODIGO_CLIENTE WHERE "
        "X.SEQUENCIAL_ITEM_NOTA_SERVICO = :SEQUENCIAL_ITEM_NOTA_SERVICO AND "
        "X.SEQUENCIAL_NOTA_SAIDA IS NOT NULL ORDER BY NSX.DATA_EMISSAO, X.ID_ITEM_NOTA_EXPORTACAO");
  q.ParamByName("SEQUENCIAL_ITEM_NOTA_SERVICO")
      .SetAsFloat(Numero(*MainTable, "SEQUENCIAL_ITEM_NOTA_SERVICO"));
  q.Open();
}

void TF_Nota_Avulsa_Detalhe_Item::BotaoExportacao(bool entrada, int comando) {
  data::Query& itens = *MainTable;
  if (Editando(itens)) {
    const Variant chave = itens.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value();
    Grava();
    itens.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {chave});
    itens.Edit();
  }
  data::Query& lista = entrada ? Q_ItemExportacao : Q_ItemExportacaoSaida;
  if (!lista.Active()) AbreExportacao(entrada);
  if (comando != 0 && lista.IsEmpty()) return;
  TF_DetailGrid5& f = entrada ? static_cast<TF_DetailGrid5&>(*F_Nota_Avulsa_Detalhe_item_exportacao)
                              : *F_NotaAvulsaDetalheItemExportacaoRemessa;
  if (comando == 0)
    f.NovoRegistro(lista);
  else if (comando == 1)
    f.AlteraRegistro(lista);
  else
    f.ExcluiRegistro(lista, true, 0);
  AbreExportacao(entrada);
}

void TF_Nota_Avulsa_Detalhe_Item::ValidaQuantidadeExportada() {
  if (!referenciasExportacao_ || !PageControl1->isTabVisible(PageControl1->indexOf(TabSheetExport)))
    return;
  data::DataSet& q = *MainTable;
  const auto recusa = RecusaQuantidadeExportada(
      conn_, q.FieldByName("SEQUENCIAL_ITEM_NOTA_SERVICO").Value(),
      Texto(q, "CODIGO_UNIDADE_MEDIDA"), Numero(q, "QUANTIDADE"), Numero(q, "PESO"));
  if (!recusa) return;
  ui::MessageDlg(*recusa, MsgDlgType::Error, {ModalResult::Ok});
  Abort();
}

void TF_Nota_Avulsa_Detalhe_Item::B_GravaClick() {
  ValidaQuantidadeExportada();
  TF_DetailGrid2::B_GravaClick();
}

void TF_Nota_Avulsa_Detalhe_Item::B_NovoClick() {
  ValidaQuantidadeExportada();
  TF_DetailGrid2::B_NovoClick();
}

void TF_Nota_Avulsa_Detalhe_Item::FormClose(ui::CloseAction& action) {
  ValidaQuantidadeExportada();
  TF_DetailGrid2::FormClose(action);
}

void TF_Nota_Avulsa_Detalhe_Item::ValidaPatrimonio() {
  data::DataSet& q = *MainTable;
  const Variant objeto = q.FieldByName("CODIGO_OBJETO_CUSTO_BEM").Value();
  if (!objeto.IsNullOrEmpty() &&
      BuscaValorCampo(conn_, "KAPRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO",
                      "ATIVO = 1", objeto)
          .IsNullOrEmpty())
    Recusa("Objeto de Custo não está ativo! ");
  const Variant tipo = q.FieldByName("ID_TIPO_BAIXA_BEM").Value();
  if (operacao_controle_patrimonial == "T" && !tipo.IsNullOrEmpty() &&
      BuscaValorCampo(conn_, "KAPRO_FIS.TIPO_BAIXA_BEM", "ID_TIPO_BAIXA_BEM", "ID_TIPO_BAIXA_BEM",
                      "CLASSIFICACAO = 'T'", tipo)
          .IsNullOrEmpty())
    Recusa("É necessário informar um Tipo de Baixa de Transferência! ");
  const Variant codigo = q.FieldByName("CODIGO_BEM").Value();
  const Variant bem = codigo.IsNullOrEmpty() ? Variant()
                                             : BuscaValorCampo(conn_, "KAPRO_FIS.BEM", "ID_BEM",
                                                               "CODIGO_BEM", "", codigo);
  const bool outro = Numero(bem) != Numero(q.FieldByName("ID_BEM").OldValue());
  q.FieldByName("ID_BEM").SetValue(bem);
  if (!outro || bem.IsNullOrEmpty()) return;
  // Where the asset stands as the item takes it, for the cancellation to put it back.
  auto atual = conn_.Prepare(
      "SELECT CODIGO_OBJETO_CUSTO, ID_LOCAL, RESPONSAVEL, SITUACAO, OBSERVACAO_LOCAL "
      "FROM KAPRO_FIS.BEM WHERE ID_BEM = :BEM");
  atual->SetParam("BEM", bem);
  atual->Execute();
  if (!atual->Next()) return;
  const char* const anteriores[] = {"OBJETO_CUSTO_BEM_ANTERIOR", "ID_LOCAL_BEM_ANTERIOR",
                                    "RESPONSAVEL_BEM_ANTERIOR", "SITUACAO_ANTERIOR",
                                    "OBSERVACAO_LOCAL_BEM_ANTERIOR"};
  for (int c = 0; c < 5; ++c) q.FieldByName(anteriores[c]).SetValue(atual->Value(c));
}

// ---------------------------------------------------------------------------------------------
// ICMS family of the item

namespace {

// The region of the customer's state as the ICMS group stores it; Null when it has none.
Variant Destino(db::Connection& conn, data::DataSet& nota) {
  const std::string regiao = RegiaoUFCliente(conn, Numero(nota, "CODIGO_CLIENTE"));
  return regiao.empty() ? Variant() : Variant(std::stod(regiao));
}

// The recipient as an ICMS payer: the registration indicator (1 taxpayer, 2 exempt, 9 none),
// not a taxpayer, final consumer.
struct Destinatario {
  int Indicador = 9;
  bool NaoContribuinte = false, ConsumidorFinal = false;
};

Destinatario LeDestinatario(db::Connection& conn, data::DataSet& nota) {
  Destinatario d;
  auto st = conn.Prepare(
      "SELECT /*PRG# 4489*/ CASE WHEN NVL(C.NAO_CONTRIBUINTE_ICMS, 0) = 1 OR C.UF = 'EX' THEN 9 "
      "WHEN E.TIPO_ENTIDADE IN ('J', 'F') THEN CASE WHEN UPPER(NVL(TRIM(E.RG_INSCRICAO), "
      "'ISENTO')) IN ('ISENTO', '') THEN 2 ELSE 1 END ELSE 9 END INDICADOR, "
      "NVL(C.NAO_CONTRIBUINTE_ICMS, 0), NVL(C.CONSUMIDOR_FINAL, 0) FROM KAPRO_FIN.CLIENTE C "
      "LEFT JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE "
      "WHERE C.CODIGO_CLIENTE = :CLIENTE");
  st->SetParam("CLIENTE", Variant(Numero(nota, "CODIGO_CLIENTE")));
  st->Execute();
  if (st->Next()) {
    d.Indicador = static_cast<int>(Numero(st->Value(0)));
    d.NaoContribuinte = Numero(st->Value(1)) == 1;
    d.ConsumidorFinal = Numero(st->Value(2)) == 1;
  }
  st->Close();
  return d;
}

}  // namespace

Variant TF_Nota_Avulsa_Detalhe_Item::ValorGrupoIcms(const std::string& coluna) {
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  return conn_.SelectValue(
      "SELECT /*PRG# 4489*/ " + coluna +
          " FROM KAPRO_VEN.ITEM_GRUPO_ICMS I INNER JOIN KAPRO_VEN.PRODUTO P ON "
          "P.SEQUENCIAL_GRUPO_ICMS = I.SEQUENCIAL_GRUPO_ICMS WHERE P.CODIGO_PRODUTO = :PRODUTO "
          "AND I.DESTINO = :DESTINO AND I.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA",
      {Variant(Numero(*MainTable, "CODIGO_PRODUTO")), Destino(conn_, nota),
       Variant(Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO"))});
}

double TF_Nota_Avulsa_Detalhe_Item::BuscaNaturezaOperacaoGrupoICMS(bool PorProduto,
                                                                   double SequencialNotaSaida) {
  return Numero(conn_.SelectValue(
      std::string("SELECT /*PRG# 4489*/ NVL(MAX(IG.CODIGO_NATUREZA_OPERACAO), 0) FROM "
                  "KAPRO_VEN.ITEM_GRUPO_ICMS IG INNER JOIN KAPRO_MAT.NOTA_SAIDA NS ON "
                  "NS.SEQUENCIAL_NOTA_SAIDA = :NOTA INNER JOIN KAPRO_MAT.ESTADO E ON E.UF = NS.UF "
                  "WHERE IG.DESTINO = E.CODIGO_REGIAO_UF AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = "
                  "NS.SEQUENCIAL_CATEGORIA_PEDIDO") +
          (PorProduto ? " AND IG.SEQUENCIAL_GRUPO_ICMS = (SELECT P.SEQUENCIAL_GRUPO_ICMS FROM "
                        "KAPRO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :PRODUTO)"
                      : ""),
      PorProduto ? std::vector<Variant>{Variant(SequencialNotaSaida),
                                        Variant(Numero(*MainTable, "CODIGO_PRODUTO"))}
                 : std::vector<Variant>{Variant(SequencialNotaSaida)}));
}

void TF_Nota_Avulsa_Detalhe_Item::LigaCodigo(bool servico) {
  lblProduto->setText(QString::fromUtf8(servico ? "Serviço" : "Produto"));
  edtProduto->SetDataField(servico ? "CODIGO_MATERIAL" : "CODIGO_PRODUTO");
}

void TF_Nota_Avulsa_Detalhe_Item::RadiveDBRadioGroup1Click() {
  data::DataSet& q = *MainTable;
  const bool servico = RadiveDBRadioGroup1->ItemIndex() == 1;
  if (!Editando(q)) q.Edit();
  q.FieldByName("TIPO").SetAsString(servico ? "S" : "P");
  LigaCodigo(servico);
  for (const char* c : {"CODIGO_PRODUTO", "CODIGO_MATERIAL", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA",
                        "UNIDADE_MEDIDA", "CODIGO_SITUACAO_TRIBUTARIA", "CODIGO_NATUREZA_OPERACAO"})
    q.FieldByName(c).SetValue(Variant());
  for (const char* c : {"QUANTIDADE", "PESO", "VALOR_UNITARIO", "DESCONTO_PERCENTUAL"})
    q.FieldByName(c).SetAsFloat(0);
}

void TF_Nota_Avulsa_Detalhe_Item::b_produtoClick() {
  if (edtProduto->isVisible() && edtProduto->isEnabled()) edtProduto->setFocus();
  const bool servico = Texto(*MainTable, "TIPO") == "S";
  TF_PesquisaGlobal pesquisa(&conn_, this);
  pesquisa.Query.SQL.SetText(
      servico ? "SELECT /*PRG# 4489*/ M.CODIGO_MATERIAL \"Código\", M.DESCRICAO \"Descrição\" "
                "FROM KAPRO_MAT.MATERIAL M WHERE M.TIPO_MATERIAL = 'S' AND UPPER(M.DESCRICAO) "
                "LIKE :wordsearch ORDER BY 2"
              : "SELECT /*PRG# 4489*/ NVL(P.DESCRICAO_FATURAMENTO, P.NOME) \"Descrição\", "
                "P.CODIGO_PRODUTO \"Código\" FROM KAPRO_VEN.PRODUTO P WHERE "
                "UPPER(NVL(P.DESCRICAO_FATURAMENTO, P.NOME)) LIKE :wordsearch ORDER BY 1");
  pesquisa.ResultField = servico ? 1 : 2;
  pesquisa.WordSearch = true;
  const Variant v = pesquisa.Open();
  if (v.IsNull()) return;
  data::DataSet& q = *MainTable;
  if (!Editando(q)) q.Edit();
  q.FieldByName(servico ? "CODIGO_MATERIAL" : "CODIGO_PRODUTO").SetValue(v);
  edtProdutoExit();
}

bool TF_Nota_Avulsa_Detalhe_Item::ValidaProdutoServico() {
  data::DataSet& q = *MainTable;
  if (RetiraEspacos(Texto(q, "CODIGO_PRODUTO")).empty() &&
      RetiraEspacos(Texto(q, "CODIGO_MATERIAL")).empty())
    return false;
  const bool servico = Texto(q, "TIPO") == "S";
  auto st = conn_.Prepare(
      "SELECT /*4488*/ 1 ORDEM, P.SEQUENCIAL_PRODUTO, 1 HABILITA FROM KAPRO_VEN.PRODUTO P WHERE "
      "P.CODIGO_PRODUTO = :PRODUTO UNION ALL SELECT 2, 1, NVL(M.HABILITA_FATURAMENTO, 1) FROM "
      "KAPRO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :MATERIAL AND M.TIPO_MATERIAL = 'S' ORDER "
      "BY 1");
  st->SetParam("PRODUTO", q.FieldByName("CODIGO_PRODUTO").Value());
  st->SetParam("MATERIAL", q.FieldByName("CODIGO_MATERIAL").Value());
  st->Execute();
  const bool achou = st->Next();
  const Variant sequencial = achou ? st->Value(1) : Variant();
  const bool habilitado = achou && Numero(st->Value(2)) != 0;
  st->Close();
  auto recusa = [this](const char* mensagem) {
    ui::MessageDlg(mensagem, MsgDlgType::Error, {ModalResult::Ok});
    if (edtProduto->isVisible() && edtProduto->isEnabled()) edtProduto->setFocus();
    return false;
  };
  if (!achou)
    return recusa(servico ? "Código de serviço inexistente. Por favor informe um serviço válido!"
                          : "Código de produto inexistente. Por favor informe um produto válido!");
  if (!habilitado)
    return recusa(
        "Este produto / material não está habilitado para faturamento. Por favor verificar no "
        "cadastro correspondente!");
  // Only a changed key touches the record (leaving the code unchanged saves nothing).
  const Variant chave = servico ? Variant() : sequencial;
  if (Texto(q, "SEQUENCIAL_PRODUTO") != Texto(chave)) {
    if (!Editando(q)) q.Edit();
    q.FieldByName("SEQUENCIAL_PRODUTO").SetValue(chave);
  }
  return true;
}

void TF_Nota_Avulsa_Detalhe_Item::ServicoExit() {
  data::DataSet& q = *MainTable;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ M.DESCRICAO, U.CODIGO_UNIDADE_MEDIDA, U.DESCRICAO FROM "
      "KAPRO_MAT.MATERIAL M LEFT JOIN KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = "
      "M.UNIDADE WHERE M.CODIGO_MATERIAL = :MATERIAL");
  st->SetParam("MATERIAL", q.FieldByName("CODIGO_MATERIAL").Value());
  st->Execute();
  const bool achou = st->Next();
  const Variant nome = achou ? st->Value(0) : Variant(), unidade = achou ? st->Value(1) : Variant(),
                descricao = achou ? st->Value(2) : Variant();
  st->Close();
  q.FieldByName("DESCRICAO").SetValue(nome);
  if (unidade.IsNullOrEmpty()) {
    ui::MessageDlg(
        "ATENÇÃO: O serviço informado não possui unidade de medida cadastrado. Por favor "
        "verifique no cadastro de serviços!",
        MsgDlgType::Warning, {ModalResult::Ok});
    Abort();
  }
  q.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(unidade);
  q.FieldByName("UNIDADE_MEDIDA").SetValue(descricao);
  // The NCM only of a material kept in a warehouse.
  auto c = conn_.Prepare(
      "SELECT /*PRG# 4489*/ CF.CODIGO_NCM, M.ID_CLASSIFICACAO_FISCAL FROM KAPRO_MAT.MATERIAL M "
      "INNER JOIN KAPRO_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO "
      "LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
      "M.ID_CLASSIFICACAO_FISCAL WHERE M.CODIGO_MATERIAL = :MATERIAL");
  c->SetParam("MATERIAL", q.FieldByName("CODIGO_MATERIAL").Value());
  c->Execute();
  const bool classe = c->Next();
  q.FieldByName("CODIGO_NCM").SetValue(classe ? c->Value(0) : Variant());
  q.FieldByName("ID_CLASSIFICACAO_FISCAL").SetValue(classe ? c->Value(1) : Variant());
  c->Close();
}

void TF_Nota_Avulsa_Detalhe_Item::DadosDoProduto(bool inserindo) {
  data::DataSet& q = *MainTable;
  const Variant produto = q.FieldByName("CODIGO_PRODUTO").Value();
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ CF.CODIGO_NCM, P.ID_CLASSIFICACAO_FISCAL, P.CODIGO_MATERIAL, "
      "M.CODIGO_ALMOXARIFADO, A.NOME FROM KAPRO_VEN.PRODUTO P INNER JOIN KAPRO_MAT.MATERIAL M ON "
      "M.CODIGO_MATERIAL = P.CODIGO_MATERIAL INNER JOIN KAPRO_MAT.V_ALMOXARIFADO A ON "
      "A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF "
      "ON CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL WHERE P.CODIGO_PRODUTO = "
      ":PRODUTO");
  st->SetParam("PRODUTO", produto);
  st->Execute();
  if (st->Next()) {
    q.FieldByName("CODIGO_NCM").SetValue(st->Value(0));
    q.FieldByName("ID_CLASSIFICACAO_FISCAL").SetValue(st->Value(1));
    q.FieldByName("CODIGO_MATERIAL").SetValue(st->Value(2));
    q.FieldByName("CODIGO_ALMOXARIFADO").SetValue(st->Value(3));
    q.FieldByName("DESCRICAO_ALMOXARIFADO").SetValue(st->Value(4));
  } else {
    q.FieldByName("CODIGO_NCM").SetValue(Variant());
    q.FieldByName("ID_CLASSIFICACAO_FISCAL").SetValue(Variant());
  }
  st->Close();
  if (Texto(LeConfiguracao(conn_, "CALCULO_FATURAMENTO")) != "METODO_C") {
    const double natureza =
        BuscaNaturezaOperacaoGrupoICMS(true, Numero(q, "SEQUENCIAL_NOTA_SAIDA"));
    auto p = conn_.Prepare(
        "SELECT /*PRG# 4489*/ P.NATUREZA, NVL(P.TRIBUTA_IPI, 0), NVL(CF.ALIQUOTA_IPI, 0) FROM "
        "KAPRO_VEN.PRODUTO P LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON "
        "CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL WHERE P.CODIGO_PRODUTO = "
        ":PRODUTO");
    p->SetParam("PRODUTO", produto);
    p->Execute();
    if (p->Next()) {
      q.FieldByName("TIPO").SetAsString(Texto(p->Value(0)) == "S" ? "S" : "P");
      if (Numero(p->Value(1)) == 1) q.FieldByName("IPI").SetAsFloat(Numero(p->Value(2)));
    }
    p->Close();
    if (inserindo) {
      if (natureza != 0)
        q.FieldByName("CODIGO_NATUREZA_OPERACAO").SetAsFloat(natureza);
      else if (Numero(q, "CODIGO_NATUREZA_OPERACAO") == 0)
        q.FieldByName("CODIGO_NATUREZA_OPERACAO")
            .SetAsFloat(BuscaNaturezaOperacaoGrupoICMS(false, Numero(q, "SEQUENCIAL_NOTA_SAIDA")));
      ConfiguraAbaDifal();
    }
  }
  // The guideline value: the product's positive price in the configured guideline table.
  const Variant pauta = conn_.SelectValue(
      "SELECT /*PRG# 4489*/ MAX(IP.PRECO_TABELA) FROM KAPRO_VEN.ITEM_PRECO IP INNER JOIN "
      "KAPRO.CONFIG_KAPRO C ON C.TABELA_PAUTA = IP.SEQUENCIAL_TABELA_PRECO WHERE "
      "IP.SEQUENCIAL_PRODUTO = :PRODUTO AND IP.PRECO_TABELA > 0",
      {produto});
  q.FieldByName("VALOR_UNITARIO_PAUTA").SetAsFloat(Numero(pauta));
}

namespace {

const char* const kSemMaterial = "É Necessário Informar o Produtos!";

// The warehouses of the company that hold a stock row of the material, with the columns
// "Código" and "Descrição" (all numbers, formatted into the text).
std::string SqlAlmoxarifadosMaterial(double empresa, double material) {
  return "SELECT /*PRG# 4489*/ A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Descrição\" FROM "
         "KAPRO_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = " +
         FormatFloat("0", empresa) +
         " AND EXISTS (SELECT 1 FROM KAPRO_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = "
         "A.CODIGO_ALMOXARIFADO AND E.CODIGO_MATERIAL = " +
         FormatFloat("0", material) + ") ORDER BY 2";
}

}  // namespace

void TF_Nota_Avulsa_Detalhe_Item::btnAlmoxarifadoEstoqueClick() {
  data::DataSet& q = *MainTable;
  if (Texto(q, "CODIGO_MATERIAL").empty()) {
    ui::MessageDlg(kSemMaterial, MsgDlgType::Warning, {ModalResult::Ok});
    if (edtProduto->isVisible() && edtProduto->isEnabled()) edtProduto->setFocus();
    Abort();
  }
  TF_PesquisaGlobal5 pesquisa(&conn_, this);
  PesquisaArgs a;
  a.SQL = SqlAlmoxarifadosMaterial(nota_.Lista().EmpresaLista(), Numero(q, "CODIGO_MATERIAL"));
  a.ResultField = 1;
  a.DefaultField = 2;
  a.DefaultOperator = 1;
  const Variant v = pesquisa.Open(a);
  if (v.IsNullOrEmpty()) return;
  if (!Editando(q)) q.Edit();
  q.FieldByName("CODIGO_ALMOXARIFADO").SetValue(v);
  if (edtAlmoxarifado->isVisible() && edtAlmoxarifado->isEnabled()) edtAlmoxarifado->setFocus();
  edtAlmoxarifadoExit();
}

void TF_Nota_Avulsa_Detalhe_Item::edtAlmoxarifadoExit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  edtAlmoxarifado->UpdateRecord();
  if (Numero(q, "CODIGO_ALMOXARIFADO") == 0) {
    q.FieldByName("DESCRICAO_ALMOXARIFADO").SetValue(Variant());
    return;
  }
  if (Texto(q, "CODIGO_MATERIAL").empty()) {
    ui::MessageDlg(kSemMaterial, MsgDlgType::Warning, {ModalResult::Ok});
    if (edtProduto->isVisible() && edtProduto->isEnabled()) edtProduto->setFocus();
    Abort();
  }
  const Variant nome = conn_.SelectValue(
      "SELECT /*PRG# 4489*/ A.NOME FROM KAPRO_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = "
      ":EMPRESA AND A.CODIGO_ALMOXARIFADO = :ALMOXARIFADO AND EXISTS (SELECT 1 FROM "
      "KAPRO_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND "
      "E.CODIGO_MATERIAL = :MATERIAL)",
      {Variant(nota_.Lista().EmpresaLista()), Variant(Numero(q, "CODIGO_ALMOXARIFADO")),
       Variant(Numero(q, "CODIGO_MATERIAL"))});
  if (nome.IsNullOrEmpty()) {
    ui::MessageBox(
        "Almoxarifado não localizado ou inativo!\rVerifique se o código foi digitado "
        "corretamente.",
        " Atenção ", ui::MsgIcon::Warning);
    if (edtAlmoxarifado->isVisible() && edtAlmoxarifado->isEnabled()) edtAlmoxarifado->setFocus();
    q.FieldByName("DESCRICAO_ALMOXARIFADO").SetValue(Variant());
    q.FieldByName("CODIGO_ALMOXARIFADO").SetValue(Variant());
    return;
  }
  q.FieldByName("DESCRICAO_ALMOXARIFADO").SetValue(nome);
}

void TF_Nota_Avulsa_Detalhe_Item::edtProdutoExit() {
  data::DataSet& q = *MainTable;
  edtProduto->UpdateRecord();
  if (!ValidaProdutoServico()) Abort();
  if (Texto(q, "TIPO") == "S") {
    ServicoExit();
    MonofasicoDoProduto();
    return;
  }
  const std::string produto = Texto(q, "CODIGO_PRODUTO");
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  V_SomaIpiBaseCalculoIcms = static_cast<int>(SomaIPIBaseCalculoICMS(
      conn_, produto, Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO"), Numero(nota, "CODIGO_CLIENTE")));
  if (produto == old_produto) {
    MonofasicoDoProduto();
    return;
  }
  auto p = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(P.DESCRICAO_FATURAMENTO, P.NOME), P.CODIGO_UNIDADE_MEDIDA, "
      "P.SEQUENCIAL_GRUPO_ICMS, U.DESCRICAO, CF.CODIGO_SITUACAO_IPI, NVL(P.INDICE_MISTURA, 0), "
      "P.CODIGO_PRODUTO_ANP FROM "
      "KAPRO_VEN.PRODUTO P INNER JOIN KAPRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = "
      "P.CODIGO_UNIDADE_MEDIDA LEFT JOIN KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON "
      "CF.ID_CLASSIFICACAO_FISCAL = P.ID_CLASSIFICACAO_FISCAL WHERE P.CODIGO_PRODUTO = :PRODUTO");
  p->SetParam("PRODUTO", Variant(Numero(q, "CODIGO_PRODUTO")));
  p->Execute();
  if (!p->Next()) {
    p->Close();
    ui::MessageDlg(
        "ATENÇÃO: O produto informado não possui unidade de medida cadastrado. Por favor "
        "verifique no cadastro de produtos!",
        MsgDlgType::Warning, {ModalResult::Ok});
    Abort();
  }
  const Variant descricao = p->Value(0), unidade = p->Value(1), grupo = p->Value(2),
                nomeUnidade = p->Value(3), situacaoIpi = p->Value(4), indiceMistura = p->Value(5),
                produtoAnp = p->Value(6);
  p->Close();
  q.FieldByName("DESCRICAO").SetValue(descricao);
  q.FieldByName("PERCENTUAL_INDICE_MISTURA").SetValue(indiceMistura);
  q.FieldByName("CODIGO_PRODUTO_ANP").SetValue(produtoAnp);
  q.FieldByName("CODIGO_UNIDADE_MEDIDA").SetValue(unidade);
  q.FieldByName("UNIDADE_MEDIDA").SetValue(nomeUnidade);
  // The treatment of the group of the product of the same material sold by the unit (the
  // product's own when it has no material), for the customer's region and the category.
  const Variant destino = Destino(conn_, nota);
  auto t = conn_.Prepare(
      "SELECT /*PRG# 4489*/ I.CODIGO_SITUACAO_TRIBUTARIA, I.CST_SIMPLES_NACIONAL, "
      "I.CST_CONSUMIDOR_FINAL, I.ALIQUOTA, I.ALIQUOTA_SIMPLES_NACIONAL, "
      "I.ALIQUOTA_CONSUMIDOR_FINAL, I.REDUCAO, I.REDUCAO_SIMPLES_NACIONAL, "
      "I.REDUCAO_CONSUMIDOR_FINAL, I.ICMS_DIFERIDO, I.ICMS_DIFERIDO_SIMPLES_NACIONAL, "
      "I.ICMS_DIFERIDO_CONSUMIDOR_FINAL, NVL(I.POSSUI_EXCEC_SIMPLES_NACIONAL, 0), "
      "NVL(I.ADREMICMSRETEN, 0), (SELECT MAX(B.ALIQUOTA_BENEFICIO_FISCAL) FROM "
      "KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL B WHERE B.SEQUENCIAL_ITEM_GRUPO_ICMS = "
      "I.SEQUENCIAL_ITEM_GRUPO_ICMS AND B.TIPO_BENEFICIO = 'ID'), I.ALIQUOTA_INTERNA_DEST_DIFAL, "
      "I.ALIQ_INT_REDUCAO_DEST_DIFAL, CASE WHEN I.TIPO_FUNDO_POBREZA_DIFAL = 'G' THEN "
      "I.ALIQUOTA_FUNDO_POBREZA_DIFAL ELSE (SELECT MAX(F.PERCENTUAL_FUNDO_POBREZA) FROM "
      "KAPRO_VEN.ALIQUOTA_FUNDO_POBREZA F WHERE F.UF = :UF AND F.ID_CLASSIFICACAO_FISCAL = "
      "P.ID_CLASSIFICACAO_FISCAL) END, I.REDUCAO_SUBSTITUICAO, I.ICMS_INTERNO, I.IVA_INCISO, "
      "(SELECT MAX(B.ALIQUOTA_DESONERACAO) FROM KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL B WHERE "
      "B.SEQUENCIAL_ITEM_GRUPO_ICMS = I.SEQUENCIAL_ITEM_GRUPO_ICMS AND B.TIPO_BENEFICIO = 'ID'), "
      "CP.TIPO_BENEFICIO, CP.ALIQUOTA_CREDITO_PRESUMIDO, CP.ALIQUOTA_CUSTO_ICMS, "
      "CP.ALIQUOTA_RETENCAO, NVL(CP.GERAR_TITULO_PAGAR_RETENCAO, 0), CP.UF, CP.CODIGO_AJUSTE, "
      "CP.CODIGO_AJUSTE_APURACAO, CP.ID_HISTORICO_ICMS, CP.OBSERVACAO, NVL(I.ADREMICMSRET, 0), "
      "NVL(I.MOTREDADREM, 9), NVL(I.ALIQUOTA_DESTINO, 0) "
      "FROM KAPRO_VEN.ITEM_GRUPO_ICMS I "
      "INNER JOIN KAPRO_VEN.PRODUTO PGR ON PGR.SEQUENCIAL_GRUPO_ICMS = I.SEQUENCIAL_GRUPO_ICMS "
      "INNER JOIN KAPRO_VEN.PRODUTO P ON ((P.CODIGO_MATERIAL IS NULL AND PGR.CODIGO_PRODUTO = "
      "P.CODIGO_PRODUTO) OR (PGR.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND PGR.QUANTIDADE_CAIXA = "
      "1)) LEFT JOIN KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL CP ON CP.SEQUENCIAL_ITEM_GRUPO_ICMS = "
      "I.SEQUENCIAL_ITEM_GRUPO_ICMS AND CP.TIPO_BENEFICIO = 'CP' AND CP.CODIGO_EMPRESA = :EMPRESA "
      "WHERE P.CODIGO_PRODUTO = :PRODUTO AND I.DESTINO = :DESTINO AND "
      "I.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA ORDER BY I.SEQUENCIAL_ITEM_GRUPO_ICMS");
  t->SetParam("UF", Variant(nota_.UfNota()));
  t->SetParam("EMPRESA", Variant(Numero(nota, "CODIGO_EMPRESA")));
  t->SetParam("PRODUTO", Variant(Numero(q, "CODIGO_PRODUTO")));
  t->SetParam("DESTINO", destino);
  t->SetParam("CATEGORIA", Variant(Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO")));
  t->Execute();
  if (!t->Next()) {
    t->Close();
    ui::MessageDlg("Verifique o Grupo de ICMS: " + Texto(grupo) +
                       ". Não localizado Item para o Destino: " + Texto(destino) +
                       " e Categoria: " + Texto(nota, "SEQUENCIAL_CATEGORIA_PEDIDO"),
                   MsgDlgType::Warning, {ModalResult::Ok});
    Abort();
  }
  auto numero = [&](int c) {
    return t->IsNull(c) ? std::optional<double>() : std::optional<double>(t->AsFloat(c));
  };
  auto texto = [&](int c) { return t->IsNull(c) ? std::string() : RetiraEspacos(t->AsString(c)); };
  TratamentoGrupoIcms g;
  g.Cst = texto(0);
  g.CstSimplesNacional = texto(1);
  g.CstConsumidorFinal = texto(2);
  g.Aliquota = numero(3);
  g.AliquotaSimplesNacional = numero(4);
  g.AliquotaConsumidorFinal = numero(5);
  g.Reducao = numero(6);
  g.ReducaoSimplesNacional = numero(7);
  g.ReducaoConsumidorFinal = numero(8);
  g.Diferido = numero(9);
  g.DiferidoSimplesNacional = numero(10);
  g.DiferidoConsumidorFinal = numero(11);
  g.ExcecaoSimplesNacional = t->AsFloat(12) == 1;
  g.AdRemIcmsReten = t->AsFloat(13);
  g.AliquotaBeneficioFiscal = numero(14).value_or(0);
  // The DIFAL, ST, relief and crédito-presumido rules of the treatment.
  const Variant internaDestino = t->Value(15), reducaoDestino = t->Value(16),
                reducaoSt = t->Value(18), icmsInterno = t->Value(19);
  const double fundoPobreza = numero(17).value_or(0), desoneracao = numero(21).value_or(0);
  const std::string ivaInciso = texto(20);
  const bool creditoPresumido = texto(22) == "CP";
  const Variant aliquotaCredito = t->Value(23), custoIcms = t->Value(24), retencao = t->Value(25),
                historico = t->Value(30);
  const bool tituloRetencao = t->AsFloat(26) == 1;
  const CreditoPresumido contabil{texto(27), texto(28), texto(29), texto(30), texto(31)};
  const double adRemRetido = t->AsFloat(32), motivoAdRem = t->AsFloat(33),
               aliquotaDestino = t->AsFloat(34);
  t->Close();
  old_produto = produto;
  const bool inserindo = q.State() == data::DataSetState::Insert;
  if (inserindo) {
    g.ConsumidorFinal = LeDestinatario(conn_, nota).ConsumidorFinal;
    g.SimplesNacional =
        Numero(conn_.SelectValue(
            "SELECT /*PRG# 4489*/ NVL(E.SIMPLES_NACIONAL, 0) FROM KAPRO_FIN.CLIENTE C INNER JOIN "
            "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = :C",
            {Variant(Numero(nota, "CODIGO_CLIENTE"))})) == 1;
    const IcmsGrupoItem r = IcmsDoGrupo(g);
    q.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(r.CODIGO_SITUACAO_TRIBUTARIA);
    q.FieldByName("ICMS").SetAsFloat(r.ICMS);
    q.FieldByName("REDUCAO_BASE_ICMS").SetAsFloat(r.REDUCAO_BASE_ICMS);
    q.FieldByName("ICMS_DIFERIDO").SetAsFloat(r.ICMS_DIFERIDO);
    q.FieldByName("ADREMICMSRETEN").SetAsFloat(r.ADREMICMSRETEN);
    // The group's monophasic rules; the values are computed again from the quantity.
    q.FieldByName("ADREMICMSRET").SetAsFloat(adRemRetido);
    for (const char* campo : {"QBCMONORETEN", "VICMSMONORETEN", "QBCMONORET", "VICMSMONORET"})
      q.FieldByName(campo).SetAsFloat(0);
    q.FieldByName("MOTREDADREM").SetAsFloat(motivoAdRem);
    if (r.CODIGO_SITUACAO_TRIBUTARIA == "015")
      q.FieldByName("PERCENTUAL_DESTINO").SetAsFloat(aliquotaDestino);
    const Variant nome = conn_.SelectValue(
        "SELECT /*PRG# 4489*/ DESCRICAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
        "CODIGO_SITUACAO_TRIBUTARIA = :CST",
        {Variant(r.CODIGO_SITUACAO_TRIBUTARIA)});
    q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(nome);
    DBText14->setText(QString::fromStdString(Texto(nome)));
    situacaoTributariaICMSAnterior = r.CODIGO_SITUACAO_TRIBUTARIA;
    // The IPI situation of the product's fiscal class.
    q.FieldByName("SITUACAO_TRIBUTARIA_IPI").SetValue(situacaoIpi);
    const Variant nomeIpi = conn_.SelectValue(
        "SELECT /*PRG# 4489*/ DESCRICAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE "
        "CODIGO_SITUACAO_IPI = :CST AND OPERACAO = 'S'",
        {situacaoIpi});
    q.FieldByName("DESCRICAO_SITUACAO_IPI").SetValue(nomeIpi);
    lblSituacaoIpi->setText(QString::fromStdString(Texto(nomeIpi)));
    q.FieldByName("IVA_INCISO").SetAsString(ivaInciso);
    q.FieldByName("ALIQUOTA_DESONERACAO").SetAsFloat(desoneracao);
    q.FieldByName("ALIQ_ICMS_INTERNA_UF_DESTINO").SetValue(internaDestino);
    q.FieldByName("ALIQ_INT_REDUCAO_DEST_DIFAL").SetValue(reducaoDestino);
    q.FieldByName("PERCENTUAL_COMBATE_POBREZA").SetAsFloat(fundoPobreza);
    q.FieldByName("REDUCAO_BASE_ICMS_ST").SetValue(reducaoSt);
    q.FieldByName("ALIQUOTA_ICMS_ST").SetValue(icmsInterno);
    q.FieldByName("ALIQUOTA_CREDITO_PRESUMIDO").SetValue(aliquotaCredito);
    q.FieldByName("ALIQUOTA_CREDITO_PRESUMIDO_MT").SetValue(custoIcms);
    if (tituloRetencao) q.FieldByName("ALIQUOTA_RETENCAO").SetValue(retencao);
    q.FieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").SetAsString(contabil.CodigoAjuste);
    q.FieldByName("ID_HISTORICO_CRED_PRESUMIDO").SetValue(historico);
    q.FieldByName("COD_AJUSTE_PRESUMIDO_APURACAO").SetAsString(contabil.CodigoAjusteApuracao);
    if (creditoPresumido) {
      const std::string falta = FaltaCreditoPresumido(contabil);
      if (!falta.empty()) {
        ui::MessageDlg(falta, MsgDlgType::Warning, {ModalResult::Ok});
        Abort();
      }
    }
    if (!internaDestino.IsNullOrEmpty() && Numero(internaDestino) > 0)
      q.FieldByName("PERCENTUAL_ICMS_INTER_PART").SetAsFloat(100);
    // The relief benefit's switches, its resolution-33 flag stored on the item; a product
    // without the benefit keeps none of the last product's.
    V_PossuiResolucaoSefaz_33 = 0;
    V_AliquotaBeneficioFiscal = V_ReducaoBeneficioFiscal = 0;
    V_CodigoAjusteIcmsDesonerado.clear();
    CarregaBeneficioIcmsDesonerado();
    q.FieldByName("POSSUI_RESOLUCAO_ICMS_SEFAZ").SetAsFloat(V_PossuiResolucaoSefaz_33);
    vicmsDiferidoGrupoICMS = r.DiferidoGrupo;
    V_aliquota_ICMS = r.AliquotaGrupo;
    RotulosIcms();
  }
  DadosDoProduto(inserindo);
  parametros_pis_cofins_metodo_b();
  CopiaImpostosNotaReferenciada(produto);
  MonofasicoDoProduto();
}

void TF_Nota_Avulsa_Detalhe_Item::parametros_pis_cofins_metodo_b() {
  if (Texto(LeConfiguracao(conn_, "METODO_PIS_COFINS")) != "METODO_B" || v_nota_complementar == 1)
    return;
  data::DataSet& q = *MainTable;
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  const Variant classificacao = q.FieldByName("ID_CLASSIFICACAO_FISCAL").Value();
  std::optional<RegraPisCofins> regra;
  if (!classificacao.IsNullOrEmpty())
    regra = RegraPisCofinsMetodoB(conn_, Numero(nota, "CODIGO_CLIENTE"),
                                  Numero(q, "CODIGO_NATUREZA_OPERACAO"), classificacao.AsFloat());
  if (regra && !regra->Situacao.empty()) {
    q.FieldByName("SITUACAO_TRIBUTARIA_PIS").SetAsString(regra->Situacao);
    q.FieldByName("SITUACAO_TRIBUTARIA_COFINS").SetAsString(regra->Situacao);
    q.FieldByName("ALIQUOTA_PERCENTUAL_PIS").SetAsFloat(regra->AliquotaPis);
    q.FieldByName("ALIQUOTA_PERCENTUAL_COFINS").SetAsFloat(regra->AliquotaCofins);
    q.FieldByName("ID_NATUREZA_RECEITA_PIS_COFINS").SetValue(regra->NaturezaReceita);
    q.FieldByName("ID_OBSERVACAO_PIS_COFINS").SetValue(regra->Observacao);
    DBEdit29Exit();
    DBEdit40Exit();
    return;
  }
  auto limpa = [&q] {
    for (const char* c :
         {"SITUACAO_TRIBUTARIA_PIS", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
          "DESCRICAO_SITUACAO_PIS", "ID_NATUREZA_RECEITA_PIS_COFINS", "SITUACAO_TRIBUTARIA_COFINS"})
      q.FieldByName(c).SetValue(Variant());
  };
  if (Texto(q, "TIPO") == "P" && classificacao.IsNullOrEmpty()) {
    ui::MessageDlg(
        "Classificação Fiscal não informada para o produto selecionado, deve ser informada no "
        "Cadastro do produto! Verifique também se o almoxarifado padrão está preenchido!",
        MsgDlgType::Information, {ModalResult::Ok});
    old_produto = "0";
    limpa();
    Abort();
  }
  if (!regra) return;
  const AvisoRegraPisCofins aviso =
      RegraSemSituacao(*regra, Texto(classificacao), Texto(nota, "CODIGO_CLIENTE"),
                       Texto(q, "CODIGO_NATUREZA_OPERACAO"));
  ui::MessageDlg(aviso.Mensagem, aviso.Advertencia ? MsgDlgType::Warning : MsgDlgType::Information,
                 {ModalResult::Ok});
  limpa();
  old_produto = old_cfop = "0";
  Abort();
}

void TF_Nota_Avulsa_Detalhe_Item::CopiaImpostosNotaReferenciada(const std::string& CodigoProduto) {
  data::DataSet& q = *MainTable;
  // The e-invoice's columns and the item's they go to, after the CFOP.
  static const std::pair<const char*, const char*> kColunas[] = {
      {"CST_ICMS", "CODIGO_SITUACAO_TRIBUTARIA"},
      {"ALIQUOTA_ICMS", "ICMS"},
      {"ALIQUOTA_REDUCAO", "REDUCAO_BASE_ICMS"},
      {"MODALIDADE_ICMS", "MODALIDADE_ICMS"},
      {"ICMS_DIFERIDO", "ICMS_DIFERIDO"},
      {"MODALIDADE_ICMS_ST", "MODALIDADE_ICMS_ST"},
      {"ALIQUOTA_ICMS_ST", "ALIQUOTA_ICMS_ST"},
      {"ALIQUOTA_REDUCAO_ST", "REDUCAO_BASE_ICMS_ST"},
      {"CST_IPI", "SITUACAO_TRIBUTARIA_IPI"},
      {"ALIQUOTA_IPI", "IPI"},
      {"CST_PIS", "SITUACAO_TRIBUTARIA_PIS"},
      {"CST_COFINS", "SITUACAO_TRIBUTARIA_COFINS"},
      {"ALIQUOTA_PIS", "ALIQUOTA_PERCENTUAL_PIS"},
      {"ALIQUOTA_COFINS", "ALIQUOTA_PERCENTUAL_COFINS"},
      {"IVA_INCISO", "IVA_INCISO"},
      {"ALIQ_ICMS_INTERNA_UF_DESTINO", "ALIQ_ICMS_INTERNA_UF_DESTINO"},
      {"PERCENTUAL_ICMS_INTER_PART", "PERCENTUAL_ICMS_INTER_PART"},
      {"ALIQ_INT_REDUCAO_DEST_DIFAL", "ALIQ_INT_REDUCAO_DEST_DIFAL"},
      {"ALIQUOTA_ICMS_INTER", "ALIQUOTA_ICMS_INTER"},
      {"PERCENTUAL_COMBATE_POBREZA", "PERCENTUAL_COMBATE_POBREZA"}};
  const Variant referenciada =
      nota_.Lista().Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL_REFERENCIA").Value();
  if (referenciada.IsNullOrEmpty()) return;
  std::string colunas = "CFOP";
  for (const auto& [origem, destino] : kColunas) colunas += std::string(", ") + origem;
  auto p = conn_.Prepare("SELECT /*PRG# 4489*/ " + colunas +
                         " FROM KAPRO_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :ID ORDER BY CASE WHEN "
                         "CODIGO_PRODUTO = :PRODUTO THEN 0 ELSE 1 END, NUMERO_ITEM");
  p->SetParam("ID", referenciada);
  p->SetParam("PRODUTO", Variant(CodigoProduto));
  p->Execute();
  if (!p->Next()) {
    p->Close();
    return;
  }
  const Variant cfop = p->Value(0);
  std::vector<Variant> valores;
  for (size_t i = 0; i < std::size(kColunas); ++i)
    valores.push_back(p->Value(static_cast<int>(i) + 1));
  p->Close();
  if (q.State() == data::DataSetState::Insert) {
    q.FieldByName("CODIGO_NATUREZA_OPERACAO")
        .SetValue(cfop.IsNullOrEmpty() ? Variant() : Variant(cfop.AsFloat()));
    DBEdit15Exit();
    for (size_t i = 0; i < std::size(kColunas); ++i)
      q.FieldByName(kColunas[i].second).SetValue(valores[i]);
  }
  if (PaginaVisivel(PageControl1->findChild<QWidget*>("tsICMS"))) {
    DBEdit15Exit();
    DBEdit25Exit();
    DBEdit18Exit();
    DBEdit43Exit();
  } else if (PaginaVisivel(TabSheetComplemento)) {
    DBEdit25Exit();
    DBEdit48Exit();
    DBEdit29Exit();
    DBEdit40Exit();
    edtRubroExit();
  }
}

void TF_Nota_Avulsa_Detalhe_Item::ConfiguraCamposDesoneracao() {
  V_exige_beneficio_fiscal_icms = static_cast<int>(Numero(
      conn_.SelectValue("SELECT /*PRG# 4489*/ NVL(P.EXIGE_BENEFICIO_FISCAL_ICMS, 0) FROM "
                        "KAPRO_FIS.EMPRESA P WHERE P.CODIGO_EMPRESA = :EMPRESA",
                        {nota_.Lista().Q_Nota_Saida.FieldByName("CODIGO_EMPRESA").Value()})));
  pnlDesoneracao->setVisible(V_exige_beneficio_fiscal_icms == 1);
  for (const char* nome : {"lblAliquotaDesoneracao", "lblValorDesoneracao"})
    if (QWidget* rotulo = tsICMSComplemento->findChild<QWidget*>(nome))
      rotulo->setVisible(V_exige_beneficio_fiscal_icms == 1);
  for (ui::DBEdit* e : {edtAliquotaDesoneracao, edtValorDesoneracao})
    e->setVisible(V_exige_beneficio_fiscal_icms == 1);
}

void TF_Nota_Avulsa_Detalhe_Item::CarregaBeneficioIcmsDesonerado() {
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(B.POSSUI_RESOLUCAO_SEFAZ_33, 0), B.ALIQUOTA_BENEFICIO_FISCAL, "
      "B.REDUCAO_BENEFICIO_FISCAL, CASE WHEN NVL(B.POSSUI_RESOLUCAO_SEFAZ_33, 0) <> 0 THEN "
      "B.CODIGO_AJUSTE END FROM KAPRO_VEN.ITEM_GRUPO_ICMS I INNER JOIN "
      "KAPRO_VEN.GRUPO_ICMS_BENEFICIO_FISCAL B ON B.SEQUENCIAL_ITEM_GRUPO_ICMS = "
      "I.SEQUENCIAL_ITEM_GRUPO_ICMS AND B.TIPO_BENEFICIO = 'ID' INNER JOIN KAPRO_VEN.PRODUTO P "
      "ON P.SEQUENCIAL_GRUPO_ICMS = I.SEQUENCIAL_GRUPO_ICMS WHERE P.CODIGO_PRODUTO = :PRODUTO "
      "AND I.DESTINO = :DESTINO AND I.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA");
  st->SetParam("PRODUTO", Variant(Numero(*MainTable, "CODIGO_PRODUTO")));
  st->SetParam("DESTINO", Destino(conn_, nota));
  st->SetParam("CATEGORIA", Variant(Numero(nota, "SEQUENCIAL_CATEGORIA_PEDIDO")));
  st->Execute();
  if (st->Next()) {
    V_PossuiResolucaoSefaz_33 = static_cast<int>(Numero(st->Value(0)));
    V_AliquotaBeneficioFiscal = Numero(st->Value(1));
    V_ReducaoBeneficioFiscal = Numero(st->Value(2));
    V_CodigoAjusteIcmsDesonerado = Texto(st->Value(3));
  }
  st->Close();
}

void TF_Nota_Avulsa_Detalhe_Item::VerificaSituacaoIcms() {
  data::DataSet& q = *MainTable;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ DESCRICAO, NVL(DIFERIMENTO, 0), NVL(CODIGO_TIPO_TRIBUTACAO, 0), "
      "NVL(CODIGO_TIPO_REDUCAO, 0), NVL(SUBSTITUICAO_TRIBUTARIA, 0) FROM "
      "KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
      "CODIGO_SITUACAO_TRIBUTARIA = :CST");
  V_CodigoSituacaoTributaria = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  st->SetParam("CST", Variant(V_CodigoSituacaoTributaria));
  st->Execute();
  Variant descricao;
  V_Diferimento = V_CodigoTipoTributacao = V_CodigoTipoReducao = 0;
  bool substituicao = false;
  if (st->Next()) {
    descricao = st->Value(0);
    V_Diferimento = static_cast<int>(Numero(st->Value(1)));
    V_CodigoTipoTributacao = static_cast<int>(Numero(st->Value(2)));
    V_CodigoTipoReducao = static_cast<int>(Numero(st->Value(3)));
    substituicao = Numero(st->Value(4)) == 1;
  }
  st->Close();
  const bool tributado = V_CodigoTipoTributacao == 1;
  DBEdit10->setEnabled(tributado && V_CodigoTipoReducao != 0);
  DBEdit6->setEnabled(tributado);
  DBEdit4icmsdiferido->setEnabled(V_Diferimento == 1);
  for (QWidget* e :
       std::initializer_list<QWidget*>{edtBaseC, edtAliquotaP, edtAliquotaR, edtValor, cxFormato,
                                       edtBaseCS, edtAliquotaRS, edtAliquotaS, edtValorS})
    e->setEnabled(substituicao);
  // The retained-ST formats, read again for a situation with substitution.
  if (substituicao) Q_ICMSST.Close();
  if (!Q_ICMSST.Active()) Q_ICMSST.Open();
  if (!Editando(q)) return;
  ItemNotaAvulsa item = LeItem(q);
  AplicaSubstituicao(item, substituicao, tributado);
  for (const auto& [campo, valor] :
       {std::pair<const char*, double>{"BASE_CALCULO_ICMS_ST", item.BASE_CALCULO_ICMS_ST},
        {"ALIQUOTA_ICMS_ST", item.ALIQUOTA_ICMS_ST},
        {"REDUCAO_BASE_ICMS_ST", item.REDUCAO_BASE_ICMS_ST},
        {"VALOR_ICMS_ST", item.VALOR_ICMS_ST},
        {"BASE_CALCULO_ICMS_ST_RETIDO", item.BASE_CALCULO_ICMS_ST_RETIDO},
        {"ALIQUOTA_RED_ICMS_ST_RETIDO", item.ALIQUOTA_RED_ICMS_ST_RETIDO},
        {"ALIQUOTA_ICMS_ST_RETIDO", item.ALIQUOTA_ICMS_ST_RETIDO},
        {"VALOR_ICMS_ST_RETIDO", item.VALOR_ICMS_ST_RETIDO}})
    q.FieldByName(campo).SetAsFloat(valor);
  q.FieldByName("DESCRICAO_SITUACAO_TRIBUTARIA").SetValue(descricao);
  DBText14->setText(QString::fromStdString(Texto(descricao)));
  lblSituacaoIcms2->setText(DBText14->text());
  // An item of an ICMS transfer keeps its rate, value and reduction under any situation.
  const bool transferencia = NFE_transferencia_icms == 1 && Numero(q, "ICMS") > 0;
  if (tributado ? V_CodigoTipoReducao == 0 : !transferencia) {
    q.FieldByName("REDUCAO_BASE_ICMS").SetAsFloat(0);
    old_reducao_base_icms = 0;
    old_aliquota_desoneracao = 0;
  }
  if (!tributado) {
    q.FieldByName("BASE_ICMS_MANUAL").SetAsFloat(0);
    if (!transferencia)
      for (const char* c : {"ICMS", "VALOR_ICMS_NFE", "ALIQUOTA_ICMS_NFE"})
        q.FieldByName(c).SetAsFloat(0);
  }
}

void TF_Nota_Avulsa_Detalhe_Item::verifica_situacao() {
  VerificaSituacaoIcms();
  data::DataSet& q = *MainTable;
  auto tipo = [this](const char* tabela, const char* chave, const std::string& codigo, int& t,
                     bool& zero) {
    auto st = conn_.Prepare(std::string("SELECT /*PRG# 4489*/ NVL(CODIGO_TIPO_TRIBUTACAO, 0), "
                                        "NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) FROM ") +
                            tabela + " WHERE " + chave + " = :CODIGO");
    st->SetParam("CODIGO", Variant(codigo));
    st->Execute();
    t = 0;
    zero = false;
    if (st->Next()) {
      t = static_cast<int>(Numero(st->Value(0)));
      zero = Numero(st->Value(1)) == 1;
    }
    st->Close();
  };
  TiposSituacao t;
  tipo("KAPRO_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI",
       Texto(q, "SITUACAO_TRIBUTARIA_IPI"), t.Ipi, t.IpiAliquotaZero);
  tipo("KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS",
       Texto(q, "SITUACAO_TRIBUTARIA_PIS"), t.Pis, t.PisAliquotaZero);
  tipo("KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS",
       Texto(q, "SITUACAO_TRIBUTARIA_COFINS"), t.Cofins, t.CofinsAliquotaZero);
  const bool metodoA = Texto(LeConfiguracao(conn_, "METODO_PIS_COFINS")) == "METODO_A";
  ItemNotaAvulsa item = LeItem(q);
  const EdicaoSituacao e = AplicaSituacoes(item, t, metodoA);
  DBEdit1->setEnabled(e.AliquotaIpi);
  DBEdit13->setEnabled(e.AliquotaIpi);
  DBEdit44->setEnabled(e.AliquotaPis);
  DBEdit45->setEnabled(e.AliquotaCofins);
  DBEdit43->setEnabled(metodoA);
  SpeedButton7->setEnabled(metodoA);
  // The bases are released only on an invoice not yet closed (situation empty or divergent).
  const std::string situacao = Texto(nota_.Lista().Q_Nota_Saida, "SITUACAO");
  const bool aberta = situacao.empty() || situacao == "D";
  chkLiberadaBaseICMS->setEnabled(aberta && V_CodigoTipoTributacao == 1);
  chkLiberadaBasePIS->setEnabled(aberta && e.BasePis);
  chkLiberadaBaseCofins->setEnabled(aberta && e.BaseCofins);
  chkLiberadaBasePIS2->setEnabled(aberta && e.BasePis);
  chkLiberadaBaseCofins2->setEnabled(aberta && e.BaseCofins);
  LiberaBases();
  // The special-regime situation 090 of an ICMS transfer takes its base, rate and value by hand.
  const bool transferencia090 =
      NFE_transferencia_icms == 1 && Texto(q, "CODIGO_SITUACAO_TRIBUTARIA") == "090";
  DBEdit20->SetReadOnly(!transferencia090);
  if (transferencia090) {
    for (QWidget* c : {static_cast<QWidget*>(DBEdit19), static_cast<QWidget*>(DBEdit6),
                       static_cast<QWidget*>(DBEdit20), static_cast<QWidget*>(chkLiberadaBaseICMS)})
      c->setEnabled(true);
    LiberaBases();
    RecalculaMonofasico();
  }
  if (Texto(q, "TIPO") == "P" && CSTTributacaoMonofasica(Texto(q, "CODIGO_SITUACAO_TRIBUTARIA"))) {
    ConfiguraTributacaoMonofasica(ProdutoMonofasico());
    if (!Pn_TributacaoMonofasica->isHidden()) CalculaTributacaoMonofasica();
  }
  if (!Editando(q)) return;
  for (const auto& [campo, valor] :
       {std::pair<const char*, double>{"IPI", item.IPI},
        {"IPI_VALOR", item.IPI_VALOR},
        {"ALIQUOTA_PERCENTUAL_PIS", item.ALIQUOTA_PERCENTUAL_PIS},
        {"VALOR_PIS_NFE", item.VALOR_PIS_NFE},
        {"BASE_CALCULO_PIS", item.BASE_CALCULO_PIS},
        {"ALIQUOTA_PERCENTUAL_COFINS", item.ALIQUOTA_PERCENTUAL_COFINS},
        {"VALOR_COFINS_NFE", item.VALOR_COFINS_NFE},
        {"BASE_CALCULO_COFINS", item.BASE_CALCULO_COFINS}})
    q.FieldByName(campo).SetAsFloat(valor);
  if (!e.AliquotaIpi) {
    q.FieldByName("VALOR_IPI_NFE").SetAsFloat(0);
    q.FieldByName("ALIQUOTA_IPI_NFE").SetAsFloat(0);
    Recalcula();
  }
}

void TF_Nota_Avulsa_Detalhe_Item::LiberaBases() {
  for (auto [c, e] :
       {std::pair{chkLiberadaBaseICMS, DBEdit19},
        std::pair{chkLiberadaBasePIS, DBEdt_BaseCalculoPIS},
        std::pair{chkLiberadaBaseCofins, DBEdt_BaseCalculoCOFINS},
        std::pair{chkLiberadaBasePIS2, DBEdit31}, std::pair{chkLiberadaBaseCofins2, DBEdit34}}) {
    const bool liberada = c->isChecked() && c->isEnabled();
    e->setEnabled(liberada);
    ui::SetColor(e, liberada ? QColor(Qt::white) : ui::MenuColor());
  }
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit18Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  q.FieldByName("DESCRICAO_SITUACAO_IPI")
      .SetValue(BuscaValorCampo(conn_, "kapro_fis.situacao_tributaria_ipi", "Descricao",
                                "codigo_situacao_ipi", "operacao = 'S'",
                                Variant(Texto(q, "SITUACAO_TRIBUTARIA_IPI"))));
  lblSituacaoIpi->setText(QString::fromStdString(Texto(q, "DESCRICAO_SITUACAO_IPI")));
  verifica_situacao();
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit43Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  const std::string codigo = Texto(q, "SITUACAO_TRIBUTARIA_PIS");
  if (!codigo.empty()) {
    const Variant descricao = conn_.SelectValue(
        " select /*PRG #1501*/ descricao from kapro_fis.situacao_tributaria_pis_cofins "
        " where codigo_situacao_pis_cofins = :CODIGO_SITUACAO_PIS_COFINS ",
        {Variant(codigo)});
    if (descricao.IsNull()) {
      ui::MessageDlg("Situação Tributária não cadastrada!", MsgDlgType::Error, {ModalResult::Ok});
      if (DBEdit43->isVisible()) DBEdit43->setFocus();
      Abort();
    }
    q.FieldByName("DESCRICAO_SITUACAO_PIS").SetValue(descricao);
    q.FieldByName("SITUACAO_TRIBUTARIA_COFINS").SetAsString(codigo);
    q.FieldByName("DESCRICAO_SITUACAO_COFINS").SetValue(descricao);
    lblSituacaoPis->setText(QString::fromStdString(Texto(descricao)));
  }
  verifica_situacao();
  if (DBEdit44->isVisible() && DBEdit44->isEnabled()) DBEdit44->setFocus();
}

void TF_Nota_Avulsa_Detalhe_Item::CalculaISS() {
  data::DataSet& q = *MainTable;
  if (nota_servico_eletronica != 1 || !Editando(q)) return;
  ItemNotaAvulsa item = LeItem(q);
  ContextoItemAvulsa ctx;
  ctx.NotaServicoEletronica = true;
  avulsa::CalculaISS(item, ctx);
  q.FieldByName("BASE_CALCULO_ISS").SetAsFloat(item.BASE_CALCULO_ISS);
  q.FieldByName("VALOR_ISS").SetAsFloat(item.VALOR_ISS);
}

void TF_Nota_Avulsa_Detalhe_Item::RotulosIcms() {
  const bool monofasico =
      MainTable && CSTTributacaoMonofasica(Texto(*MainTable, "CODIGO_SITUACAO_TRIBUTARIA"));
  Label11->setText(monofasico ? "Valor ad rem" : "Alíquota");
  Label12->setText(monofasico ? "" : "%");
  Label90->setText(monofasico ? "Base ICMS Monofásico" : "Base Cálculo");
  Label84->setText(monofasico ? "Valor ICMS" : "Valor Imposto");
}

bool TF_Nota_Avulsa_Detalhe_Item::ProdutoMonofasico() {
  data::DataSet& q = *MainTable;
  return !Texto(q, "SEQUENCIAL_PRODUTO").empty() &&
         ProdutoTributacaoMonofasica(conn_, "P", Numero(q, "SEQUENCIAL_PRODUTO")) == 1;
}

void TF_Nota_Avulsa_Detalhe_Item::ConfiguraTributacaoMonofasica(bool ProdutoMonofasico) {
  Pn_TributacaoMonofasica->setVisible(ProdutoMonofasico);
  RotulosIcms();
  if (!ProdutoMonofasico) return;
  const std::string cst = Texto(*MainTable, "CODIGO_SITUACAO_TRIBUTARIA");
  HabilitaCamposMonofasico(SituacaoTributariaMonofasica(conn_, cst) ? SufixoCST(cst) : "");
}

void TF_Nota_Avulsa_Detalhe_Item::HabilitaCamposMonofasico(const std::string& SufixoCST) {
  const bool s15 = SufixoCST == "15", s53 = SufixoCST == "53", s61 = SufixoCST == "61";
  const bool monofasico = s15 || s53 || s61 || SufixoCST == "02";
  if (!monofasico || s61) DBEdit6->setEnabled(!monofasico);
  if (monofasico) {
    DBEdit10->setEnabled(false);
    DBEdit4icmsdiferido->setEnabled(s53);
    DBEditaliqdeson->setEnabled(false);
    DBEditvldeson->setEnabled(false);
  }
  for (ui::DBEdit* e : {BEdt_qBCMonoReten, Edt_vICMSMonoReten, Edt_qBCMonoRet, Edt_vICMSMonoRet})
    e->setEnabled(false);
  BEdt_adRemICMSReten->setEnabled(s15);
  Edt_adRemICMSRet->setEnabled(s61);
}

void TF_Nota_Avulsa_Detalhe_Item::CarregaParametrosMonofasico() {
  data::DataSet& q = *MainTable;
  const std::string cst = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  V_ParametrosMonofasico = ParametrosMonofasico{};
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(I.ADREMICMSRET, 0), NVL(I.REDUCAO, 0), I.ALIQUOTA, "
      "NVL(I.MOTREDADREM, 9), NVL(I.ICMS_DIFERIDO, 0), NVL(I.ALIQUOTA_DESTINO, 0), "
      "NVL(P.INDICE_MISTURA, 0), P.CODIGO_PRODUTO_ANP FROM KAPRO_VEN.PRODUTO P INNER JOIN "
      "KAPRO_VEN.ITEM_GRUPO_ICMS I ON I.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS WHERE "
      "P.CODIGO_PRODUTO = :PRODUTO AND I.CODIGO_SITUACAO_TRIBUTARIA = :CST AND I.DESTINO = "
      ":DESTINO ORDER BY I.SEQUENCIAL_ITEM_GRUPO_ICMS");
  st->SetParam("PRODUTO", Variant(Numero(q, "CODIGO_PRODUTO")));
  st->SetParam("CST", Variant(cst));
  st->SetParam("DESTINO", Destino(conn_, nota_.Lista().Q_Nota_Saida));
  st->Execute();
  if (st->Next()) {
    ParametrosMonofasico& p = V_ParametrosMonofasico;
    p.AdRemRetidoAnteriormente = Numero(st->Value(0));
    p.ReducaoAdRem = Numero(st->Value(1));
    p.AliquotaAdRem = Numero(st->Value(2));
    p.MotivoReducaoAdRem = static_cast<int>(Numero(st->Value(3)));
    p.IcmsDiferido = Numero(st->Value(4));
    p.AliquotaDestino = Numero(st->Value(5));
    p.IndiceMistura = Numero(st->Value(6));
    p.CodigoProdutoAnp = Texto(st->Value(7));
  }
  st->Close();
  ConfiguraTributacaoMonofasica(ProdutoMonofasico());
  ItemNotaAvulsa item = LeItem(q);
  AplicaParametrosMonofasico(item, V_ParametrosMonofasico,
                             SituacaoTributariaMonofasica(conn_, cst));
  GravaIcms(q, item);
}

void TF_Nota_Avulsa_Detalhe_Item::CalculaTributacaoMonofasica() {
  data::DataSet& q = *MainTable;
  const std::string cst = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  if (!Editando(q) || Texto(q, "SEQUENCIAL_PRODUTO").empty() ||
      !SituacaoTributariaMonofasica(conn_, cst))
    return;
  ConfiguraTributacaoMonofasica(ProdutoMonofasico());
  ItemNotaAvulsa item = LeItem(q);
  avulsa::CalculaTributacaoMonofasica(
      item, QuantidadeBaseMonofasica(
                item.CODIGO_UNIDADE_MEDIDA,
                UnidadeTributavelProduto(conn_, Numero(q, "SEQUENCIAL_PRODUTO")), item.QUANTIDADE));
  GravaIcms(q, item);
}

void TF_Nota_Avulsa_Detalhe_Item::RecalculaMonofasico() {
  data::DataSet& q = *MainTable;
  if (Texto(q, "TIPO") == "P" && !Pn_TributacaoMonofasica->isHidden() &&
      CSTTributacaoMonofasica(Texto(q, "CODIGO_SITUACAO_TRIBUTARIA")) &&
      !Texto(q, "SEQUENCIAL_PRODUTO").empty())
    CalculaTributacaoMonofasica();
}

void TF_Nota_Avulsa_Detalhe_Item::MonofasicoDoProduto() {
  ConfiguraTributacaoMonofasica(Texto(*MainTable, "TIPO") == "P" && ProdutoMonofasico());
  if (!Pn_TributacaoMonofasica->isHidden()) CalculaTributacaoMonofasica();
}

void TF_Nota_Avulsa_Detalhe_Item::AdRemExit(bool retencao) {
  data::DataSet& q = *MainTable;
  double& anterior = retencao ? old_adRemICMSReten : old_adRemICMSRet;
  const double novo = Numero(q, retencao ? "ADREMICMSRETEN" : "ADREMICMSRET");
  if (novo != anterior) CalculaTributacaoMonofasica();
  anterior = std::max(0.0, novo);
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit25Exit() {
  data::DataSet& q = *MainTable;
  if (!Editando(q)) return;
  // A new situation on an ICMS transfer starts without the rate and value.
  if (NFE_transferencia_icms == 1)
    for (const char* c : {"ICMS", "VALOR_ICMS_NFE"}) q.FieldByName(c).SetAsFloat(0);
  verifica_situacao();
  if (V_Diferimento != 1) {
    q.FieldByName("ICMS_DIFERIDO").SetAsFloat(0);
  } else {
    if (Numero(q, "ICMS_DIFERIDO") == 0)
      q.FieldByName("ICMS_DIFERIDO").SetAsFloat(vicmsDiferidoGrupoICMS);
    if (Numero(q, "ICMS") == 0) q.FieldByName("ICMS").SetAsFloat(V_aliquota_ICMS);
  }
  const std::string cst = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  if (cst != situacaoTributariaICMSAnterior) {
    if (V_PossuiResolucaoSefaz_33 == 1 && Numero(q, "REDUCAO_BASE_ICMS") == 0 &&
        V_ReducaoBeneficioFiscal > 0 && DBEdit10->isEnabled())
      q.FieldByName("REDUCAO_BASE_ICMS").SetAsFloat(V_ReducaoBeneficioFiscal);
    CalculaDesoneracaoResolucao();
    situacaoTributariaICMSAnterior = cst;
    RotulosIcms();
    // Monophasic columns stay only with a product of a monophasic situation.
    if (Texto(q, "TIPO") != "P" || !SituacaoTributariaMonofasica(conn_, cst)) {
      ItemNotaAvulsa item = LeItem(q);
      AplicaParametrosMonofasico(item, {}, false);
      GravaIcms(q, item);
      for (ui::DBEdit* e : {BEdt_qBCMonoReten, BEdt_adRemICMSReten, Edt_vICMSMonoReten,
                            Edt_qBCMonoRet, Edt_adRemICMSRet, Edt_vICMSMonoRet})
        e->setEnabled(false);
    } else if (!Pn_TributacaoMonofasica->isHidden()) {
      q.FieldByName("BASE_ICMS_MANUAL").SetAsFloat(0);
      CarregaParametrosMonofasico();
      CalculaTributacaoMonofasica();
    } else {
      CarregaParametrosMonofasico();
    }
  }
  Recalcula();
  old_reducao_base_icms = std::max(0.0, Numero(q, "REDUCAO_BASE_ICMS"));
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit10Exit() {
  data::DataSet& q = *MainTable;
  Recalcula();
  const double reducao = Numero(q, "REDUCAO_BASE_ICMS");
  if (reducao != old_reducao_base_icms) {
    if (Editando(q)) CalculaDesoneracaoResolucao();
    old_reducao_base_icms = std::max(0.0, reducao);
  }
}

void TF_Nota_Avulsa_Detalhe_Item::DBEditaliqdesonExit() {
  data::DataSet& q = *MainTable;
  if (Editando(q)) CalculaValorDesoneracao();
  old_aliquota_desoneracao = std::max(0.0, Numero(q, "ALIQUOTA_DESONERACAO"));
}

void TF_Nota_Avulsa_Detalhe_Item::CalculaValorDesoneracao() {
  data::DataSet& q = *MainTable;
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ SUFRAMA, DATA_VALIDADE_SUFRAMA, NVL(ORGAO_PUBLICO, 0) FROM "
      "KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE");
  st->SetParam("CLIENTE", Variant(Numero(nota, "CODIGO_CLIENTE")));
  st->Execute();
  bool simples = V_PossuiResolucaoSefaz_33 == 0;
  if (st->Next()) {
    const Variant validade = st->Value(1);
    const bool suframa = !Texto(st->Value(0)).empty() && !validade.IsNullOrEmpty() &&
                         !(validade.AsDateTime() < nota.FieldByName("DATA_SAIDA").AsDateTime()) &&
                         v_operacao != "B";
    simples = simples || suframa || Numero(st->Value(2)) == 1;
  }
  st->Close();
  if (!simples) {
    CalculaDesoneracaoResolucao();
    return;
  }
  if (!pnlDesoneracao->isHidden() && DBEditvldeson->isEnabled() && Numero(q, "VALOR_TOTAL") > 0)
    q.FieldByName("VALOR_DESONERACAO")
        .SetAsFloat(
            RedondaValores(Numero(q, "ALIQUOTA_DESONERACAO") * Numero(q, "VALOR_TOTAL") / 100, 2));
  else if (!edtAliquotaDesoneracao->isHidden() && edtValorDesoneracao->isEnabled())
    q.FieldByName("VALOR_DESONERACAO")
        .SetAsFloat(RedondaValores(
            Numero(q, "ALIQUOTA_DESONERACAO") * Numero(q, "BASE_CALCULO_ICMS") / 100, 2));
}

void TF_Nota_Avulsa_Detalhe_Item::CalculaDesoneracaoResolucao() {
  data::DataSet& q = *MainTable;
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  NotaDesoneracao n;
  auto st = conn_.Prepare(
      "SELECT /*PRG# 4489*/ NVL(N.SEQUENCIAL_PDV, N.SEQUENCIAL_PONTO_VENDA) PONTO_VENDA, "
      "N.ID_CUPOM, NVL(C.NOTA_COMPLEMENTO, 0) FROM KAPRO_MAT.NOTA_SAIDA N LEFT JOIN "
      "KAPRO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = "
      "N.SEQUENCIAL_CATEGORIA_PEDIDO WHERE N.SEQUENCIAL_NOTA_SAIDA = :NOTA");
  st->SetParam("NOTA", nota.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
  st->Execute();
  if (st->Next()) {
    n.Encontrada = true;
    n.PontoVenda = !st->Value(0).IsNullOrEmpty();
    n.Cupom = !st->Value(1).IsNullOrEmpty();
    n.NotaComplemento = Numero(st->Value(2)) == 1;
  }
  st->Close();
  RegraDesoneracao regra;
  regra.TipoTributacao = V_CodigoTipoTributacao;
  regra.Diferimento = V_Diferimento;
  regra.TipoReducao = V_CodigoTipoReducao;
  regra.ExigeBeneficio = V_exige_beneficio_fiscal_icms == 1;
  regra.Resolucao33 = V_PossuiResolucaoSefaz_33 == 1;
  regra.CodigoAjuste = V_CodigoAjusteIcmsDesonerado;
  regra.EmpresaPossuiBeneficio =
      !conn_
           .SelectValue(
               "SELECT /*PRG# 4489*/ CODIGO_BENEFICIO FROM KAPRO_FIS.EMPRESA_BENEFICIO_ICMS "
               "WHERE CODIGO_EMPRESA = :EMPRESA AND CODIGO_SITUACAO_TRIBUTARIA = :CST",
               {nota.FieldByName("CODIGO_EMPRESA").Value(), Variant(V_CodigoSituacaoTributaria)})
           .IsNull();
  ItemNotaAvulsa item = LeItem(q);
  avulsa::CalculaDesoneracaoResolucao(item, ValorBaseDesoneracao(item, n), regra);
  GravaIcms(q, item);
}

void TF_Nota_Avulsa_Detalhe_Item::btnCalculoDifal1Click() {
  data::DataSet& q = *MainTable;
  const bool vazio = Numero(q, "VALOR_ICMS_INTER_UF_REM") <= 0 &&
                     Numero(q, "VALOR_ICMS_INTER_UF_DESTINO") <= 0 &&
                     Numero(q, "VALOR_COMBATE_POBREZA") <= 0;
  if (!vazio && ui::MessageDlg("Deseja recalcular o DIFAL? Os valores da aba DIFAL serão "
                               "atualizados.",
                               MsgDlgType::Confirmation,
                               {ModalResult::Yes, ModalResult::No}) != ModalResult::Yes)
    return;
  if (!Editando(q)) q.Edit();
  CalculaDifalConsumidorFinal();
}

void TF_Nota_Avulsa_Detalhe_Item::CalculaDifalConsumidorFinal() {
  data::DataSet& q = *MainTable;
  data::DataSet& nota = nota_.Lista().Q_Nota_Saida;
  const Destinatario d = LeDestinatario(conn_, nota);
  ContextoDifal ctx;
  ctx.Forma = Texto(ValorGrupoIcms("NVL(I.FORMA_DIFAL_CONSUMIDOR_FINAL, 'N')"));
  if (ctx.Forma.empty()) ctx.Forma = "N";
  ctx.NaoContribuinte = d.NaoContribuinte;
  ctx.ConsumidorFinalContribuinte = d.Indicador == 1 && d.ConsumidorFinal;
  ItemNotaAvulsa item = LeItem(q);
  const bool mensagem = avulsa::CalculaDifalConsumidorFinal(item, ctx);
  GravaIcms(q, item);
  q.FieldByName("FORMA_CALCULO_DIFAL").SetAsString(item.FORMA_CALCULO_DIFAL);
  if (mensagem) ui::MessageDlg(kDifalNaoConfigurado, MsgDlgType::Information, {ModalResult::Ok});
}

bool TF_Nota_Avulsa_Detalhe_Item::PaginaVisivel(QWidget* pagina) const {
  return pagina && PageControl1->isTabVisible(PageControl1->indexOf(pagina));
}

void TF_Nota_Avulsa_Detalhe_Item::ConfiguraAbaDifal() {
  const std::string cfop = Texto(*MainTable, "CODIGO_NATUREZA_OPERACAO");
  const bool interestadual = !cfop.empty() && (cfop[0] == '6' || cfop[0] == '7');
  // The DIFAL tab of the tax pages in use: the goods pages, else the complement page.
  ui::PageControl* paginas = nullptr;
  QWidget* difal = nullptr;
  if (PaginaVisivel(PageControl1->findChild<QWidget*>("tsICMS"))) {
    paginas = PageControl1;
    difal = TabDIFAL;
  } else if (PaginaVisivel(TabSheetComplemento)) {
    paginas = pcImpostosComplemento;
    difal = TabSheetDifal;
  }
  if (!paginas) return;
  paginas->setTabEnabled(paginas->indexOf(difal), interestadual);
  paginas->setTabVisible(paginas->indexOf(difal), interestadual);
}

void TF_Nota_Avulsa_Detalhe_Item::DBEdit15Exit() {
  data::DataSet& q = *MainTable;
  if (Editando(q) && !q.FieldByName("CODIGO_NATUREZA_OPERACAO").IsNull()) {
    const NaturezaVerificada n =
        VerificaNatureza(conn_, q.FieldByName("CODIGO_NATUREZA_OPERACAO").Value(),
                         nota_.Lista().UfEmpresaLista(), nota_.UfNota());
    if (!n.Mensagem.empty()) {
      ConfiguraAbaDifal();
      ui::MessageDlg(n.Mensagem, MsgDlgType::Error, {ModalResult::Ok});
      if (edtCfop->isVisible()) edtCfop->setFocus();
      Abort();
    }
    q.FieldByName("DESCRICAO_NATUREZA_OPERACAO").SetAsString(n.NomeMaiusculo);
    ConfiguraAbaDifal();
  }
  const std::string cfop = Texto(q, "CODIGO_NATUREZA_OPERACAO");
  if (cfop == old_cfop) return;
  old_cfop = cfop;
  parametros_pis_cofins_metodo_b();
}

void TF_Nota_Avulsa_Detalhe_Item::Recalcula() {
  if (v_nota_complementar != 0 || !Editando(*MainTable)) return;
  if (v_lancar_item_valor_total == 1)
    Valor_Unitario();
  else
    Valor_Total();
}

namespace {

// What the engine reads of the invoice, the item form and the company.
ContextoItemAvulsa ContextoItem(db::Connection& conn, data::DataSet& notaRow,
                                const TF_Nota_Avulsa_Detalhe_Item& item, data::DataSet& linha,
                                double oldQuantidade, double oldPeso, double oldUnitario) {
  ContextoItemAvulsa ctx;
  ctx.EmpresaAgri = RamoAtividadeEmpresa(conn, Numero(notaRow, "CODIGO_EMPRESA")) == "AGRI";
  ctx.TotalProdutosNota = Numero(notaRow, "TOTAL_PRODUTOS");
  ctx.DespesasAcessoriasNota = Numero(notaRow, "DESPESAS_ACESSORIAS");
  const Variant pdv = notaRow.FieldByName("NOTA_PDV").Value();
  ctx.NotaPdv = pdv.IsNullOrEmpty() ? std::string() : FormatFloat("0", pdv.AsFloat());
  ctx.NotaComplementar = item.v_nota_complementar == 1;
  ctx.NotaServicoEletronica = item.nota_servico_eletronica == 1;
  const Destinatario destinatario = LeDestinatario(conn, notaRow);
  ctx.ConsumidorFinalContribuinte = destinatario.Indicador == 1 && destinatario.ConsumidorFinal;
  ctx.CampoDesconto = item.campoDesconto;
  ctx.SomaIpiBaseCalculoIcms = item.V_SomaIpiBaseCalculoIcms == 1;
  ctx.TransferenciaIcms = item.NFE_transferencia_icms == 1;
  ctx.QuantidadeAlterada = Numero(linha, "QUANTIDADE") != oldQuantidade ||
                           Numero(linha, "PESO") != oldPeso ||
                           Numero(linha, "VALOR_UNITARIO") != oldUnitario;
  const double pais = Numero(LeConfiguracao(conn, "CODIGO_PAIS_EMPRESA"));
  const bool moedaNacional = pais == 5860 && notaRow.FieldByName("CODIGO_INDICE").Value() ==
                                                 LeConfiguracao(conn, "MOEDA_NACIONAL");
  ctx.IvaVisivel = pais == 5860;
  // The places are part of the text: a bound count has no type the server can resolve.
  ctx.ArredondaMoeda = [&conn, moedaNacional](double valor) {
    return Numero(conn.SelectValue(moedaNacional
                                       ? "SELECT ROUND(:VALOR, 0) VALOR_ARREDONDADO FROM DUAL"
                                       : "SELECT ROUND(:VALOR, 2) VALOR_ARREDONDADO FROM DUAL",
                                   {Variant(valor)}));
  };
  return ctx;
}

}  // namespace

void TF_Nota_Avulsa_Detalhe_Item::ValorEditado(bool total) {
  data::DataSet& q = *MainTable;
  if (Editando(q)) {
    if (total)
      Valor_Unitario();
    else
      Valor_Total();
    CalculaISS();
    CalculaValorDesoneracao();
  }
  // Without quantity nor weight either value can be typed.
  if (Numero(q, "QUANTIDADE") == 0 && Numero(q, "PESO") == 0)
    (total ? edtUnitario : edtTotal)->setEnabled(true);
}

void TF_Nota_Avulsa_Detalhe_Item::DescontoEditado(bool percentual) {
  data::DataSet& q = *MainTable;
  const char* campo = percentual ? "DESCONTO_PERCENTUAL" : "DESCONTO_VALOR";
  if (q.FieldByName(campo).IsNull() || Numero(q, campo) < 0) return;
  campoDesconto = percentual ? "PERC" : "VALOR";
  if (!Editando(q)) return;
  if (Numero(q, campo) == 0)
    q.FieldByName(percentual ? "DESCONTO_VALOR" : "DESCONTO_PERCENTUAL").SetAsFloat(0);
  Recalcula();
  CalculaValorDesoneracao();
}

void TF_Nota_Avulsa_Detalhe_Item::Valor_Total() {
  data::DataSet& q = *MainTable;
  ItemNotaAvulsa item = LeItem(q);
  EstadoItemAvulsa estado{valorTotalProdutosNota, v_base_cheia};
  avulsa::Valor_Total(item,
                      ContextoItem(conn_, nota_.Lista().Q_Nota_Saida, *this, q, old_quantidade,
                                   old_peso, old_unitario),
                      estado);
  valorTotalProdutosNota = estado.ValorTotalProdutosNota;
  v_base_cheia = estado.BaseCheia;
  GravaItem(q, item);
  RecalculaMonofasico();
}

void TF_Nota_Avulsa_Detalhe_Item::Valor_Unitario() {
  data::DataSet& q = *MainTable;
  ItemNotaAvulsa item = LeItem(q);
  EstadoItemAvulsa estado{valorTotalProdutosNota, v_base_cheia};
  const ContextoItemAvulsa ctx = ContextoItem(conn_, nota_.Lista().Q_Nota_Saida, *this, q,
                                              old_quantidade, old_peso, old_unitario);
  const bool difal =
      item.BASE_CALCULO_ICMS_UF_DESTINO > 0 && ctx.QuantidadeAlterada && !ctx.TransferenciaIcms;
  avulsa::Valor_Unitario(item, ctx, estado);
  valorTotalProdutosNota = estado.ValorTotalProdutosNota;
  GravaItem(q, item);
  RecalculaMonofasico();
  if (difal && item.ALIQ_ICMS_INTERNA_UF_DESTINO > 0 && item.VALOR_ICMS_INTER_UF_DESTINO > 0)
    CalculaDifalConsumidorFinal();
}

// ---------------------------------------------------------------------------------------------
// List

TF_Nota_Avulsa::TF_Nota_Avulsa(db::Connection& conn, QWidget* owner)
    : TNotaAvulsaTitulos(conn), TF_EntryGrid2(owner), Q_Empresa(&conn), conn_(conn) {
  setObjectName("F_Nota_Avulsa");
  SetCaption("Nota Fiscal de Saída Manual");
  resize(1060, 560);

  B_Localiza = ToolBar1->AddButton("B_Localiza", "&Localiza");
  b_eDoc = ToolBar1->AddButton("b_eDoc", "e&Doc", "Abrir gerenciador eDoc");
  b_cancela = ToolBar1->AddButton("b_cancela", "&Cancela", "Cancela a Nota Fiscal");
  SpeedButton1 = ToolBar1->AddButton("SpeedButton1", "Li&berar", "Libera para nova impressão");
  B_Print->hide();
  SairPorUltimo(ToolBar1, B_Sair);
  B_Localiza->OnClick = [this] { RunAction([this] { B_LocalizaClick(); }); };
  b_eDoc->OnClick = [this] { RunAction([this] { b_eDocClick(); }); };
  b_cancela->OnClick = [this] { RunAction([this] { b_cancelaClick(); }); };
  SpeedButton1->OnClick = [this] { RunAction([this] { SpeedButton1Click(); }); };
  B_Novo->OnClick = [this] { RunAction([this] { B_NovoClick(); }); };

  auto* topo = new ui::Panel("pnlTopo", Client());
  combo_empresas = new ui::ComboBox("combo_empresas", topo);
  DataInicial = new ui::Edit("DataInicial", topo, ui::cls::TcxDateEdit);
  DataFinal = new ui::Edit("DataFinal", topo, ui::cls::TcxDateEdit);
  std::vector<ui::CheckBox*> caixas;
  for (const Situacao& s : kSituacoes) {
    auto* c = new ui::CheckBox(s.nome, s.legenda, topo);
    c->setStyleSheet(QString("color: %1;").arg(s.cor));
    caixas.push_back(c);
  }
  CkbAbertas = caixas[0];
  CkbDivergentes = caixas[1];
  CkbEmEmissao = caixas[2];
  CkbEmitidas = caixas[3];
  CkbCanceladas = caixas[4];
  CkbDenegadas = caixas[5];
  for (ui::CheckBox* c : {CkbAbertas, CkbDivergentes, CkbEmEmissao}) c->setChecked(true);
  ui::Lay(topo,
          ui::Column({ui::Row({ui::Caption("lblEmpresa", "Empresa"), ui::Chars(combo_empresas, 40),
                               ui::Caption("lblPeriodo", "Período"), ui::Chars(DataInicial, 10),
                               ui::Caption("lblA", "a"), ui::Chars(DataFinal, 10), ui::Stretch()}),
                      ui::Row({CkbAbertas, CkbDivergentes, CkbEmEmissao, CkbEmitidas, CkbCanceladas,
                               CkbDenegadas, ui::Stretch()})}));

  Q_Empresa.SQL.SetText(
      "SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '99') || ') ' || RAZAO_SOCIAL "
      "RAZAO_SOCIAL, UF FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA "
      "FROM KAPRO.EMPRESAS_PERMITIDAS) ORDER BY 2");

  Q_Nota_Saida.SQL.SetText(kSqlNotaSaida);
  Q_Nota_Saida.SetCachedUpdates(true);
  Q_Nota_Saida.SetUpdateObject(&Upd_Nota_Saida);
  DefineAtualizacao(Upd_Nota_Saida, "KAPRO_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", kColunas,
                    ZeroQuandoVazio);
  Q_Nota_Saida.BeforeOpen = [this](data::DataSet&) { Q_Nota_SaidaBeforeOpen(); };
  Q_Nota_Saida.AfterOpen = [](data::DataSet& q) {
    // The freight is money, in cents like the column that keeps it.
    for (const char* c :
         {"TOTAL_PRODUTOS", "DESCONTO", "DESCONTO_VALOR", "VALOR_TOTAL", "VALOR_IPI",
          "ALIQUOTA_FRETE", "DESPESAS_ACESSORIAS", "VALOR_ICMS_ST", "FRETE"})
      q.FieldByName(c).DisplayFormat = "##,###,##0.00";
    for (const char* c : {"PESO_LIQUIDO", "PESO_BRUTO"})
      q.FieldByName(c).DisplayFormat = "##,###,##0.000";
  };
  Q_Nota_Saida.AfterScroll = [this](data::DataSet&) { Q_Nota_SaidaAfterScroll(); };
  Q_Nota_Saida.AfterInsert = [this](data::DataSet&) { Q_Nota_SaidaAfterInsert(); };
  Q_Nota_Saida.BeforePost = [this](data::DataSet&) { Q_Nota_SaidaBeforePost(); };
  Q_Nota_Saida.BeforeDelete = [this](data::DataSet&) { Q_Nota_SaidaBeforeDelete(); };
  MainTable = &Q_Nota_Saida;

  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->SetDataSource(&DS_Nota_Saida);
  DBGrid1->SetColumns(
      {Col("NOTA_SAIDA", "Nota", 70), Col("ESPECIE", "Espécie", 55), Col("SERIE", "Série", 45),
       Col("DATA_EMISSAO", "Emissão", 80), Col("DESCRICAO_CATEGORIA", "Categoria", 150),
       Col("CODIGO_CLIENTE", "Cliente", 60), Col("RAZAO_SOCIAL_CLIENTE", "Razão Social", 220),
       Col("ESTADO_CLIENTE", "UF", 30),
       Col("TOTAL_PRODUTOS", "Total Produtos", 100, "##,###,##0.00"),
       Col("VALOR_TOTAL", "Valor Total", 100, "##,###,##0.00"),
       Col("DESC_SITUACAO", "Situação", 100), Oculta("SITUACAO_NOTA")});
  ui::DataSetModel* modelo = DBGrid1->Model();
  modelo->OnCellColor = [modelo](int posicao, int, QColor& texto, QColor&) {
    const std::string letra =
        modelo->Text(modelo->RowOfPosition(posicao), modelo->ColumnIndex("colSITUACAO_NOTA"));
    const char* cor = kSituacoes[4].cor;  // any other letter: the cancelled colour
    for (const Situacao& s : kSituacoes)
      if (letra == s.letra) cor = s.cor;
    texto = QColor(cor);
  };
  DBGrid1->OnDblClick = [this] {
    if (B_Altera->isEnabled()) B_Altera->Click();
  };
  Grid = DBGrid1;
  ui::Lay(Client(), ui::Column({topo, ui::Grow(DBGrid1)}));
  F_Nota_Avulsa_Detalhe = new TF_Nota_Avulsa_Detalhe(conn_, *this, this);
}

TF_Nota_Avulsa::~TF_Nota_Avulsa() {
  DestroyControls();
}

double TF_Nota_Avulsa::EmpresaLista() const {
  const int i = combo_empresas->ItemIndex();
  return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[i] : 0;
}

std::string TF_Nota_Avulsa::UfEmpresaLista() const {
  const int i = combo_empresas->ItemIndex();
  return i >= 0 && i < static_cast<int>(ufs_.size()) ? ufs_[i] : std::string();
}

void TF_Nota_Avulsa::FormShow() {
  auto p = conn_.Prepare(
      "SELECT UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR FROM KAPRO_VEN.PARAMETROS "
      "WHERE CODIGO_EMPRESA = :EMPRESA");
  p->SetParam("EMPRESA", EmpresaAtual(conn_));
  p->Execute();
  if (p->Next()) {
    utiliza_nfe = static_cast<int>(Numero(p->Value(0)));
    tipo_ambiente = static_cast<int>(Numero(p->Value(1)));
    tipo_emissor = static_cast<int>(Numero(p->Value(2)));
  }
  sql_q_nota_saida = Q_Nota_Saida.Text();
  Q_Empresa.Close();
  Q_Empresa.Open();
  std::vector<std::string> nomes;
  empresas_.clear();
  ufs_.clear();
  int atual = -1;
  const double empresaAtual = Numero(EmpresaAtual(conn_));
  for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next()) {
    if (Numero(Q_Empresa, "CODIGO_EMPRESA") == empresaAtual)
      atual = static_cast<int>(empresas_.size());
    empresas_.push_back(Numero(Q_Empresa, "CODIGO_EMPRESA"));
    ufs_.push_back(Texto(Q_Empresa, "UF"));
    nomes.push_back(Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
  }
  combo_empresas->SetItems(nomes);
  combo_empresas->SetItemIndex(atual >= 0 ? atual : (nomes.empty() ? -1 : 0));
  const TDateTime hoje = DateOf(DataServidor(conn_));
  DataInicial->SetText(FormatDateTime("dd/mm/yyyy", TDateTime(hoje.Value - 30)));
  DataFinal->SetText(FormatDateTime("dd/mm/yyyy", hoje));
  TF_EntryGrid2::FormShow();
  if (!Q_Nota_Saida.Active()) Q_Nota_Saida.Open();
}

void TF_Nota_Avulsa::Q_Nota_SaidaBeforeOpen() {
  LimpaClausulaIn(conn_, 0);
  const ui::CheckBox* caixas[] = {CkbAbertas,  CkbDivergentes, CkbEmEmissao,
                                  CkbEmitidas, CkbCanceladas,  CkbDenegadas};
  for (int i = 0; i < 6; ++i)
    if (caixas[i]->isChecked()) InsereClausulaIn(conn_, 0, Variant(kSituacoes[i].letra));
  TDateTime inicial, final;
  if (!TryStrToDate(DataInicial->Text(), inicial)) inicial = DateOf(DataServidor(conn_));
  if (!TryStrToDate(DataFinal->Text(), final)) final = DateOf(DataServidor(conn_));
  Q_Nota_Saida.ParamByName("CODIGO_EMPRESA").SetValue(ValorChave(Variant(EmpresaLista())));
  Q_Nota_Saida.ParamByName("DATA_INICIAL").SetAsDateTime(inicial);
  Q_Nota_Saida.ParamByName("DATA_FINAL").SetAsDateTime(final);
}

void TF_Nota_Avulsa::Q_Nota_SaidaAfterScroll() {
  const std::string situacao = Texto(Q_Nota_Saida, "SITUACAO");
  bool altera = true, exclui = true;
  if (situacao == "C" || situacao == "R") {
    altera = exclui = false;
  } else if (situacao == "I") {
    exclui = Numero(Q_Nota_Saida, "NOTA_MANUAL") == 1;
  }
  B_Altera->setEnabled(altera);
  Altera1->setEnabled(altera);
  B_Exclui->setEnabled(exclui);
  Exclui1->setEnabled(exclui);
  Incide_ISS = Numero(Q_Nota_Saida, "INCIDE_ISS");
}

void TF_Nota_Avulsa::Q_Nota_SaidaAfterInsert() {
  numeroSugerido = Variant::Null();
  data::Query& q = Q_Nota_Saida;
  q.FieldByName("ORIGEM").SetAsString("M");
  q.FieldByName("SEQUENCIAL_NOTA_SAIDA")
      .SetAsFloat(ProximoSequencial(conn_, "KAPRO_MAT.SQ_NOTA_SAIDA"));
  const TDateTime hoje = DateOf(DataServidor(conn_));
  q.FieldByName("DATA_SAIDA").SetAsDateTime(hoje);
  q.FieldByName("DATA_EMISSAO").SetAsDateTime(hoje);
  q.FieldByName("CODIGO_EMPRESA").SetValue(ValorChave(Variant(EmpresaLista())));
  q.FieldByName("TIPO_FRETE").SetAsString("C");
  q.FieldByName("FINALIDADE_EMISSAO").SetAsString("1");
  q.FieldByName("SITUACAO").SetValue(Variant::Null());
  q.FieldByName("SITUACAO_NOTA").SetAsString("P");
  for (const char* c : {"TOTAL_PRODUTOS", "VALOR_TOTAL", "PESO_LIQUIDO", "PESO_BRUTO",
                        "NOTA_MANUAL", "ALIQUOTA_FRETE", "NOTA_PDV", "NFE_PRODUTOR_RURAL"})
    q.FieldByName(c).SetAsFloat(0);
  q.FieldByName("CODIGO_INDICE").SetValue(LeConfiguracao(conn_, "MOEDA_NACIONAL"));
}

void TF_Nota_Avulsa::Q_Nota_SaidaBeforePost() {
  data::Query& q = Q_Nota_Saida;
  TF_Nota_Avulsa_Detalhe& d = *F_Nota_Avulsa_Detalhe;
  if (q.FieldByName("DATA_EMISSAO").IsNull())
    Recusa("É necessário informar a Data de Emissão da Nota! Por favor, verifique!");
  if (q.FieldByName("DATA_SAIDA").IsNull())
    Recusa("É necessário informar a Data de Saída da Nota! Por favor, verifique!");
  if (q.FieldByName("TOTAL_PRODUTOS").IsNull())
    Recusa("É necessário informar o Total dos Produtos! Por favor, verifique!");
  if (q.FieldByName("CODIGO_INDICE").IsNull())
    Recusa("É necessário informar a Moeda! Por favor, verifique!");
  const std::string serie = Texto(q, "SERIE");
  if (d.vCategoria == 1 && !serie.empty()) {
    double n = 0;
    if (!TryStrToFloat(serie, n) || n < 920 || n > 969) {
      ui::MessageDlg(
          "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, "
          "verifique configuração nos Parametros Comerciais, aba Faturamento!",
          MsgDlgType::Error, {ModalResult::Ok});
      d.edtSerie->setFocus();
      Abort();
    }
  }
  if (Numero(q, "NUMERO_CUPOM_FISCAL") == 0)
    q.FieldByName("NUMERO_CUPOM_FISCAL").SetValue(Variant::Null());
  // The reference and the coupon the category asks for.
  auto falta = [&](const char* texto, MsgDlgType tipo, QWidget* campo) {
    ui::MessageDlg(texto, tipo, {ModalResult::Ok});
    d.PageControl1->setCurrentWidget(d.tsNota);
    campo->setFocus();
    Abort();
  };
  if (d.pnlNotaReferenciada->isVisibleTo(&d) && Texto(q, "ID_NOTA_FISCAL_REFERENCIA").empty())
    falta("Nota Referencia deve ser informada.", MsgDlgType::Information, d.edtNumeroReferenciada);
  if (d.pnlCupom->isVisibleTo(&d)) {
    if (RetiraEspacos(d.edtCodigoPdv->text().toStdString()).empty())
      falta("ATENÇÃO: É necessário informar o Equipamento ECF. Por favor verifique!",
            MsgDlgType::Information, d.edtCodigoPdv);
    if (RetiraEspacos(d.edtNumeroCupom->text().toStdString()).empty())
      falta("ATENÇÃO: É necessário informar o Número do Cupom Fiscal. Por favor verifique!",
            MsgDlgType::Error, d.edtNumeroCupom);
    if (q.FieldByName("DATA_EMISSAO_CUPOM_FISCAL").IsNull())
      falta(
          "ATENÇÃO: É necessário informar a Data de Emissão do Cupom Fiscal. Por favor "
          "verifique!",
          MsgDlgType::Information, d.edtDataCupom);
  }
  const Variant chave = q.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  const Variant armazenado = conn_.SelectValue(
      "SELECT NVL(NOTA_SAIDA, '0') FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :K",
      {chave});
  if (!armazenado.IsNullOrEmpty()) q.FieldByName("NOTA_SAIDA").SetValue(armazenado);
  const Variant categoria = q.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").Value();
  const bool inserindo = q.State() == data::DataSetState::Insert;
  if ((inserindo || !(categoria == q.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").OldValue())) &&
      !CategoriaPedidoAtiva(conn_, Numero(categoria))) {
    if (d.edtCategoria->isVisible()) d.edtCategoria->setFocus();
    Abort();
  }
  if (Texto(q, "OPERACAO") == "V" && !q.FieldByName("CODIGO_CLIENTE").IsNull()) {
    const Variant tipo = conn_.SelectValue(
        "SELECT TIPO FROM KAPRO_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = :C "
        "ORDER BY DATA DESC, ID_HISTORICO_BLOQUEIO_CLIENTE DESC LIMIT 1",
        {q.FieldByName("CODIGO_CLIENTE").Value()});
    if (!tipo.IsNullOrEmpty() && tipo.AsString() == "B") {
      ui::MessageBox("Não é possível realizar esta operação com um cliente bloqueado.",
                     "Cliente bloqueado", ui::MsgIcon::Error);
      Abort();
    }
  }
  if (q.FieldByName("FINALIDADE_EMISSAO").IsNull())
    q.FieldByName("FINALIDADE_EMISSAO").SetAsString("2");
  q.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
      .SetValue(q.FieldByName("CODIGO_CONDICAO_PAGAMENTO").IsNull()
                    ? Variant::Null()
                    : BuscaValorCampo(conn_, "KAPRO_VEN.CONDICAO_PAGAMENTO",
                                      "SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO",
                                      "", q.FieldByName("CODIGO_CONDICAO_PAGAMENTO").Value()));
  // A changed total discards the titles so that they can be generated again.
  if (!inserindo && Numero(q.FieldByName("VALOR_TOTAL").Value()) !=
                        Numero(q.FieldByName("VALOR_TOTAL").OldValue())) {
    if (!conn_
             .SelectValue("SELECT 1 FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = "
                          ":N AND DATA_BAIXA IS NOT NULL LIMIT 1",
                          {chave})
             .IsNullOrEmpty())
      Recusa(
          "A Atualização do valor do Titulo não será permitida, pois existem títulos Baixados "
          "para esta Nota");
    // Instructions carry no origin here: any instruction counts as one typed by hand, so no
    // title with an instruction is lost.
    if (!conn_
             .SelectValue("SELECT 1 FROM KAPRO_FIN.INSTRUCAO_TITULO I INNER JOIN "
                          "KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
                          "I.SEQUENCIAL_TITULO_RECEBER WHERE T.SEQUENCIAL_NOTA_SAIDA = :N LIMIT 1",
                          {chave})
             .IsNullOrEmpty())
      Recusa(
          "A Atualização do valor do Titulo não será permitida, pois existem instruções "
          "cadastras para este Título");
    conn_.ExecSQL(
        "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN "
        "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.TITULO_RECEBER WHERE "
        "SEQUENCIAL_NOTA_SAIDA = :N)",
        {chave});
    conn_.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = :N", {chave});
  }
  if (!categoria.IsNullOrEmpty() &&
      Numero(conn_.SelectValue("SELECT PERMITE_NOTA_AVULSA FROM KAPRO_VEN.CATEGORIA_PEDIDO "
                               "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                               {categoria})) != 1)
    Recusa("Categoria informada não permite fazer nota avulsa.");
  if (conn_
          .SelectValue(
              "SELECT 1 FROM KAPRO_VEN.CATEGORIA_PEDIDO C WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = "
              ":C AND C.PERMITE_NOTA_AVULSA = 1 AND (NVL(C.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS "
              "(SELECT 1 FROM KAPRO_VEN.CATEGORIA_PEDIDO_EMPRESA E WHERE "
              "E.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND "
              "E.CODIGO_EMPRESA = :E))",
              {categoria, q.FieldByName("CODIGO_EMPRESA").Value()})
          .IsNullOrEmpty())
    Recusa("Categoria não encontrada ou não permitida para a Empresa da Nota!");
  if (Numero(q, "CODIGO_CLIENTE") != 0) {
    if (EntidadeCadastroInativa(conn_, "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE",
                                q.FieldByName("CODIGO_CLIENTE").Value()))
      Recusa(
          "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
          "Entidades! ");
  }
  if (Numero(q, "SEQUENCIAL_TRANSPORTADORA") != 0) {
    if (EntidadeCadastroInativa(conn_, "KAPRO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
                                q.FieldByName("SEQUENCIAL_TRANSPORTADORA").Value()))
      Recusa(
          "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro "
          "de Entidades! ");
  }
  NumeraAoGravar();
  // Printed by hand: issued. Set on the row the save writes, so a new invoice is issued too.
  if (Numero(q, "NOTA_MANUAL") == 1) q.FieldByName("SITUACAO").SetAsString("I");
}

void TF_Nota_Avulsa::Q_Nota_SaidaBeforeDelete() {
  const Variant nota = Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  conn_.ExecSQL(
      "DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT "
      "SEQUENCIAL_TITULO_RECEBER FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE "
      "SEQUENCIAL_NOTA_SAIDA = :N)",
      {nota});
  conn_.ExecSQL(
      "DELETE FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {nota});
}

void TF_Nota_Avulsa::B_NovoClick() {
  F_Nota_Avulsa_Detalhe->NovoRegistro(Q_Nota_Saida);
}

void TF_Nota_Avulsa::B_AlteraClick() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty()) return;
  if (Texto(Q_Nota_Saida, "SITUACAO") == "I") {
    F_Nota_Avulsa_Detalhe->ConsultaRegistro(Q_Nota_Saida);
    return;
  }
  if (B_Altera->isEnabled())
    F_Nota_Avulsa_Detalhe->AlteraRegistro(Q_Nota_Saida);
  else
    F_Nota_Avulsa_Detalhe->ConsultaRegistro(Q_Nota_Saida);
}

void TF_Nota_Avulsa::B_ExcluiClick() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty()) return;
  const Variant nota = Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  if (!conn_
           .SelectValue("SELECT 1 FROM KAPRO_MAT.ITEM_NOTA_SERVICO WHERE SEQUENCIAL_NOTA_SAIDA = "
                        ":N LIMIT 1",
                        {nota})
           .IsNullOrEmpty()) {
    ui::MessageDlg(
        "Atenção. A nota possui item(ns), é necessário excluir ele(s) primeiro e depois "
        "excluir a nota.",
        MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  if (!conn_
           .SelectValue("SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R INNER JOIN "
                        "KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
                        "R.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = :N LIMIT 1",
                        {nota})
           .IsNullOrEmpty()) {
    ui::MessageDlg(
        "Atenção. A nota possui Título(s) a Receber, é necessário excluir ele(s) primeiro e "
        "depois excluir a nota.",
        MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  F_Nota_Avulsa_Detalhe->ExcluiRegistro(Q_Nota_Saida);
}

void TF_Nota_Avulsa::B_LocalizaClick() {
  Q_Nota_Saida.Close();
  Q_Nota_Saida.Open();
}

void TF_Nota_Avulsa::AtualizaLista() {
  const Variant chave = Q_Nota_Saida.Active() && !Q_Nota_Saida.IsEmpty()
                            ? Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value()
                            : Variant::Null();
  Q_Nota_Saida.Close();
  Q_Nota_Saida.Open();
  if (!chave.IsNullOrEmpty()) Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {chave});
}

void TF_Nota_Avulsa::b_eDocClick() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty() ||
      Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL").IsNull()) {
    ui::MessageDlg("Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!",
                   MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  if (F_Nota_Avulsa_Detalhe->NFeTrasmitidaForaSistema()) {
    ui::MessageDlg(
        "ATENÇÃO: Essa Nota Fiscal pertence a uma categoria que não transmite pelo Emissor "
        "Quorvane (eDoc).",
        MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  IImplementsEdoc* tela = nullptr;
  obterTelaEdoc(0, tela, conn_, EmpresaLista());
  if (Texto(Q_Nota_Saida, "ESPECIE") == "NFe") {
    tela->gerenciarNFe(static_cast<int>(Numero(Q_Nota_Saida, "ID_NOTA_FISCAL")));
  } else {
    LimpaClausulaIn(conn_, 10);
    const data::Bookmark atual = Q_Nota_Saida.GetBookmark();
    std::vector<int> linhas = DBGrid1->SelectedPositions();
    if (linhas.empty()) linhas.push_back(Q_Nota_Saida.RecNo() - 1);
    for (int posicao : linhas) {
      Q_Nota_Saida.SetRecNo(posicao + 1);
      if (!Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL").IsNull())
        InsereClausulaIn(conn_, 10, Q_Nota_Saida.FieldByName("ID_NOTA_FISCAL").Value());
    }
    Q_Nota_Saida.GotoBookmark(atual);
    tela->gerenciarNFSe(10);
  }
  Q_Nota_Saida.Close();
  Q_Nota_Saida.Open();
}

void TF_Nota_Avulsa::b_cancelaClick() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty()) return;
  const Variant nota = Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  if (!CancelamentoPeloDialogo(conn_, nota, utiliza_nfe, tipo_ambiente, tipo_emissor)) {
    ui::MessageDlg("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Kapro.",
                   MsgDlgType::Information, {ModalResult::Ok});
    return;
  }
  TF_Nota_Avulsa_Cancela dialogo(conn_, *this, this);
  dialogo.ShowModal();
  AtualizaLista();
}

void TF_Nota_Avulsa::SpeedButton1Click() {
  if (!Q_Nota_Saida.Active() || Q_Nota_Saida.IsEmpty()) return;
  if (!Confirma("Deseja liberar as Notas Selecionadas para uma nova impressão? ")) return;
  LiberaNovaImpressao(conn_, Q_Nota_Saida.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
  ui::MessageDlg("Processo concluído com sucesso!", MsgDlgType::Information, {ModalResult::Ok});
  AtualizaLista();
}

void TF_Nota_Avulsa::ValidarCategoria_ComValidacao(bool reserva) {
  avulsa::ValidarCategoria_ComValidacao(
      conn_, Q_Nota_Saida,
      ContextoNumeracao{EmpresaLista(), F_Nota_Avulsa_Detalhe->NOTA_SERVICO_ELETRONICA,
                        F_Nota_Avulsa_Detalhe->NFE_PRODUTOR_RURAL, utiliza_nfe, tipo_ambiente,
                        reserva},
      tipoNumeroNfe);
  numeroSugerido = Q_Nota_Saida.FieldByName("NOTA_SAIDA").Value();
  sugestaoSemValidacao = false;
}

void TF_Nota_Avulsa::ValidarCategoria_SemValidacao(bool reserva) {
  avulsa::ValidarCategoria_SemValidacao(
      conn_, Q_Nota_Saida,
      ContextoNumeracao{EmpresaLista(), 0, 0, utiliza_nfe, tipo_ambiente, reserva});
  numeroSugerido = Q_Nota_Saida.FieldByName("NOTA_SAIDA").Value();
  sugestaoSemValidacao = true;
}

void TF_Nota_Avulsa::NumeraAoGravar() {
  if (Q_Nota_Saida.State() != data::DataSetState::Insert || numeroSugerido.IsNullOrEmpty() ||
      Q_Nota_Saida.FieldByName("NOTA_SAIDA").Value().AsString() != numeroSugerido.AsString())
    return;
  if (sugestaoSemValidacao)
    ValidarCategoria_SemValidacao(true);
  else
    ValidarCategoria_ComValidacao(true);
}

bool TF_Nota_Avulsa::ExecutaPrintDialog() {
  return ui::Dialogs().Print(ui::PrintSettings{}).has_value();
}

}  // namespace kapro::avulsa

namespace kapro::avulsa {
namespace {

// The list as the export opens it.
const RegistraForm kRegistroLista("TF_Nota_Avulsa", {},
                                  [](db::Connection& conn, const ArgumentosForm&) {
                                    TF_Nota_Avulsa lista(conn);
                                    lista.ShowModal();
                                  });

// The detail form as "&Altera" of the list opens it on an invoice of the list's period, on one
// of its tabs (ABA 0 "Nota" to 7 "Container", hidden ones counted).
const RegistraForm kRegistroDetalhe(
    "TF_Nota_Avulsa_Detalhe", {"SEQUENCIAL_NOTA_SAIDA", "ABA"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      TF_Nota_Avulsa lista(conn);
      lista.FormShow();
      const Variant nota =
          ValorChave(Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_NOTA_SAIDA")));
      if (!lista.Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {nota}))
        throw Exception("Nota " + nota.AsString() + " fora da lista.");
      lista.F_Nota_Avulsa_Detalhe->PageControl1->setCurrentIndex(
          static_cast<int>(ArgumentoNumero(argumentos, "ABA")));
      lista.B_AlteraClick();
    });

}  // namespace
}  // namespace kapro::avulsa

namespace kapro::avulsa {
namespace {

// The item form as "&Modifica" of the items opens it, on one of its tabs (ABA 0 to 8).
const RegistraForm kRegistroItem(
    "TF_Nota_Avulsa_Detalhe_Item", {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_ITEM_NOTA_SERVICO", "ABA"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      TF_Nota_Avulsa lista(conn);
      lista.FormShow();
      const Variant nota =
          ValorChave(Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_NOTA_SAIDA")));
      if (!lista.Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {nota}))
        throw Exception("Nota " + nota.AsString() + " fora da lista.");
      TF_Nota_Avulsa_Detalhe& detalhe = *lista.F_Nota_Avulsa_Detalhe;
      detalhe.AbreDetalhes();
      const Variant item =
          ValorChave(Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_ITEM_NOTA_SERVICO")));
      if (!detalhe.Q_Item_Servico.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {item}))
        throw Exception("Item " + item.AsString() + " não pertence à nota.");
      detalhe.F_Nota_Avulsa_Detalhe_Item->PageControl1->setCurrentIndex(
          static_cast<int>(ArgumentoNumero(argumentos, "ABA")));
      detalhe.F_Nota_Avulsa_Detalhe_Item->AlteraRegistro(detalhe.Q_Item_Servico);
    });

// A stored export reference of an item in its form, as the page's "Altera" opens it.
void AbreReferenciaExportacao(db::Connection& conn, const ArgumentosForm& argumentos,
                              bool entrada) {
  TF_Nota_Avulsa lista(conn);
  lista.FormShow();
  const Variant nota = ValorChave(Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_NOTA_SAIDA")));
  if (!lista.Q_Nota_Saida.Locate("SEQUENCIAL_NOTA_SAIDA", {nota}))
    throw Exception("Nota " + nota.AsString() + " fora da lista.");
  TF_Nota_Avulsa_Detalhe& detalhe = *lista.F_Nota_Avulsa_Detalhe;
  detalhe.AbreDetalhes();
  const Variant item =
      ValorChave(Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_ITEM_NOTA_SERVICO")));
  if (!detalhe.Q_Item_Servico.Locate("SEQUENCIAL_ITEM_NOTA_SERVICO", {item}))
    throw Exception("Item " + item.AsString() + " não pertence à nota.");
  TF_Nota_Avulsa_Detalhe_Item& f = *detalhe.F_Nota_Avulsa_Detalhe_Item;
  f.AbreExportacao(entrada);
  data::Query& lista_referencias = entrada ? f.Q_ItemExportacao : f.Q_ItemExportacaoSaida;
  const Variant referencia =
      ValorChave(Variant(ArgumentoNumero(argumentos, "ID_ITEM_NOTA_EXPORTACAO")));
  if (!lista_referencias.Locate("ID_ITEM_NOTA_EXPORTACAO", {referencia}))
    throw Exception("Referência " + referencia.AsString() + " não pertence ao item.");
  if (entrada)
    f.F_Nota_Avulsa_Detalhe_item_exportacao->AlteraRegistro(lista_referencias);
  else
    f.F_NotaAvulsaDetalheItemExportacaoRemessa->AlteraRegistro(lista_referencias);
}

const RegistraForm kRegistroReferenciaEntrada(
    "TF_Nota_Avulsa_Detalhe_item_exportacao",
    {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_ITEM_NOTA_SERVICO", "ID_ITEM_NOTA_EXPORTACAO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      AbreReferenciaExportacao(conn, argumentos, true);
    });
const RegistraForm kRegistroReferenciaRemessa(
    "TF_NotaAvulsaDetalheItemExportacaoRemessa",
    {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_ITEM_NOTA_SERVICO", "ID_ITEM_NOTA_EXPORTACAO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      AbreReferenciaExportacao(conn, argumentos, false);
    });

}  // namespace
}  // namespace kapro::avulsa
