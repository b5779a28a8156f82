/*
 * Lists the outgoing invoices of one load list and drives what the user may do with them, from
 * printing and manual entry to cancelling, undoing and prescriptions. FormShow takes the load list
 * from Romaneio(), opens the queries in dependency order and settles which controls exist;
 * Q_Nota_FiscalAfterScroll then decides which buttons are enabled each time the cursor moves.
 * Editing runs through sub-forms that work on the shared Q_Nota_Fiscal, whose insert, post and
 * delete events fill, check and write the row. The cursor of that data set is shared state: loops
 * over the selection move it and must put it back.
 */
#include "billing/faturamento/U_nota_faturada.h"

#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/U_Faturamento_Nota_Saida_Item.h"

#include "billing/faturamento/U_Nota_Faturada_Detalhe_Impressao.h"
#include "billing/faturamento/U_Nota_Faturada_Dialogos.h"
#include "billing/faturamento/U_Nota_Fiscal_Cancela.h"
#include "billing/faturamento/U_Receituarios.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/auditoria.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/ui/layout.h"
#include "prints/duplicatas/sql_duplicatas.h"
#include "prints/outgoing/notas_faturadas.h"
#include "sales/lista/romaneio_pedidos.h"

namespace kapro {

namespace {

// One row per invoice of the load list, also one whose customer, category or company is missing
// (the list's total counts it). The trade name shown is the company name for a customer without
// one. Receivable titles related to both the invoice and its order.
const char* const kSqlNotaFiscal =
    "SELECT /*PRG#4492*/ NS.*, PE.NUMERO_PEDIDO, NVL(PE.MERCADO, 'I') TIPO_MERCADO, "
    "SUBSTR(KAPRO_VEN.CODIGO_NATUREZA(NS.SEQUENCIAL_NOTA_SAIDA), 1, 20) "
    "CODIGO_NATUREZA_OPERACAO_1, "
    "SUBSTR(KAPRO_VEN.DESCRICAO_NATUREZA(NS.SEQUENCIAL_NOTA_SAIDA), 1, 20) "
    "DESCRICAO_NATUREZA_OPERACAO, "
    "CP.DESCRICAO DESCRICAO_CATEGORIA, CP.OPERACAO OPERACAO_PEDIDO, CP.SERIE SERIE_CATEGORIA, "
    "CP.ESPECIE ESPECIE_CATEGORIA, CP.GERA_DOC_SEM_VALIDADE_FISCAL, "
    "TR.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, CL.RAZAO_SOCIAL, "
    "NVL(CL.NOME_FANTAZIA, CL.RAZAO_SOCIAL) NOME_FANTAZIA, "
    "CASE NS.SITUACAO WHEN 'G' THEN 'Gerada' WHEN 'I' THEN 'Impressa' WHEN 'C' THEN "
    "'Cancelada' WHEN 'R' THEN 'Denegada' END DESCRICAO_SITUACAO, "
    "CASE WHEN EC.TIPO = 'CO' THEN 'Sim' ELSE 'Não' END BOLETO, "
    "CASE WHEN EC.TIPO = 'CA' THEN 'Sim' ELSE 'Não' END DUPLICATA, "
    "(SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_ROMANEIO = "
    "NS.SEQUENCIAL_ROMANEIO AND N2.SEQUENCIAL_NOTA_SAIDA > 0 AND NVL(N2.ORIGEM, 'A') <> 'M') "
    "LINHA, "
    "(SELECT MAX(TO_NUMBER(KAPRO.SO_NUMERO(N3.NOTA_SAIDA))) FROM KAPRO_MAT.NOTA_SAIDA N3 WHERE "
    "N3.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO AND N3.SEQUENCIAL_NOTA_SAIDA > 0 AND "
    "NVL(N3.ORIGEM, 'A') <> 'M') MAIOR_NOTA, "
    "FU.ALTERAR_NOTA_SAIDA, 55 CODIGO_PAIS, KAPRO.SO_NUMERO(EM.CGC) CNPJ, "
    "EM.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EM.SIF, "
    "(SELECT COUNT(*) FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT WHERE "
    "RT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND RT.SEQUENCIAL_PEDIDO = "
    "NS.SEQUENCIAL_PEDIDO) EXISTE_TITULO "
    "FROM KAPRO_MAT.NOTA_SAIDA NS "
    "JOIN KAPRO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO "
    "LEFT JOIN KAPRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
    "LEFT JOIN KAPRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "NS.SEQUENCIAL_CATEGORIA_PEDIDO "
    "LEFT JOIN KAPRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = NS.CODIGO_EMPRESA "
    "JOIN KAPRO_RH.FUNCIONARIO FU ON FU.USERNAME = USER "
    "LEFT JOIN KAPRO_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = "
    "NS.SEQUENCIAL_TRANSPORTADORA "
    "LEFT JOIN KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "
    "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = PE.ID_ESPECIE_COBRANCA "
    "WHERE NS.SEQUENCIAL_ROMANEIO = :romaneio AND NS.SEQUENCIAL_ROMANEIO > 0 "
    "AND NS.SEQUENCIAL_NOTA_SAIDA > 0 AND NVL(NS.ORIGEM, 'A') <> 'M' "
    "ORDER BY TO_NUMBER(KAPRO.SO_NUMERO(NS.NOTA_SAIDA))";

// Assignments of the update statement. Only columns of NOTA_SAIDA itself belong here: the list
// query also brings joined and computed ones, such as RAZAO_SOCIAL or BOLETO, that have nowhere to
// be written. The sequence and the invoice number are not assigned, so an edit leaves both as they
// were inserted. TRUNC stores the dates without a time of day.
const char* const kCamposGravados =
    "SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO, CODIGO_EMPRESA = :CODIGO_EMPRESA, ESPECIE = "
    ":ESPECIE, SERIE = :SERIE, DATA_SAIDA = TRUNC(:DATA_SAIDA), DATA_EMISSAO = "
    "TRUNC(:DATA_EMISSAO), TOTAL_PRODUTOS = :TOTAL_PRODUTOS, DESCONTO = :DESCONTO, VALOR_TOTAL = "
    ":VALOR_TOTAL, "
    "QUANTIDADE_VOLUMES = :QUANTIDADE_VOLUMES, ESPECIE_VOLUMES = :ESPECIE_VOLUMES, MARCA = "
    ":MARCA, SITUACAO = :SITUACAO, SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO, PESO_LIQUIDO = "
    ":PESO_LIQUIDO, PESO_BRUTO = :PESO_BRUTO, CODIGO_CLIENTE = :CODIGO_CLIENTE, "
    "SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE = :TIPO_FRETE, FRETE = "
    ":FRETE, OBSERVACOES = :OBSERVACOES, SEQUENCIAL_CATEGORIA_PEDIDO = "
    ":SEQUENCIAL_CATEGORIA_PEDIDO, OBSERVACOES_CORPO = :OBSERVACOES_CORPO, SELO_FISCAL = "
    ":SELO_FISCAL, SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO, "
    "ALIQUOTA_FRETE = :ALIQUOTA_FRETE, SELO_FISCAL_NUMERO = :SELO_FISCAL_NUMERO, "
    "SELO_FISCAL_DIGITO = :SELO_FISCAL_DIGITO, SELO_FISCAL_SERIE = :SELO_FISCAL_SERIE";

// The column list and the value list must keep the same order, and each parameter bears the name
// of the field that fills it. A new stored column has to be added here and in kCamposGravados, or
// it is saved on one path and lost on the other.
const char* const kSqlInsereNota =
    "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, "
    "CODIGO_EMPRESA, ESPECIE, SERIE, DATA_SAIDA, DATA_EMISSAO, TOTAL_PRODUTOS, DESCONTO, "
    "VALOR_TOTAL, "
    "QUANTIDADE_VOLUMES, ESPECIE_VOLUMES, MARCA, SITUACAO, SEQUENCIAL_ROMANEIO, PESO_LIQUIDO, "
    "PESO_BRUTO, CODIGO_CLIENTE, SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, FRETE, OBSERVACOES, "
    "SEQUENCIAL_CATEGORIA_PEDIDO, OBSERVACOES_CORPO, SELO_FISCAL, SEQUENCIAL_CONDICAO_PAGAMENTO, "
    "ALIQUOTA_FRETE, SELO_FISCAL_NUMERO, SELO_FISCAL_DIGITO, SELO_FISCAL_SERIE) VALUES "
    "(:SEQUENCIAL_NOTA_SAIDA, :NOTA_SAIDA, :SEQUENCIAL_PEDIDO, :CODIGO_EMPRESA, :ESPECIE, "
    ":SERIE, TRUNC(:DATA_SAIDA), TRUNC(:DATA_EMISSAO), :TOTAL_PRODUTOS, :DESCONTO, :VALOR_TOTAL, "
    ":QUANTIDADE_VOLUMES, :ESPECIE_VOLUMES, :MARCA, :SITUACAO, :SEQUENCIAL_ROMANEIO, "
    ":PESO_LIQUIDO, :PESO_BRUTO, :CODIGO_CLIENTE, :SEQUENCIAL_TRANSPORTADORA, :TIPO_FRETE, "
    ":FRETE, :OBSERVACOES, :SEQUENCIAL_CATEGORIA_PEDIDO, :OBSERVACOES_CORPO, :SELO_FISCAL, "
    ":SEQUENCIAL_CONDICAO_PAGAMENTO, :ALIQUOTA_FRETE, :SELO_FISCAL_NUMERO, :SELO_FISCAL_DIGITO, "
    ":SELO_FISCAL_SERIE)";

// A sum without GROUP BY gives one row even for an empty load list, with a null that Numero turns
// into 0. NVL on SITUACAO matters: a null NOT IN ('C', 'R') is not true, so such an invoice would
// drop out of the total. Invoices of 100 printed, 50 generated and 30 cancelled add up to 150.
const char* const kSqlTotal =
    "SELECT /*PRG#4492*/ SUM(VALOR_TOTAL) VALOR_TOTAL FROM KAPRO_MAT.NOTA_SAIDA WHERE "
    "SEQUENCIAL_ROMANEIO = :romaneio AND SEQUENCIAL_NOTA_SAIDA > 0 AND NVL(SITUACAO, 'N') NOT "
    "IN ('C', 'R')";

// The weight comes from the invoice items, not from the PESO_LIQUIDO or PESO_BRUTO kept on the
// invoice. Cancelled and denied invoices are left out, and a load list without items gives 0
// rather than null.
const char* const kSqlPesoRomaneio =
    "SELECT /*PRG#4492*/ NVL(SUM(I.PESO), 0) PESO FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I JOIN "
    "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA WHERE "
    "NS.SEQUENCIAL_ROMANEIO = :sequencial_romaneio AND NVL(NS.SITUACAO, 'N') NOT IN ('C', 'R')";

// Read for the company of the load list. SeloUsado depends on UTILIZA_SELO_FISCAL and a manually
// added invoice takes its series from SERIE.
const char* const kSqlParametros =
    "SELECT /*PRG#4492*/ IMPRIME_FRETE_NOTA, UTILIZA_SELO_FISCAL, PERCENTUAL_BASE, SERIE, "
    "IMPRIME_TIPO_NOTA, IMPRIME_IPI_NOTA, DESCONTO_FRETE_ITEM, CFOP_FRETE_DE, CFOP_FRETE_FE, "
    "FORNECEDOR_FRETE, TRAVAR_FAT_VALOR_DIVERGENTE FROM KAPRO_VEN.PARAMETROS WHERE "
    "CODIGO_EMPRESA = :codigo_empresa";

// Kept apart from kSqlParametros because it is bound to EmpresaAtual, while the other is bound to
// the company of the load list; the two need not be the same company.
const char* const kSqlParametrosNFe =
    "SELECT /*PRG#4492*/ UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR FROM "
    "KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa";

// The carrier is a company of the group that transports (activity branch TRAN).
const char* const kSqlRomaneio =
    "SELECT /*PRG#4492*/ R.SEQUENCIAL_ROMANEIO FROM KAPRO_VEN.ROMANEIO R JOIN "
    "KAPRO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA "
    "JOIN KAPRO_FIS.EMPRESA E ON E.CGC = T.CGC WHERE R.SEQUENCIAL_ROMANEIO = "
    ":sequencial_romaneio AND E.RAMO_ATIVIDADE = 'TRAN'";

// Each row is a live invoice with no freight record yet, so an empty result means nothing is left
// to generate. It is also empty when the load list has no live invoice at all.
const char* const kSqlVerificaFreteCTRC =
    "SELECT /*PRG#4492*/ NS.SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA NS WHERE "
    "NS.SEQUENCIAL_ROMANEIO = :sequencial_romaneio AND NVL(NS.SITUACAO, 'N') NOT IN ('C', 'R') "
    "AND NOT EXISTS (SELECT 1 FROM KAPRO_PEC.FRETE_CTRC F WHERE F.SEQUENCIAL_NOTA_SAIDA = "
    "NS.SEQUENCIAL_NOTA_SAIDA)";

// Counts the orders of the load list whose agent has commission type 3. FormShow uses a count
// above zero to pick another duplicate statement.
const char* const kSqlVerificaMarchant =
    "SELECT /*PRG#4492*/ COUNT(*) QUANTIDADE FROM KAPRO_VEN.PEDIDO PE JOIN "
    "KAPRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = PE.CODIGO_REPRESENTANTE WHERE "
    "PE.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND RP.ID_TIPO_COMISSAO = 3";

// Gives 1 or 0 under the same column name as kSqlVerificaMarchant, and takes the same parameter
// name, which lets FormShow open both queries in one loop. A null DISTRIBUIR falls into the ELSE
// and gives 0.
const char* const kSqlVerificaDistribuicao =
    "SELECT /*PRG#4492*/ CASE WHEN DISTRIBUIR = 'C' THEN 1 ELSE 0 END QUANTIDADE FROM "
    "KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";

// Counts the order lots of the load list that are both marked as distributed and tied to an
// invoice item. Q_Nota_FiscalAfterDelete clears exactly these two marks, so deleting invoices
// brings the count down.
const char* const kSqlDistribuido =
    "SELECT /*PRG#4492*/ COUNT(*) QUANTIDADE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE IL JOIN "
    "KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM = IL.SEQUENCIAL_ITEM_PEDIDO JOIN "
    "KAPRO_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO WHERE "
    "PE.SEQUENCIAL_ROMANEIO = :sequencial_romaneio AND IL.DISTRIBUIDO = 1 AND "
    "IL.ID_ITEM_SAIDA_PRODUTO IS NOT NULL";

// Any row means the order already has a cancelled or denied invoice; Q_Nota_FiscalAfterScroll then
// keeps the delete button off for its generated one.
const char* const kSqlVerificaBExcluir =
    "SELECT /*PRG#4492*/ SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE "
    "SEQUENCIAL_PEDIDO = :sequencial_pedido AND SITUACAO IN ('C', 'R')";

// Looks at printed invoices only, so a seal on a generated or cancelled invoice does not count as
// taken. The caller binds the seal as it stands and adds no wildcard of its own.
const char* const kSqlSeloImpresso =
    "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I' AND SELO_FISCAL LIKE :SELO";

// The order is its customer's own agent on a pass-on commission.
const char* const kSqlAutoRepresentado =
    "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO PE JOIN KAPRO_FIN.REPRESENTANTE RP ON "
    "RP.CODIGO_REPRESENTANTE = PE.CODIGO_REPRESENTANTE JOIN KAPRO_FIN.CLIENTE CL ON "
    "CL.CODIGO_CLIENTE = PE.CODIGO_CLIENTE JOIN KAPRO_FIN.TIPO_COMISSAO TC ON "
    "TC.ID_TIPO_COMISSAO = RP.ID_TIPO_COMISSAO WHERE PE.SEQUENCIAL_PEDIDO = :PEDIDO AND "
    "RP.ID_ENTIDADE = CL.ID_ENTIDADE AND TC.COMPOSICAO = 'R'";

// Shared by the grid's text and the legend labels under it, so that the two cannot drift apart.
const QColor kVerde(0, 128, 0), kCinza(128, 128, 128), kTeal(29, 158, 165);

// Builds a grid column named "col" plus the field; the cell colouring finds the situation column
// by that name. Columns are read-only unless editavel is passed.
ui::GridColumn Coluna(const char* campo, const char* legenda, int caracteres,
                      bool editavel = false) {
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  const QFontMetrics medida(QApplication::font());
  // The width is the wider of the expected digits and the caption, plus a margin of 14. With
  // digits 7 pixels wide, 8 characters need 56; a caption of 60 pixels wins and the column becomes
  // 74 wide.
  c.Width = std::max(caracteres * medida.horizontalAdvance(QLatin1Char('0')),
                     medida.horizontalAdvance(QString::fromUtf8(legenda))) +
            14;
  c.Editable = editavel;
  return c;
}

// Reads a null as 0, so callers cannot tell a missing value from a zero. The flags tested against
// 1 rely on this: null means off.
double Numero(const data::Field& f) {
  return f.IsNull() ? 0 : f.AsFloat();
}

// The empty test comes first, so an empty text, as for an empty list, answers false without
// reading a character.
bool Comeca(const std::string& texto, char letra) {
  return !texto.empty() && texto[0] == letra;
}

}  // namespace

// Pads on the left with zeros up to QUANT characters and never cuts: "45" with 5 gives "00045",
// while "123456" with 5 comes back unchanged.
std::string RetZero(const std::string& ZEROS, int QUANT) {
  // The size is cast to int so that a text longer than QUANT gives a negative difference. In
  // unsigned arithmetic the difference would wrap to a huge count of zeros.
  const int falta = QUANT - static_cast<int>(ZEROS.size());
  return falta > 0 ? std::string(static_cast<size_t>(falta), '0') + ZEROS : ZEROS;
}

// Same rule as RetZero with blanks, which aligns the text to the right: "45" with 5 gives three
// blanks and "45". The length is counted in bytes, so an accented UTF-8 letter takes two places.
std::string RetRec(const std::string& Rec, int QUANT) {
  const int falta = QUANT - static_cast<int>(Rec.size());
  return falta > 0 ? std::string(static_cast<size_t>(falta), ' ') + Rec : Rec;
}

// Aligns to the left and, unlike RetZero and RetRec, also cuts: the result has exactly QUANT
// bytes. "AB" with 4 gains two blanks, "ABCDEF" with 4 becomes "ABCD", and a zero or negative
// QUANT gives an empty text.
std::string RetSpace(const std::string& Space, int QUANT) {
  std::string texto = Space;
  texto.resize(static_cast<size_t>(std::max(QUANT, 0)), ' ');
  return texto;
}

namespace faturamento {

// Builds the statements, buttons, menu, grid and sub-forms once. No load list is read here:
// whatever depends on it, including which buttons and columns show, is settled in FormShow, so the
// form can be shown again for another one.
TF_Nota_Faturada::TF_Nota_Faturada(db::Connection& conn,
                                   std::function<RomaneioNotaFaturada()> origem, QWidget* owner)
    : TNotaFaturadaTitulos(conn),
      TF_EntryGrid2(owner),
      Q_Total(&conn),
      Q_Peso_Romaneio(&conn),
      Q_Parametros(&conn),
      Q_Romaneio(&conn),
      Q_VerificaFreteCTRC(&conn),
      Q_VerificaMarchant(&conn),
      Q_VerificaDistribuicao(&conn),
      Q_Distribuido(&conn),
      Q_VerificaBExcluir(&conn),
      Q_Imprime_Nota(&conn),
      Q_Impressao_Duplicata(&conn),
      Q_Duplicata_Marchant(&conn),
      Q_Impressao_Duplicata_MetodoC(&conn),
      Q_DuplicataSemTitulo(&conn),
      Q_Receituario(&conn),
      Q_ConferePedido(&conn),
      Q_ConfereTitulo(&conn),
      Q_Doc(&conn),
      Q_Tit(&conn),
      Q_Item(&conn),
      Upd_Nota_Fiscal(&conn),
      conn_(conn),
      origem_(std::move(origem)) {
  setObjectName("F_Nota_Faturada");
  SetCaption("Notas Faturadas");
  resize(1180, 560);
  MarcaFormListaCriado();

  Q_Nota_Fiscal.SQL.SetText(kSqlNotaFiscal);
  // The list is a join, so it relies on Upd_Nota_Fiscal for statements that write NOTA_SAIDA
  // alone. With cached updates a post stays in memory until Q_Nota_FiscalAfterPost applies it.
  Q_Nota_Fiscal.SetCachedUpdates(true);
  Q_Nota_Fiscal.SetUpdateObject(&Upd_Nota_Fiscal);
  Upd_Nota_Fiscal.ModifySQL.SetText(std::string("UPDATE KAPRO_MAT.NOTA_SAIDA SET ") +
                                    kCamposGravados +
                                    " WHERE SEQUENCIAL_NOTA_SAIDA = :OLD_SEQUENCIAL_NOTA_SAIDA");
  Upd_Nota_Fiscal.InsertSQL.SetText(kSqlInsereNota);
  Upd_Nota_Fiscal.DeleteSQL.SetText(
      "DELETE FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :OLD_SEQUENCIAL_NOTA_SAIDA");
  Q_Total.SQL.SetText(kSqlTotal);
  Q_Peso_Romaneio.SQL.SetText(kSqlPesoRomaneio);
  Q_Parametros.SQL.SetText(kSqlParametros);
  Q_Romaneio.SQL.SetText(kSqlRomaneio);
  Q_VerificaFreteCTRC.SQL.SetText(kSqlVerificaFreteCTRC);
  Q_VerificaMarchant.SQL.SetText(kSqlVerificaMarchant);
  Q_VerificaDistribuicao.SQL.SetText(kSqlVerificaDistribuicao);
  Q_Distribuido.SQL.SetText(kSqlDistribuido);
  Q_VerificaBExcluir.SQL.SetText(kSqlVerificaBExcluir);
  Q_Imprime_Nota.SQL.SetText(prints::saida::kSqlImprimeNota);
  Q_Impressao_Duplicata.SQL.SetText(prints::duplicatas::kSqlImpressaoDuplicata);
  Q_Duplicata_Marchant.SQL.SetText(prints::duplicatas::kSqlDuplicataMarchant);
  Q_Impressao_Duplicata_MetodoC.SQL.SetText(prints::duplicatas::kSqlImpressaoDuplicataMetodoC);
  Q_DuplicataSemTitulo.SQL.SetText(prints::duplicatas::kSqlDuplicataSemTitulo);
  PreparaConsultasImpressao();
  Q_Receituario.SQL.SetText(SqlReceituarios(0));
  sql_impressao = Q_Imprime_Nota.SQL.Text();
  MainTable = &Q_Nota_Fiscal;

  // The base's own commands give way to the list's.
  for (ui::SpeedButton* b : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print}) {
    // Disabled as well as hidden, so these commands are off by either test: the menu handlers
    // below, for instance, look at isEnabled and not always at isVisible.
    b->setVisible(false);
    b->setEnabled(false);
  }
  for (ui::MenuItem* m : {Novo1, Altera1, Exclui1, Filtro1, Imprime1}) {
    m->setVisible(false);
    m->setEnabled(false);
  }
  // ArrumaBarra names the same buttons in the same order and places them itself. A button added
  // here has to be added there too, or it keeps its initial position and may overlap the others.
  auto botao = [this](const char* nome, const char* legenda, const char* dica = "") {
    return ToolBar1->AddButton(nome, legenda, dica);
  };
  B_Desfazer = botao("B_Desfazer", "&Desfazer",
                     "Exclui as Notas Fiscais geradas e volta a situação do Pedido para Aprovado.");
  b_imprime_nota = botao("b_imprime_nota", "&Nota Fiscal");
  b_imprime_boleto = botao("b_imprime_boleto", "&Boleto");
  b_imprime_duplicata = botao("b_imprime_duplicata", "&Duplicata");
  b_Selecionar = botao("b_Selecionar", "Selecionar &Todos");
  b_volumes = botao("b_volumes", "&Alterar Volumes", "Alterar volumes da nota");
  b_Exportacao_Frete = botao("b_Exportacao_Frete", "Gerar CTRC");
  SpeedButton2 = botao("SpeedButton2", "Alterar Obs", "Alterar Observação");
  SpeedButton1 = botao("SpeedButton1", "Liberar Notas");
  b_ordem_entrega = botao("b_ordem_entrega", "&Ordem Entrega");
  b_Adiciona = botao("b_Adiciona", "&Adiciona");
  b_modifica = botao("b_modifica", "&Modifica");
  b_excluir = botao("b_excluir", "&Exclui");
  b_Cancelar = botao("b_Cancelar", "&Cancela");
  b_receituario = botao("b_receituario", "&Receituário");

  B_Desfazer->OnClick = [this] { B_DesfazerClick(); };
  b_imprime_nota->OnClick = [this] { b_imprime_notaClick(); };
  b_imprime_boleto->OnClick = [this] { b_imprime_boletoClick(); };
  b_imprime_duplicata->OnClick = [this] { b_imprime_duplicataClick(); };
  b_Selecionar->OnClick = [this] { b_SelecionarClick(); };
  b_volumes->OnClick = [this] { b_volumesClick(); };
  b_Exportacao_Frete->OnClick = [this] { b_Exportacao_FreteClick(); };
  SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
  b_ordem_entrega->OnClick = [this] { b_ordem_entregaClick(); };
  b_Adiciona->OnClick = [this] { b_AdicionaClick(); };
  b_modifica->OnClick = [this] { b_modificaClick(); };
  b_excluir->OnClick = [this] { b_excluirClick(); };
  b_Cancelar->OnClick = [this] { b_CancelarClick(); };
  b_receituario->OnClick = [this] { b_receituarioClick(); };

  // The menu acts only where its button would.
  auto seVisivel = [](ui::SpeedButton* b) {
    // For add, modify and delete, whose buttons FormShow hides when manual billing is not
    // configured. Testing visibility as well stops Insert, Enter and Ctrl+Delete from reaching a
    // command the user cannot see.
    return [b] {
      if (b->isVisible() && b->isEnabled()) b->Click();
    };
  };
  auto seHabilitado = [](ui::SpeedButton* b) {
    // For the print and cancel commands, whose buttons this code disables but does not hide, so
    // the enabled state is enough.
    return [b] {
      if (b->isEnabled()) b->Click();
    };
  };
  PopupMenu2 = new ui::PopupMenu("PopupMenu2", this);
  NotaFiscal1 = PopupMenu2->Add("NotaFiscal1", "&Nota Fiscal", QKeySequence(Qt::ALT | Qt::Key_N),
                                seHabilitado(b_imprime_nota));
  Boleto1 = PopupMenu2->Add("Boleto1", "&Boleto", QKeySequence(Qt::ALT | Qt::Key_B),
                            seHabilitado(b_imprime_boleto));
  Duplicata1 = PopupMenu2->Add("Duplicata1", "&Duplicata", QKeySequence(Qt::ALT | Qt::Key_D),
                               seHabilitado(b_imprime_duplicata));
  SelecionarTodos1 =
      PopupMenu2->Add("SelecionarTodos1", "Selecionar &Todos", QKeySequence(Qt::ALT | Qt::Key_T),
                      [this] { b_SelecionarClick(); });
  Adiciona1 = PopupMenu2->Add("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert),
                              seVisivel(b_Adiciona));
  Modifica1 = PopupMenu2->Add("Modifica1", "&Modifica", QKeySequence(Qt::Key_Return),
                              seVisivel(b_modifica));
  Exclui2 = PopupMenu2->Add("Exclui2", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                            seVisivel(b_excluir));
  Cancela1 = PopupMenu2->Add("Cancela1", "&Cancela", QKeySequence(Qt::ALT | Qt::Key_C),
                             seHabilitado(b_Cancelar));
  Legenda1 = PopupMenu2->Add("Legenda1", "&Legenda", QKeySequence(Qt::ALT | Qt::Key_L), [] {});
  Popup = PopupMenu2;

  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  // Several invoices can be marked at once; the freight, release and prescription commands work on
  // the marked rows, others on the current row only.
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->SetDataSource(&DS_Nota_Fiscal);
  // The order is part of the contract: FormShow and Q_Nota_FiscalAfterInsert address columns by
  // position, 4 for the company name, 5 for the trade name and 10 for the seal number. A column
  // inserted before these shifts them all.
  DBGrid1->SetColumns({
      Coluna("NUMERO_PEDIDO", "Pedido", 8),
      Coluna("SEQUENCIAL_CATEGORIA_PEDIDO", "Categoria", 4, true),
      Coluna("NOTA_SAIDA", "Nota Fiscal", 8),
      Coluna("CODIGO_CLIENTE", "Cliente", 6),
      Coluna("RAZAO_SOCIAL", "Razão Social", 30),
      Coluna("NOME_FANTAZIA", "Fantasia", 30),
      Coluna("VALOR_TOTAL", "Valor", 12),
      Coluna("DESCRICAO_SITUACAO", "Situação", 9),
      Coluna("BOLETO", "Boleto", 4),
      Coluna("DUPLICATA", "Duplicata", 4),
      Coluna("SELO_FISCAL_NUMERO", "Selo Fiscal", 9, true),
      Coluna("SELO_FISCAL_DIGITO", "Díg.", 2, true),
      Coluna("SELO_FISCAL_SERIE", "Serie", 4, true),
      Coluna("DATA_EMISSAO", "Emissão", 10, true),
      Coluna("DATA_SAIDA", "Saída", 10, true),
  });
  DBGrid1->OnTitleClick = [this](int coluna) { OnCliqueTitulo(*DBGrid1, coluna); };
  DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
  {
    ui::DataSetModel* m = DBGrid1->Model();
    // The colours are applied in rising priority: first the background by field, then the
    // highlight of a marked row, which replaces both colours and returns. A marked row therefore
    // does not show its situation by colour.
    m->OnCellColor = [this, m](int posicao, int coluna, QColor& texto, QColor& fundo) {
      const std::string campo = m->Columns().at(static_cast<size_t>(coluna)).FieldName;
      if (campo.rfind("SELO_FISCAL_", 0) == 0) fundo = QColor(255, 255, 176);
      if (campo.rfind("DATA_", 0) == 0) fundo = QColor(223, 255, 255);
      const std::vector<int> marcadas = DBGrid1->SelectedPositions();
      if (std::find(marcadas.begin(), marcadas.end(), posicao) != marcadas.end()) {
        texto = Qt::white;
        fundo = DBGrid1->palette().color(QPalette::Highlight);
        return;
      }
      // The situation is taken from the model for the row being painted. Moving the data set's
      // cursor instead would fire the scroll event, and with it the button logic, in the middle of
      // painting.
      const std::string situacao =
          m->Text(m->RowOfPosition(posicao), m->ColumnIndex("colDESCRICAO_SITUACAO"));
      // Compares the texts produced by DESCRICAO_SITUACAO in the list query, so wording changed
      // there must change here. Printed invoices and those with no known situation fall through to
      // black.
      if (situacao == "Cancelada")
        texto = kCinza;
      else if (situacao == "Denegada")
        texto = kTeal;
      else if (situacao == "Gerada")
        texto = kVerde;
      else
        texto = Qt::black;
    };
  }
  Grid = DBGrid1;

  Label3 = new ui::Label("Label3", "", Client());
  Label4 = new ui::Label("Label4", "", Client());
  // Bound to its data source, so the weight follows when CalculaPeso reopens the query. Label3 and
  // Label4 are plain labels that FormShow and B_DesfazerClick fill by hand.
  DBText1 = new ui::DBText("DBText1", Client());
  DBText1->SetDataSource(&DS_Peso_Romaneio);
  DBText1->SetDataField("PESO");
  auto legenda = [this](const char* nome, const char* texto, const QColor& cor) {
    auto* l = new ui::Label(nome, texto, Client());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    return l;
  };
  ui::Lay(Client(),
          ui::Column({ui::Grow(DBGrid1),
                      ui::Row({ui::Caption("lblQuantidade", "Quantidade"), ui::Chars(Label3, 6),
                               ui::Caption("lblValorTotal", "Valor Total"), ui::Chars(Label4, 14),
                               ui::Caption("lblPesoTotal", "Peso Total"), ui::Chars(DBText1, 14),
                               ui::Stretch(), ui::Caption("lblLegenda", "  Legenda:"),
                               legenda("lblGerada", "Gerada", kVerde),
                               legenda("lblImpressa", "Impressa", Qt::black),
                               legenda("lblCancelada", "Cancelada", kCinza),
                               legenda("lblDenegada", "Denegada", kTeal)})}));

  Q_Nota_Fiscal.AfterScroll = [this](data::DataSet&) { Q_Nota_FiscalAfterScroll(); };
  // The formats are set again at every opening. FindField with the null test skips a column the
  // query does not bring, where FieldByName would be expected to find it.
  Q_Nota_Fiscal.AfterOpen = [this](data::DataSet& q) {
    for (const char* c : {"VALOR_TOTAL", "FRETE", "QUANTIDADE_VOLUMES", "TOTAL_PRODUTOS"})
      if (data::Field* f = q.FindField(c)) f->DisplayFormat = ",0.00";
    // Weights with the three places of their columns.
    for (const char* c : {"PESO_BRUTO", "PESO_LIQUIDO"})
      if (data::Field* f = q.FindField(c)) f->DisplayFormat = ",0.000";
    if (data::Field* f = q.FindField("DATA_EMISSAO")) f->DisplayFormat = "dd/mm/yyyy";
    if (data::Field* f = q.FindField("DATA_SAIDA")) f->DisplayFormat = "dd/mm/yyyy";
  };
  Q_Nota_Fiscal.AfterInsert = [this](data::DataSet&) { Q_Nota_FiscalAfterInsert(); };
  Q_Nota_Fiscal.BeforePost = [this](data::DataSet&) { Q_Nota_FiscalBeforePost(); };
  Q_Nota_Fiscal.AfterPost = [this](data::DataSet&) { Q_Nota_FiscalAfterPost(); };
  Q_Nota_Fiscal.BeforeDelete = [this](data::DataSet&) { Q_Nota_FiscalBeforeDelete(); };
  Q_Nota_Fiscal.AfterDelete = [this](data::DataSet&) { Q_Nota_FiscalAfterDelete(); };

  // Created once, kept hidden and reused for each add, change and delete. It must exist before any
  // row is posted, because Q_Nota_FiscalBeforePost reads the payment term code from its Edit3.
  F_Faturamento_Nota_Saida = new TF_Faturamento_Nota_Saida(conn, Q_Nota_Fiscal, this, this);
  F_Faturamento_Nota_Saida->hide();
  F_Nota_Faturada_Volumes = new TF_Nota_Faturada_Volumes(*this, this);
  // The prescriptions dialog prints by calling back into this form, so it must not outlive it; the
  // destructor deletes it explicitly.
  F_Receituarios = new TF_Receituarios(
      conn, [this] { Imprime_Receituario(); }, this);
  F_Nota_Faturada_Volumes->hide();
  // Publishes the entry form through the pointer of the same name in the outer namespace. The
  // latest list created owns that pointer.
  kapro::F_Faturamento_Nota_Saida = F_Faturamento_Nota_Saida;
}

// Takes the form apart in a fixed order: the published pointer, the data set, the sub-forms, and
// the controls last.
TF_Nota_Faturada::~TF_Nota_Faturada() {
  // Cleared only while it still points to this form's own entry form. If a second list was created
  // meanwhile, the pointer belongs to that one and has to survive.
  if (kapro::F_Faturamento_Nota_Saida == F_Faturamento_Nota_Saida)
    kapro::F_Faturamento_Nota_Saida = nullptr;
  Q_Nota_Fiscal.Close();
  MainTable = nullptr;
  // The sub-forms' grids watch this form's data sources: they go first.
  delete F_Nota_Faturada_Volumes;
  delete F_Receituarios;
  delete F_Faturamento_Nota_Saida;
  DestroyControls();
}

// Company 0 stands for "no invoice on the list" and gives an empty branch without a lookup, so
// each comparison with a branch code then fails.
std::string TF_Nota_Faturada::Ramo(double empresa) {
  return empresa == 0 ? std::string() : RamoAtividadeEmpresa(conn_, empresa);
}

// The two branches that share their own rules here: a proposed invoice number, the trade name in
// the grid, and the clean-up of titles and lots on deletion.
bool TF_Nota_Faturada::FrigOuSoap(double empresa) {
  const std::string ramo = Ramo(empresa);
  return ramo == "FRIG" || ramo == "SOAP";
}

// False until Q_Parametros is open, when the company has no parameter row, and when the flag is
// null. It decides whether the seal column shows, whether the grid may be edited and whether a
// seal is checked on saving.
bool TF_Nota_Faturada::SeloUsado() {
  return Q_Parametros.Active() && !Q_Parametros.IsEmpty() &&
         Numero(Q_Parametros.FieldByName("UTILIZA_SELO_FISCAL")) == 1;
}

// Reads everything afresh at each showing, in an order that matters: parameters before the seal
// column, the list before anything taken from its first invoice, and the user's rights before the
// final pass over the buttons.
void TF_Nota_Faturada::FormShow() {
  const RomaneioNotaFaturada r = Romaneio();
  // Bound before the base class shows the form, so that the main table already has its load list
  // should the base open it.
  Q_Nota_Fiscal.ParamByName("romaneio").SetAsFloat(r.romaneio);
  TF_EntryGrid2::FormShow();
  // The NF-e parameters, the configuration and the load list are read again at every showing.
  auto nfe = AbreConsulta(conn_, std::vector<std::string>{kSqlParametrosNFe},
                          {{"codigo_empresa", EmpresaAtual(conn_)}});
  // A company without a parameter row reads as 0 in all three values. The NF-e rule applies only
  // when the three are 1 together, so a single missing one turns it off.
  utiliza_nfe = nfe->IsEmpty() ? 0 : static_cast<int>(Numero(nfe->FieldByName("UTILIZA_NFE")));
  tipo_ambiente =
      nfe->IsEmpty() ? 0 : static_cast<int>(Numero(nfe->FieldByName("IDENTIFICACAO_AMBIENTE_NFE")));
  tipo_emissor = nfe->IsEmpty() ? 0 : static_cast<int>(Numero(nfe->FieldByName("TIPO_EMISSOR")));
  novo_registro = 0;
  const Variant controla = LeConfiguracao(conn_, "controla_formulario");
  // Null counts as 0. At 0 a printed invoice may be printed again directly; at 1 it first has to
  // be released, and only then can SpeedButton1 appear.
  controla_formulario = controla.IsNullOrEmpty() ? 0 : controla.AsFloat();
  forma_faturamento = LeConfiguracao(conn_, "forma_faturamento").AsString();
  SetCaption("Notas Faturadas  -  Romaneio: " + FormatFloat("0", r.romaneio));

  // Must be open before the next lines, since SeloUsado answers false on a closed query and the
  // seal column would be hidden.
  Q_Parametros.Close();
  Q_Parametros.ParamByName("codigo_empresa").SetAsFloat(r.empresa);
  Q_Parametros.Open();
  std::vector<ui::GridColumn> colunas = DBGrid1->Model()->Columns();
  colunas[10].Visible = SeloUsado();
  if (SeloUsado()) colunas[10].Width = 70;
  DBGrid1->SetColumns(colunas);

  B_Desfazer->setVisible(forma_faturamento == "P");
  const Variant manual = LeConfiguracao(conn_, "faturamento_manual");
  // Switches manual entry as a whole: without it the three buttons and their menu items are
  // hidden, and double click and shortcuts do nothing either.
  faturamento_manual_ = !manual.IsNullOrEmpty() && manual.AsFloat() == 1;
  for (ui::SpeedButton* b : {b_Adiciona, b_modifica, b_excluir}) b->setVisible(faturamento_manual_);
  for (ui::MenuItem* m : {Adiciona1, Modifica1, Exclui2}) m->setVisible(faturamento_manual_);

  Label3->clear();
  Label4->clear();
  // Has to come before the two labels, which read the list and the total it opens.
  Ativa_Query(r.romaneio);
  // LINHA is the same count on each row, so the current one will do. It includes cancelled and
  // denied invoices, while the total next to it leaves them out: three invoices of 100 with one
  // cancelled show 3 and 200.
  Label3->setText(QString::fromStdString(
      FormatFloat("0", Q_Nota_Fiscal.IsEmpty() ? 0 : Numero(Q_Nota_Fiscal.FieldByName("LINHA")))));
  Label4->setText(QString::fromStdString(
      FormatFloat("###,###,##0.00", Numero(Q_Total.FieldByName("VALOR_TOTAL")))));
  Q_Nota_Fiscal.First();

  // From here on the branch is that of the invoices listed, not of the load list's company. With
  // an empty list it is an empty text and the form takes the path of the general branches.
  const double empresaNota =
      Q_Nota_Fiscal.IsEmpty() ? 0 : Numero(Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA"));
  const std::string ramo = Ramo(empresaNota);
  b_volumes->setVisible(ramo == "OUTR");

  Q_Romaneio.Close();
  Q_Romaneio.ParamByName("sequencial_romaneio").SetAsFloat(r.romaneio);
  Q_Romaneio.Open();
  const Variant exportacao = LeConfiguracao(conn_, "EXPORTACAO_FRETE");
  // Two independent reasons to show the freight button: the configuration asks for it, or the load
  // list's carrier is a transport company of the group, in which case Q_Romaneio has a row.
  b_Exportacao_Frete->setVisible((!exportacao.IsNullOrEmpty() && exportacao.AsFloat() == 1) ||
                                 !Q_Romaneio.IsEmpty());
  if (b_Exportacao_Frete->isVisible()) AtualizaCaptionFrete();

  for (data::Query* q : {&Q_VerificaMarchant, &Q_VerificaDistribuicao}) {
    q->Close();
    q->ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(r.romaneio);
    q->Open();
  }

  colunas = DBGrid1->Model()->Columns();
  // Picks the name column and the duplicate statement together. Outside FRIG and SOAP it is the
  // company name and the common statement. Inside them it is the trade name; a distribution list
  // takes the Marchant statement, any other the MetodoC one, replaced by the one without titles
  // when there are invoices and some order's agent has commission type 3.
  if (ramo != "FRIG" && ramo != "SOAP") {
    colunas[4].Visible = true;
    colunas[5].Visible = false;
    SpeedButton1->setVisible(false);
    sql_impressao_duplicata = Q_Impressao_Duplicata.SQL.Text();
  } else {
    if (r.distribuido) b_Adiciona->setEnabled(false);
    colunas[4].Visible = false;
    colunas[5].Visible = true;
    // Releasing a printed invoice makes sense only where forms are controlled, and is not offered
    // when the three NF-e values are all 1.
    SpeedButton1->setVisible(controla_formulario == 1 &&
                             !(utiliza_nfe == 1 && tipo_ambiente == 1 && tipo_emissor == 1));
    if (r.Distribuicao()) {
      sql_impressao_duplicata = Q_Duplicata_Marchant.SQL.Text();
      Q_Distribuido.Close();
      Q_Distribuido.ParamByName("sequencial_romaneio").SetAsFloat(r.romaneio);
      Q_Distribuido.Open();
      // While no lot has been distributed, adding and deleting follow the user's own right to
      // alter invoices, which the query repeats on each row. Once lots are tied to invoices,
      // deletion is left to the list opened from the generation form.
      if (Numero(Q_Distribuido.FieldByName("QUANTIDADE")) <= 0) {
        const bool altera = !Q_Nota_Fiscal.IsEmpty() &&
                            Numero(Q_Nota_Fiscal.FieldByName("ALTERAR_NOTA_SAIDA")) == 1;
        b_Adiciona->setEnabled(altera);
        b_excluir->setEnabled(altera);
      } else {
        // The invoice generation form opens the list through its "Detalhes".
        b_excluir->setEnabled(r.distribuido);
      }
    } else {
      sql_impressao_duplicata = Q_Impressao_Duplicata_MetodoC.SQL.Text();
      if (!Q_Nota_Fiscal.IsEmpty() && Numero(Q_VerificaMarchant.FieldByName("QUANTIDADE")) > 0)
        sql_impressao_duplicata = Q_DuplicataSemTitulo.SQL.Text();
    }
  }
  DBGrid1->SetColumns(colunas);
  CalculaPeso();

  const Variant cancelar = conn_.SelectValue(
      "SELECT CANCELAR_PEDIDO FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)");
  // A user without an employee row, or with a null right, may not cancel.
  Permite_Cancelar = !cancelar.IsNullOrEmpty() && cancelar.AsFloat() == 1;
  b_Cancelar->setEnabled(!Q_Nota_Fiscal.IsEmpty() &&
                         Q_Nota_Fiscal.FieldByName("SITUACAO").AsString() == "I" &&
                         Permite_Cancelar);
  b_ordem_entrega->setVisible(ramo == "AGRI");
  PosicionaReceituario();
  // Opening the list and going to its first row may already have fired this event, before
  // Permite_Cancelar and Q_Distribuido were read again. Running it last gives the buttons their
  // final state from current values.
  Q_Nota_FiscalAfterScroll();
}

// Gives the marked positions only if the current invoice is among them; otherwise it warns and
// returns an empty list, which callers take as the sign to stop. This guards commands that also
// use the current row.
std::vector<int> TF_Nota_Faturada::SelecaoComAtual() {
  std::vector<int> marcadas = DBGrid1->SelectedPositions();
  // Positions count from 0 and RecNo from 1. With the cursor on the third row, RecNo 3 becomes 2
  // and is found in a selection of 0 and 2.
  if (marcadas.empty() ||
      std::find(marcadas.begin(), marcadas.end(), Q_Nota_Fiscal.RecNo() - 1) == marcadas.end()) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar a(s) nota(s) !", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    DBGrid1->setFocus();
    return {};
  }
  return marcadas;
}

// Closes the gaps left by hidden buttons by laying the shown ones side by side. With widths of 80,
// 70 and 60 and the second one hidden, the others go to 0 and 80.
void TF_Nota_Faturada::ArrumaBarra() {
  int esquerda = 0;
  for (QWidget* c :
       {static_cast<QWidget*>(B_Desfazer), static_cast<QWidget*>(b_imprime_nota),
        static_cast<QWidget*>(b_imprime_boleto), static_cast<QWidget*>(b_imprime_duplicata),
        static_cast<QWidget*>(b_Selecionar), static_cast<QWidget*>(b_volumes),
        static_cast<QWidget*>(b_Exportacao_Frete), static_cast<QWidget*>(SpeedButton2),
        static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(b_ordem_entrega),
        static_cast<QWidget*>(b_Adiciona), static_cast<QWidget*>(b_modifica),
        static_cast<QWidget*>(b_excluir), static_cast<QWidget*>(b_Cancelar),
        static_cast<QWidget*>(b_receituario), static_cast<QWidget*>(B_Sair)}) {
    // isHidden tells only whether the button itself was hidden. isVisible would also be false
    // while the window has not appeared yet, and nothing would be placed during FormShow.
    if (c->isHidden()) continue;
    c->move(esquerda, 0);
    esquerda += c->width();
  }
}

// Prescriptions are offered for the AGRI branch, on an invoice neither cancelled nor denied whose
// order category has an operation other than "R". The emptiness test stands before OPERACAO_PEDIDO
// is read, so an empty list never gets that far.
void TF_Nota_Faturada::PosicionaReceituario() {
  const double empresaNota =
      Q_Nota_Fiscal.IsEmpty() ? 0 : Numero(Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA"));
  const std::string situacao =
      Q_Nota_Fiscal.IsEmpty() ? "" : Q_Nota_Fiscal.FieldByName("SITUACAO").AsString();
  b_receituario->setVisible(Ramo(empresaNota) == "AGRI" && !Comeca(situacao, 'C') &&
                            !Comeca(situacao, 'R') && !Q_Nota_Fiscal.IsEmpty() &&
                            Q_Nota_Fiscal.FieldByName("OPERACAO_PEDIDO").AsString() != "R");
}

// Reopens the list and its total, keeping the user on the same invoice. The key is taken before
// closing, while the row can still be read; a list that was closed or empty has none and stays
// where it opens.
void TF_Nota_Faturada::Ativa_Query(double Sequencial_Romaneio) {
  const Variant atual = Q_Nota_Fiscal.Active() && !Q_Nota_Fiscal.IsEmpty()
                            ? Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value()
                            : Variant::Null();
  Q_Nota_Fiscal.Close();
  Q_Nota_Fiscal.ParamByName("romaneio").SetAsFloat(Sequencial_Romaneio);
  Q_Nota_Fiscal.Open();
  // The invoice may be gone, for instance after billing was undone; the list then falls back to
  // its first row.
  if (!atual.IsNull() && !Q_Nota_Fiscal.Locate("SEQUENCIAL_NOTA_SAIDA", {atual}))
    Q_Nota_Fiscal.First();
  Q_Total.Close();
  Q_Total.ParamByName("romaneio").SetAsFloat(Sequencial_Romaneio);
  Q_Total.Open();
}

void TF_Nota_Faturada::CalculaPeso() {
  Q_Peso_Romaneio.Close();
  Q_Peso_Romaneio.ParamByName("sequencial_romaneio").SetAsFloat(Romaneio().romaneio);
  Q_Peso_Romaneio.Open();
}

// The caption is also the button's mode: b_Exportacao_FreteClick compares this text to choose
// between generating and showing. A change of wording must be made in both places.
void TF_Nota_Faturada::AtualizaCaptionFrete() {
  Q_VerificaFreteCTRC.Close();
  Q_VerificaFreteCTRC.ParamByName("sequencial_romaneio").SetAsFloat(Romaneio().romaneio);
  Q_VerificaFreteCTRC.Open();
  b_Exportacao_Frete->setText(Q_VerificaFreteCTRC.IsEmpty() ? "CTRC" : "Gerar CTRC");
}

// Works out the buttons from the current row in layers, where a later rule overrides an earlier
// one. For b_Adiciona: first the user's right, then off in FRIG or SOAP when the list is already
// distributed, then on again for a generated invoice of a distribution list that has no
// distributed lot, if the user may alter.
void TF_Nota_Faturada::Q_Nota_FiscalAfterScroll() {
  // A row being inserted has no situation or rights to judge yet; the buttons stay as they were.
  if (Q_Nota_Fiscal.State() == data::DataSetState::Insert) return;
  const RomaneioNotaFaturada r = Romaneio();
  const bool vazio = !Q_Nota_Fiscal.Active() || Q_Nota_Fiscal.IsEmpty();
  const std::string situacao = vazio ? "" : Q_Nota_Fiscal.FieldByName("SITUACAO").AsString();
  const std::string descricao =
      vazio ? "" : Q_Nota_Fiscal.FieldByName("DESCRICAO_SITUACAO").AsString();
  const bool altera = !vazio && Numero(Q_Nota_Fiscal.FieldByName("ALTERAR_NOTA_SAIDA")) == 1;
  const double empresaNota = vazio ? 0 : Numero(Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA"));

  SpeedButton2->setEnabled(situacao == "G");
  // In the grid itself only the columns marked editable can be typed in, and only where seals are
  // used and the invoice is not printed yet.
  DBGrid1->SetReadOnly(!SeloUsado() || situacao == "I");
  // Billing is undone from the highest number downwards: with 101 to 103 on the list, only 103
  // enables the button. A text that is no number is given -1, which cannot match the 0 read from a
  // missing MAIOR_NOTA.
  B_Desfazer->setEnabled(!vazio && situacao != "I" &&
                         ConverteValor(Q_Nota_Fiscal.FieldByName("NOTA_SAIDA").AsString(), -1) ==
                             Numero(Q_Nota_Fiscal.FieldByName("MAIOR_NOTA")));
  if (b_Exportacao_Frete->isVisible()) {
    AtualizaCaptionFrete();
    b_Exportacao_Frete->setEnabled(!Comeca(situacao, 'C') && !Comeca(situacao, 'R'));
  }
  b_Adiciona->setEnabled(altera);
  const bool frig = FrigOuSoap(empresaNota);
  if (frig) {
    SpeedButton1->setEnabled(situacao == "I");
    if (r.distribuido) b_Adiciona->setEnabled(false);
  }
  if (descricao == "Cancelada" || descricao == "Denegada") {
    for (QWidget* b : {static_cast<QWidget*>(b_Cancelar), static_cast<QWidget*>(b_modifica),
                       static_cast<QWidget*>(b_excluir), static_cast<QWidget*>(b_imprime_nota)})
      b->setEnabled(false);
    NotaFiscal1->setEnabled(false);
  } else if (descricao == "Impressa") {
    b_modifica->setEnabled(false);
    b_excluir->setEnabled(false);
    b_Cancelar->setEnabled(Permite_Cancelar);
    NotaFiscal1->setEnabled(true);
    // With controlled forms a printed invoice cannot be printed again until SpeedButton1 sets it
    // back to generated. The menu item stays enabled, but its action tests this button first.
    b_imprime_nota->setEnabled(controla_formulario == 0);
  } else if (descricao == "Gerada") {
    b_imprime_nota->setEnabled(true);
    b_Cancelar->setEnabled(false);
    if (altera) {
      b_modifica->setEnabled(true);
      Q_VerificaBExcluir.Close();
      Q_VerificaBExcluir.ParamByName("sequencial_pedido")
          .SetValue(Q_Nota_Fiscal.FieldByName("SEQUENCIAL_PEDIDO").Value());
      Q_VerificaBExcluir.Open();
      // Runs its query at each stop on a generated invoice the user may alter. One cancelled or
      // denied invoice of the same order is enough to rule deletion out.
      b_excluir->setEnabled(Q_VerificaBExcluir.IsEmpty());
      if (r.Distribuicao() && Q_Distribuido.Active() &&
          Numero(Q_Distribuido.FieldByName("QUANTIDADE")) <= 0)
        b_Adiciona->setEnabled(true);
    } else {
      b_modifica->setEnabled(false);
      b_excluir->setEnabled(false);
    }
  }
  // In FRIG and SOAP the button is left alone; elsewhere it needs an order whose collection type
  // is "CA", which the query shows as "Sim".
  if (!frig)
    b_imprime_duplicata->setEnabled(!vazio &&
                                    Q_Nota_Fiscal.FieldByName("DUPLICATA").AsString() == "Sim");
  if (vazio) b_imprime_nota->setEnabled(false);
  if (Ramo(empresaNota) == "AGRI") PosicionaReceituario();
  // Comes last because the lines above may have shown or hidden the prescription button.
  ArrumaBarra();
}

// Builds the audit text from the current row, so it must be called while the invoice concerned is
// still current. A deletion reads "(Exclusão) - Nota Saída: 123 - Usuário: ... - Data: ...", with
// the date taken from the server and not from the desk.
std::string TF_Nota_Faturada::LinhaAuditoria(const std::string& acao, bool comNota, bool comValor) {
  std::string texto = acao;
  if (comNota) texto += " - Nota Saída: " + Q_Nota_Fiscal.FieldByName("NOTA_SAIDA").AsString();
  if (comValor) texto += " - Valor Total: " + Q_Nota_Fiscal.FieldByName("VALOR_TOTAL").AsString();
  return texto + " - Usuário: " + UsuarioBanco(conn_) +
         " - Data: " + DateToStr(DataServidor(conn_));
}

void TF_Nota_Faturada::b_AdicionaClick() {
  Log_Kapro = LinhaAuditoria("(Inclusão)", false, false);
  GravaLogAuditoria(conn_, Log_Kapro, "insert", "F_Nota_Faturada");
  // Lets Q_Nota_FiscalAfterInsert accept the row about to be inserted; it has to be set before the
  // entry form opens, or the insertion is undone.
  novo_registro = 1;
  F_Faturamento_Nota_Saida->NovoRegistro(Q_Nota_Fiscal);
  Ativa_Query(Romaneio().romaneio);
  CalculaPeso();
}

void TF_Nota_Faturada::b_modificaClick() {
  // Taken before the editor opens, so it records the total as it was. Saving then adds a second
  // line with the new one.
  Log_Kapro = LinhaAuditoria("(Alteração)", true, true);
  GravaLogAuditoria(conn_, Log_Kapro, "update", "F_Nota_Faturada");
  F_Faturamento_Nota_Saida->AlteraRegistro(Q_Nota_Fiscal);
  const RomaneioNotaFaturada r = Romaneio();
  Ativa_Query(r.romaneio);
  // Reloading fires the scroll event; this repeats the rule that a distributed list of these
  // branches takes no further invoices.
  if (FrigOuSoap(r.empresa) && r.distribuido) b_Adiciona->setEnabled(false);
  CalculaPeso();
}

void TF_Nota_Faturada::b_excluirClick() {
  Log_Kapro = LinhaAuditoria("(Exclusão)", true, false);
  GravaLogAuditoria(conn_, Log_Kapro, "delete", "F_Nota_Faturada");
  // Remembered before the deletion, because Q_Nota_FiscalAfterDelete runs when the row is no
  // longer current and still needs its sequence to find the lots.
  numero_nota = Numero(Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA"));
  F_Faturamento_Nota_Saida->ExcluiRegistro(Q_Nota_Fiscal);
  const RomaneioNotaFaturada r = Romaneio();
  if (FrigOuSoap(r.empresa) && r.distribuido) b_Adiciona->setEnabled(false);
  CalculaPeso();
}

void TF_Nota_Faturada::DBGrid1DblClick() {
  if (b_modifica->isVisible() && b_modifica->isEnabled()) b_modifica->Click();
}

// Fills the new row with its defaults: a sequence of its own, the load list and company on screen,
// and situation "G" for generated.
void TF_Nota_Faturada::Q_Nota_FiscalAfterInsert() {
  // A row can also be started without the button, for example by the grid. It is withdrawn and
  // Abort ends the operation silently, so only b_AdicionaClick can begin an invoice.
  if (novo_registro != 1) {
    Q_Nota_Fiscal.Cancel();
    Abort();
  }
  const RomaneioNotaFaturada r = Romaneio();
  data::DataSet& q = Q_Nota_Fiscal;
  q.FieldByName("SEQUENCIAL_NOTA_SAIDA")
      .SetAsFloat(ProximoSequencial(conn_, "KAPRO_mat.sq_nota_saida"));
  q.FieldByName("SEQUENCIAL_ROMANEIO").SetAsFloat(r.romaneio);
  q.FieldByName("CODIGO_EMPRESA").SetAsFloat(r.empresa);
  q.FieldByName("TIPO_FRETE").SetAsString("C");
  q.FieldByName("ESPECIE").SetAsString("NF");
  const std::string serie = Q_Parametros.Active() && !Q_Parametros.IsEmpty()
                                ? Q_Parametros.FieldByName("SERIE").AsString()
                                : std::string();
  q.FieldByName("SERIE").SetAsString(serie);
  q.FieldByName("FRETE").SetAsFloat(0);
  q.FieldByName("SITUACAO").SetAsString("G");
  // Provisional values for display; Q_Nota_FiscalBeforePost sets them from the order once one has
  // been chosen.
  q.FieldByName("BOLETO").SetAsString("Não");
  q.FieldByName("DUPLICATA").SetAsString("Não");
  const TDateTime hoje = DateOf(ui::Env().Now());
  q.FieldByName("DATA_EMISSAO").SetAsDateTime(hoje);
  q.FieldByName("DATA_SAIDA").SetAsDateTime(hoje);
  q.FieldByName("ALIQUOTA_FRETE").SetAsFloat(0);
  // Forgets the proposal of an earlier insertion, which might otherwise equal a number typed now
  // and cause it to be replaced on saving.
  numeroProposto_.clear();
  // Only these branches get a proposed number and a default carrier and volume type; in the others
  // the user enters them.
  if (FrigOuSoap(r.empresa)) {
    numeroProposto_ = ProximoNumeroSerie(serie);
    q.FieldByName("NOTA_SAIDA").SetAsString(numeroProposto_);
    q.FieldByName("SEQUENCIAL_TRANSPORTADORA")
        .SetValue(BuscaValorCampo(conn_, "KAPRO_ven.parametros", "SEQUENCIAL_TRANSPORTADORA",
                                  "CODIGO_EMPRESA", "", Variant(r.empresa)));
    q.FieldByName("ESPECIE_VOLUMES").SetAsString("CARNE BOVINA");
  }
  std::vector<ui::GridColumn> colunas = DBGrid1->Model()->Columns();
  colunas[10].Visible = SeloUsado();
  DBGrid1->SetColumns(colunas);
}

// Takes the highest number of the series over the whole table, not just this load list, and adds
// 1; a series with no invoice starts at "1". The comparison is numeric, since as text "999" would
// rank above "1000". Nothing is reserved, so the result holds only until someone else saves.
std::string TF_Nota_Faturada::ProximoNumeroSerie(const std::string& serie) {
  const Variant maior = conn_.SelectValue(
      "SELECT MAX(TO_NUMBER(KAPRO.SO_NUMERO(NOTA_SAIDA))) FROM KAPRO_mat.nota_saida WHERE "
      "SERIE = :SERIE",
      {Variant(serie)});
  return FormatFloat("0", maior.IsNull() ? 1 : maior.AsFloat() + 1);
}

// Last checks before the row is accepted: it renews the proposed number, derives the collection
// flags, and refuses a used seal or an order from another load list. Abort leaves the row in
// editing, so the user can correct it.
void TF_Nota_Faturada::Q_Nota_FiscalBeforePost() {
  data::DataSet& q = Q_Nota_Fiscal;
  // The proposed number is read again in the save's transaction, which writes alone: another
  // desk may have taken it while the invoice was being typed. A number typed by hand stays.
  if (q.State() == data::DataSetState::Insert && !numeroProposto_.empty() &&
      q.FieldByName("NOTA_SAIDA").AsString() == numeroProposto_) {
    // The renewed number is remembered as well as written. If a check below refuses the save, the
    // next attempt still recognises the number as proposed and renews it again.
    numeroProposto_ = ProximoNumeroSerie(q.FieldByName("SERIE").AsString());
    q.FieldByName("NOTA_SAIDA").SetAsString(numeroProposto_);
  }
  // The same rule as in the list query, "CO" for a bank slip and "CA" for a duplicate, applied
  // here because the row in memory does not get its computed columns from the database. An order
  // without a collection type gives "Não" twice.
  const Variant tipo = BuscaValorCampo(
      conn_, "KAPRO_VEN.Pedido P, KAPRO_FIN.Especie_Cobranca E", "E.Tipo", "P.Sequencial_Pedido",
      "E.id_especie_cobranca = P.id_especie_cobranca", q.FieldByName("SEQUENCIAL_PEDIDO").Value());
  q.FieldByName("BOLETO").SetAsString(tipo.AsString() == "CO" ? "Sim" : "Não");
  q.FieldByName("DUPLICATA").SetAsString(tipo.AsString() == "CA" ? "Sim" : "Não");
  // Checked on changes only, not on insertion, and only when the invoice carries a seal.
  if (SeloUsado() && q.State() == data::DataSetState::Edit &&
      !q.FieldByName("SELO_FISCAL").IsNull()) {
    const Variant impresso =
        conn_.SelectValue(kSqlSeloImpresso, {q.FieldByName("SELO_FISCAL").Value()});
    if (!impresso.IsNull() && impresso.AsFloat() > 0) {
      ui::MessageDlg(
          "Este número de Selo Fiscal já foi impresso em outra nota! Informe o número correto! ",
          ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    }
  }
  const Variant pedido = q.FieldByName("SEQUENCIAL_PEDIDO").Value();
  if (!pedido.IsNull()) {
    // The code typed in the entry form, as opposed to the internal sequence kept on the invoice.
    const std::string codigo = F_Faturamento_Nota_Saida->Edit3->Text();
    const double condicao = Numero(q.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    const Variant auto_ = conn_.SelectValue(kSqlAutoRepresentado, {pedido});
    // Acts only when all hold: the customer is its own agent, the invoice has no payment term yet
    // (null reads as 0) and a code other than "0" was typed. The term's sequence is then looked up
    // by that code, so it reaches the invoice.
    if (!auto_.IsNull() && auto_.AsFloat() > 0 && condicao == 0 && codigo != "0")
      q.FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
          .SetValue(BuscaValorCampo(conn_, "KAPRO_VEN.Condicao_Pagamento",
                                    "Sequencial_Condicao_Pagamento", "codigo_Condicao_Pagamento",
                                    "", Variant(codigo)));
    const Variant romaneio = BuscaValorCampo(conn_, "KAPRO_VEN.PEDIDO", "SEQUENCIAL_ROMANEIO",
                                             "SEQUENCIAL_PEDIDO", "", pedido);
    // An order on no load list is refused like one on another list: with list 21 on screen, an
    // order of list 20 or with a null list cannot be invoiced here.
    if (romaneio.IsNull() || romaneio.AsFloat() != Romaneio().romaneio) {
      ui::MessageDlg("O Pedido digitado não consta no Romaneio a ser Faturado !",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      Abort();
    }
  }
}

void TF_Nota_Faturada::Q_Nota_FiscalAfterPost() {
  // The action text ends in a dash and LinhaAuditoria adds another before the number, giving
  // "(Gravação) -  - Nota Saída: ". The replacement below cuts exactly the length of that prefix,
  // so a change to either text must be made in both.
  Log_Kapro = LinhaAuditoria("(Gravação) - ", true, true);
  // Two blanks after the dash, as the audit trail has always shown it.
  Log_Kapro.replace(0, std::string("(Gravação) -  - Nota Saída: ").size(),
                    "(Gravação) -  Nota Saída: ");
  GravaLogAuditoria(conn_, Log_Kapro, "update", "F_Nota_Faturada");
  // An invoice left without a number is not kept: it is deleted before the changes are applied,
  // and the delete events run for it as for any other.
  if (Q_Nota_Fiscal.FieldByName("NOTA_SAIDA").AsString().empty()) Q_Nota_Fiscal.Delete();
  // Written before the cache is committed: a commit alone would drop the change unwritten.
  Q_Nota_Fiscal.ApplyUpdates();
  Q_Nota_Fiscal.CommitUpdates();
}

// Only in FRIG and SOAP: removes the invoice's lines on the load list and its receivable titles.
// It has to happen before the deletion, while the current row still gives the invoice's sequence.
void TF_Nota_Faturada::Q_Nota_FiscalBeforeDelete() {
  const RomaneioNotaFaturada r = Romaneio();
  if (!FrigOuSoap(r.empresa)) return;
  const Variant nota = Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
  conn_.ExecSQL(
      "DELETE FROM KAPRO_ven.item_romaneio WHERE SEQUENCIAL_ROMANEIO = :R AND "
      "SEQUENCIAL_NOTA_SAIDA = :N",
      {Variant(r.romaneio), nota});
  // The titles go in the deletion's transaction, with the invoice row.
  auto titulos = AbreConsulta(conn_,
                              std::vector<std::string>{"SELECT SEQUENCIAL_TITULO_RECEBER FROM "
                                                       "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                                                       "WHERE SEQUENCIAL_NOTA_SAIDA = :N"},
                              {{"N", nota}});
  // The titles are reached through the table that relates them to the invoice, and one invoice may
  // have several, so each is deleted by its own key.
  for (titulos->First(); !titulos->Eof(); titulos->Next()) {
    conn_.ExecSQL("DELETE FROM KAPRO_fin.titulo_receber WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                  {titulos->FieldByName("SEQUENCIAL_TITULO_RECEBER").Value()});
  }
}

// On a distribution list of these branches, frees the lots the deleted invoice had taken. Both
// marks are cleared, so the lots leave the count in Q_Distribuido.
void TF_Nota_Faturada::Q_Nota_FiscalAfterDelete() {
  const RomaneioNotaFaturada r = Romaneio();
  if (!FrigOuSoap(r.empresa) || !r.Distribuicao()) return;
  auto lotes = AbreConsulta(
      conn_,
      std::vector<std::string>{
          "SELECT IL.ID_ITEM_PEDIDO_LOTE FROM KAPRO_VEN.ITEM_PEDIDO_LOTE IL JOIN "
          "KAPRO_VEN.ITEM_SAIDA_PRODUTO IT ON IT.SEQUENCIAL_ITEM_SAIDA = IL.ID_ITEM_SAIDA_PRODUTO "
          "WHERE IT.SEQUENCIAL_NOTA_SAIDA = :N AND IL.DISTRIBUIDO = 1"},
      {{"N", Variant(numero_nota)}});
  for (lotes->First(); !lotes->Eof(); lotes->Next()) {
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET DISTRIBUIDO = 0, ID_ITEM_SAIDA_PRODUTO = NULL "
        "WHERE ID_ITEM_PEDIDO_LOTE = :L",
        {lotes->FieldByName("ID_ITEM_PEDIDO_LOTE").Value()});
  }
}

void TF_Nota_Faturada::b_SelecionarClick() {
  // Moving to the first row selects that row alone: it goes first.
  Q_Nota_Fiscal.First();
  DBGrid1->selectAll();
}

// Gathers what the freight dialogs need: the load list, its freight mode and a pair of invoice and
// order for each marked row. The company is that of the last row visited.
frete::ContextoGerarFrete TF_Nota_Faturada::ContextoFrete() {
  frete::ContextoGerarFrete c;
  c.Romaneio = Romaneio().romaneio;
  const Variant modo = conn_.SelectValue(
      "SELECT FRETE FROM KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R", {Variant(c.Romaneio)});
  c.Frete = modo.IsNullOrEmpty() ? "" : modo.AsString();
  const int atual = Q_Nota_Fiscal.RecNo();
  for (int posicao : DBGrid1->SelectedPositions()) {
    // Positions start at 0 and RecNo at 1, so positions 0 and 2 visit records 1 and 3.
    Q_Nota_Fiscal.SetRecNo(posicao + 1);
    c.Notas.emplace_back(Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat(),
                         Q_Nota_Fiscal.FieldByName("SEQUENCIAL_PEDIDO").AsFloat());
    c.Empresa = Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA").AsFloat();
  }
  // Puts the user back on the invoice he was on; the test skips an empty list, which has no record
  // to return to.
  if (atual > 0) Q_Nota_Fiscal.SetRecNo(atual);
  return c;
}

void TF_Nota_Faturada::b_volumesClick() {
  F_Nota_Faturada_Volumes->AlteraRegistro(Q_Nota_Fiscal);
}

void TF_Nota_Faturada::SpeedButton2Click() {
  TF_AtualizaObservacaoNota dialogo(conn_, *this, this);
  dialogo.ShowModal();
}

void TF_Nota_Faturada::b_Exportacao_FreteClick() {
  if (!b_Exportacao_Frete->isEnabled()) return;
  if (DBGrid1->SelectedPositions().empty()) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar a(s) nota(s) !", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    return;
  }
  // The caption set by AtualizaCaptionFrete decides: while some invoice lacks a freight record the
  // generation opens, otherwise the dialog over the existing ones.
  if (b_Exportacao_Frete->text() == "Gerar CTRC")
    frete::AbreGerarFrete(conn_, ContextoFrete(), this);
  else if (b_Exportacao_Frete->isVisible()) {
    TF_Nota_Faturada_CTRC F_Nota_Faturada_CTRC(conn_, Romaneio().romaneio, this);
    // Handed over as a function, so the selection is read when the dialog asks for it and not when
    // it opens.
    F_Nota_Faturada_CTRC.Contexto = [this] { return ContextoFrete(); };
    F_Nota_Faturada_CTRC.ShowModal();
  }
  // Either dialog may have changed the freight records, so the button's mode is worked out again.
  if (b_Exportacao_Frete->isVisible()) AtualizaCaptionFrete();
}

// Works on the load list of the current invoice and not on the marked rows. An empty list has no
// invoice to take the company from, so nothing opens.
void TF_Nota_Faturada::b_imprime_boletoClick() {
  clausula_in.clear();
  if (Q_Nota_Fiscal.IsEmpty()) return;
  const RomaneioNotaFaturada romaneio = Romaneio();
  TF_Nota_Faturada_Detalhe_Impressao::Abre(
      conn_, Numero(Q_Nota_Fiscal.FieldByName("CODIGO_EMPRESA")),
      Numero(Q_Nota_Fiscal.FieldByName("SEQUENCIAL_ROMANEIO")), romaneio.Distribuicao(), this);
}

void TF_Nota_Faturada::B_DesfazerClick() {
  if (ui::MessageDlg("Deseja desfazer faturamento?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  const double romaneio = Romaneio().romaneio;
  // Joins a transaction that is already open; the commit below then also ends that one, with
  // whatever was pending in it.
  if (!conn_.InTransaction()) conn_.StartTransaction();
  try {
    conn_.ExecSQL(
        "BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:seq_romaneio, :sequencial_pedido); "
        "END;",
        {Variant(romaneio), Q_Nota_Fiscal.FieldByName("SEQUENCIAL_PEDIDO").Value()});
    conn_.Commit();
  } catch (...) {
    // Rolled back before the error goes on, so a half-undone billing does not remain in an open
    // transaction.
    if (conn_.InTransaction()) conn_.Rollback();
    throw;
  }
  ui::MessageDlg("Processamento Concluído!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  Ativa_Query(romaneio);
  // The list is ordered by number, so the last row holds the highest one left, the only kind on
  // which undoing is enabled. The user can go straight on to the next.
  Q_Nota_Fiscal.Last();
  Label3->setText(QString::fromStdString(
      FormatFloat("0", Q_Nota_Fiscal.IsEmpty() ? 0 : Numero(Q_Nota_Fiscal.FieldByName("LINHA")))));
  Label4->setText(QString::fromStdString(
      FormatFloat("###,###,##0.00", Numero(Q_Total.FieldByName("VALOR_TOTAL")))));
}

void TF_Nota_Faturada::b_CancelarClick() {
  // With all three values at 1 the cancellation is made in the issuer program and not here. The
  // same test hides the release button in FormShow.
  if (utiliza_nfe == 1 && tipo_ambiente == 1 && tipo_emissor == 1) {
    ui::MessageDlg("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor KAPRO.",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    return;
  }
  // The audit text of the invoice as it stands now; the dialog records it once the user has
  // confirmed the cancellation.
  Log_Kapro = LinhaAuditoria("(Cancelamento)", true, false);
  {
    // The block ends the dialog's life before the list it refers to is closed and opened again.
    TF_Nota_Fiscal_Cancela dialogo(conn_, *this);
    dialogo.ShowModal();
  }
  Ativa_Query(Romaneio().romaneio);
  CalculaPeso();
}

void TF_Nota_Faturada::b_ordem_entregaClick() {
  const double romaneio = Numero(Q_Nota_Fiscal.FieldByName("SEQUENCIAL_ROMANEIO"));
  ImprimeOrdemEntrega(conn_, romaneio, romaneio);
}

// Sets the marked invoices back to generated under a new number, so that they can be printed
// again. It asks for confirmation only after the selection has been stored.
void TF_Nota_Faturada::SpeedButton1Click() {
  Log_Kapro = LinhaAuditoria("(Liberação)", true, false);
  const std::vector<int> marcadas = SelecaoComAtual();
  if (marcadas.empty()) return;
  // The chosen invoices are passed to the statement through the table CLAUSULA_IN, under key 0.
  // Clearing it first removes what an earlier run left, such as one the user declined, which would
  // otherwise be updated as well.
  LimpaClausulaIn(conn_, 0);
  const int atual = Q_Nota_Fiscal.RecNo();
  for (int posicao : marcadas) {
    Q_Nota_Fiscal.SetRecNo(posicao + 1);
    InsereClausulaIn(conn_, 0, Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
  }
  Q_Nota_Fiscal.SetRecNo(atual);
  if (ui::MessageDlg("Deseja liberar as Notas Selecionadas para uma nova impressão? ",
                     ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // Adds 1000 to the number and makes the invoice generated, which enables printing again: 1234
  // becomes 2234.
  conn_.ExecSQL(
      "UPDATE /*PRG#4492*/ KAPRO_MAT.NOTA_SAIDA SET NOTA_SAIDA = TO_CHAR(TO_NUMBER(NOTA_SAIDA) + "
      "1000), SITUACAO = 'G' WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT CI.NUMERO FROM "
      "KAPRO.CLAUSULA_IN CI WHERE CI.CHAVE = 0)");
  if (conn_.InTransaction()) conn_.Commit();
  ui::MessageDlg("Processo concluído com sucesso!", ui::MsgDlgType::Information,
                 {ui::ModalResult::Ok});
  Ativa_Query(Romaneio().romaneio);
}

// Prepares prescriptions for the marked invoices and opens the dialog over them. Invoices that
// already have prescriptions are only listed; for the others an agronomist is asked for and the
// database package creates them. The list travels in CLAUSULA_IN under key 1, apart from the
// release command's key 0.
void TF_Nota_Faturada::b_receituarioClick() {
  F_Receituarios->Q_ReceituarioB.Close();
  LimpaClausulaIn(conn_, 1);
  const std::vector<int> marcadas = SelecaoComAtual();
  if (marcadas.empty()) return;
  // The current invoice's pesticides whose order item names no crop.
  std::string semCultura;
  // Only a warning and it stops nothing. The current invoice alone is examined, even with several
  // marked, which is why SelecaoComAtual insists that it be part of the selection. DISTINCT names
  // a product once even if it was billed in several items.
  auto produtos = AbreConsulta(
      conn_,
      std::vector<std::string>{
          "SELECT /*PRG#4492*/ DISTINCT P.CODIGO_PRODUTO FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO ISP "
          "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = ISP.SEQUENCIAL_NOTA_SAIDA "
          "JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO JOIN "
          "KAPRO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO AND "
          "IP.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO WHERE ISP.SEQUENCIAL_NOTA_SAIDA = :N "
          "AND IP.ID_CULTURA IS NULL AND EXISTS (SELECT 1 FROM KAPRO_VEN.PRODUTO PR WHERE "
          "PR.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND PR.UNIDADE_MEDIDA = P.UNIDADE_MEDIDA AND "
          "PR.QUANTIDADE_CAIXA = 1) ORDER BY P.CODIGO_PRODUTO"},
      {{"N", Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value()}});
  for (produtos->First(); !produtos->Eof(); produtos->Next())
    semCultura +=
        (semCultura.empty() ? "" : ",") + produtos->FieldByName("CODIGO_PRODUTO").AsString();
  if (!semCultura.empty())
    ui::MessageDlg("As receitas para os produtos " + semCultura +
                       " não foram geradas porque não possuem culturas no cadastro de pedidos !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  const int atual = Q_Nota_Fiscal.RecNo();
  // Keeps the bound controls from following the cursor through the loop. Each call needs its
  // EnableControls, so the restoring lines stand both in the catch and after the loop.
  Q_Nota_Fiscal.DisableControls();
  Variant agronomo;
  try {
    for (int posicao : marcadas) {
      Q_Nota_Fiscal.SetRecNo(posicao + 1);
      const std::string situacao = Q_Nota_Fiscal.FieldByName("DESCRICAO_SITUACAO").AsString();
      if (situacao == "Cancelada" || situacao == "Denegada") continue;
      const Variant nota = Q_Nota_Fiscal.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value();
      const Variant receitas = conn_.SelectValue(
          "SELECT /*PRG#4492*/ COUNT(*) FROM KAPRO_AGR.EMISSAO_RECEITUARIO ER JOIN "
          "KAPRO_VEN.ITEM_SAIDA_PRODUTO ISP ON ISP.SEQUENCIAL_ITEM_SAIDA = "
          "ER.SEQUENCIAL_ITEM_SAIDA WHERE ISP.SEQUENCIAL_NOTA_SAIDA = :N",
          {nota});
      // Prescriptions already issued are not created a second time; the invoice only joins the
      // list for the dialog.
      if (!receitas.IsNullOrEmpty() && receitas.AsFloat() > 0) {
        InsereClausulaIn(conn_, 1, nota);
        continue;
      }
      // Asked for at the first invoice that needs one and kept for the rest. If the user gives up,
      // that invoice is left out and the question returns at the next.
      if (agronomo.IsNullOrEmpty()) {
        TF_PesquisaGlobal pesquisa(&conn_, this);
        pesquisa.Query.SQL.SetText(
            "SELECT /*PRG#4492*/ distinct A.nome \"Nome\", A.Id_Agronomo \"Código\", A.cpf "
            "\"CPF\" from KAPRO_AGR.Agronomo A JOIN KAPRO_AGR.Agronomo_Art AA ON AA.Id_Agronomo "
            "= A.Id_Agronomo WHERE AA.encerrado = 0 AND UPPER(A.nome) LIKE :wordsearch ORDER BY "
            "A.nome");
        // The chosen value is bound as id_agronomo below, so the select must keep Id_Agronomo in
        // the column this points to.
        pesquisa.ResultField = 2;
        pesquisa.WordSearch = true;
        agronomo = pesquisa.Open();
      }
      if (agronomo.IsNullOrEmpty()) continue;
      InsereClausulaIn(conn_, 1, nota);
      conn_.ExecSQL(
          "BEGIN KAPRO_AGR.PKG_EMISSAO_RECEITUARIO.IMPRIME_RECEITUARIO(:id_agronomo, "
          ":sequencial_nota_saida); END;",
          {agronomo, nota});
      // Committed invoice by invoice: if the third one fails, the prescriptions of the first two
      // remain.
      if (conn_.InTransaction()) conn_.Commit();
    }
  } catch (...) {
    Q_Nota_Fiscal.SetRecNo(atual);
    Q_Nota_Fiscal.EnableControls();
    throw;
  }
  Q_Nota_Fiscal.SetRecNo(atual);
  Q_Nota_Fiscal.EnableControls();
  // Opened only now, after the loop has filled key 1; it was closed at the start so that it would
  // not keep the rows of an earlier selection.
  F_Receituarios->Q_ReceituarioB.Open();
  F_Receituarios->ShowModal();
}

void TF_Nota_Faturada::Imprime_Receituario() {
  Q_Receituario.Close();
  // Read again at each printing, so prescriptions issued since the last one are included.
  Q_Receituario.Open();
  ImprimeReceituarios(Q_Receituario, RDReceituario);
}

namespace {

// "abrir ... TF_Nota_Faturada SEQUENCIAL_ROMANEIO=N": the list on that load list as billing has
// it current.
RomaneioNotaFaturada LeRomaneio(db::Connection& conn, double romaneio) {
  // A load list that does not exist leaves the remaining members at their defaults and only the
  // number set; the form then opens on an empty list.
  RomaneioNotaFaturada r;
  r.romaneio = romaneio;
  auto q = AbreConsulta(
      conn,
      std::vector<std::string>{
          "SELECT R.CODIGO_EMPRESA, R.DISTRIBUIR, (SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO PE "
          "WHERE PE.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND " +
          romaneio::SqlPedidoMarchant("PE") +
          ") MARCHANT FROM KAPRO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = :R"},
      {{"R", Variant(romaneio)}});
  if (!q->IsEmpty()) {
    r.empresa = Numero(q->FieldByName("CODIGO_EMPRESA"));
    r.empresaCombo = r.empresa;
    r.distribuir = q->FieldByName("DISTRIBUIR").AsString();
    r.marchant = Numero(q->FieldByName("MARCHANT"));
  }
  return r;
}

// Registered while the program loads, so the form can be opened by name with a load list number.
// The lambda holds its own copy of the data, which stays the same for the life of the form, and
// ShowModal keeps the local form alive until it is closed.
const RegistraForm kRegistro("TF_Nota_Faturada", {"SEQUENCIAL_ROMANEIO"},
                             [](db::Connection& conn, const ArgumentosForm& a) {
                               const RomaneioNotaFaturada r =
                                   LeRomaneio(conn, ArgumentoNumero(a, "SEQUENCIAL_ROMANEIO"));
                               TF_Nota_Faturada form(conn, [r] { return r; });
                               form.ShowModal();
                             });

}  // namespace

}  // namespace faturamento

}  // namespace kapro
