/*
 * Builds and drives the e-document manager window, which shows one view at a time: a single
 * invoice, a service invoice, a load list, a purchase order's invoices, a received document, a
 * CT-e or an MDF-e. A Prepara routine calls MostraAba, which closes this form's lists, then opens
 * its own query, reads the company's parameters and, where the company works with the server, sets
 * up the client through configurarManager; the gerenciar routine then shows the window. The shared
 * state is which data set is open: listaAtiva, EmpresaDaLista and selecionarNFe look at that, not
 * at the visible page. Sets of notes reach the SQL as rows of KAPRO.CLAUSULA_IN under numeric
 * keys, so a key must be filled before the query that reads it is opened.
 */
#include "edoc/U_eDoc.h"
#include "edoc/dialogos_edoc.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <filesystem>
#include <fstream>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/duplicata_padrao.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "edoc/U_Inutilizacao_CTe.h"
#include "edoc/U_Inutilizacao_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocContingenciaEPEC.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/aba_viagem.h"
#include "edoc/cancelamento_edoc.h"
#include "edoc/carta_frete.h"
#include "edoc/comprovantes_edoc.h"
#include "edoc/documentos_edoc.h"
#include "edoc/envio_nfe.h"
#include "edoc/formularios_edoc.h"
#include "edoc/grava_edoc.h"
#include "edoc/modos_contingencia.h"
#include "edoc/ordem_abastecimento.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/app/form_registry.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "framework/forms/boleto_impressao.h"
#include "framework/reports/planilha.h"
#include "freight/integracao_safetrace.h"
#include "freight/viagem_ravex_soap.h"
#include "platform/net/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "prints/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "prints/duplicatas/sql_duplicatas.h"
#include "prints/outgoing/notas_faturadas.h"

namespace kapro {

// Set by the public constructor and cleared by the destructor only when it still points to the
// form being destroyed. With two forms alive it holds the one built last, and it stays null for a
// form built through the Nativo constructor alone.
TF_eDoc* F_eDoc = nullptr;

using edoc::Trim;

namespace {

// The observations of one note: the inbound invoice's ("ne") or the outgoing one's ("ns").
const char* const kSqlObservacoes =
    "SELECT 'ne' TIPO, OBSERVACOES_ADICIONAIS OBSERVACOES FROM KAPRO_MAT.NOTA_ENTRADA "
    "WHERE ID_NOTA_FISCAL = :ID_ENTRADA UNION ALL "
    "SELECT 'ns' TIPO, OBSERVACOES_CORPO OBSERVACOES FROM KAPRO_MAT.NOTA_SAIDA "
    "WHERE ID_NOTA_FISCAL = :ID_SAIDA";

// Reads the ids under list key 1, which selecionarNFe fills just before it opens this query. The
// outbound invoice, order and recipient are LEFT JOINs, so a note without them still comes back;
// without an order QTD_ITENS_LEITOR counts 0 and REENTREGA reads 'Não'.
const char* const kSqlSelecionadas =
    "SELECT N.ID_NOTA_FISCAL, N.SERIE, N.ESPECIE, N.NUMERO_DOCUMENTO, N.SITUACAO, N.CHAVE_ACESSO, "
    "KAPRO_NFE.DESCRICAO_SITUACAO(N.SITUACAO) SITUACAO_NOTA, "
    "KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(N.FORMA_EMISSAO) MODO, N.ID_ENTIDADE_DEST, "
    "D.NOME NOME_DEST, N.SEQUENCIAL_NOTA, N.TIPO_DOCUMENTO, N.FORMA_EMISSAO, "
    "E.RAZAO_SOCIAL NOME_EMPRESA, E.CIDADE || ' - ' || E.UF CIDADE, N.CODIGO_EMPRESA, "
    "0 ID_RECEPCAO_PRODUTO, 0 SEQUENCIAL_PEDIDO_DESTINO, "
    "(SELECT COUNT(*) FROM KAPRO_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = "
    "S.SEQUENCIAL_PEDIDO AND IP.MODO_EMBARQUE = 'L') QTD_ITENS_LEITOR, S.SEQUENCIAL_PEDIDO, "
    "0 FINALIZADA_TRANFERENCIA_PEDIDO, N.ORIGEM, 0 CTE_IMPORTADO_TERCEIRO, "
    "NVL(S.SEQUENCIAL_PEDIDO_FATURADO, 0) SEQUENCIAL_PEDIDO_FATURADO, "
    "CASE WHEN NVL(PD.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END REENTREGA "
    "FROM KAPRO_NFE.NOTA_FISCAL N "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "LEFT JOIN KAPRO_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO "
    "LEFT JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
    "WHERE N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1) "
    "ORDER BY N.DATA_CRIACAO, N.SERIE, N.ESPECIE, N.NUMERO_DOCUMENTO";

// One note by its id, so the view holds a single row and SEL is the constant 1. PROTOCOLO and
// PROTOCOLO_CANCELAMENTO stay null until their number exists, which avoids showing a lone ' - '.
// PreparaNFe reads IS_NFCE, which is 1 for model '65' and 0 for the rest, a null model included.
const char* const kSqlNFe =
    "SELECT 1 SEL, N.ID_NOTA_FISCAL, N.CODIGO_EMPRESA, N.CHAVE_ACESSO, N.NUMERO_DOCUMENTO, "
    "CASE WHEN N.MODELO_NF = '65' THEN 1 ELSE 0 END IS_NFCE, "
    "N.SERIE, N.SITUACAO, N.FORMA_EMISSAO, N.TIPO_DOCUMENTO, N.ORIGEM, N.ID_ENTIDADE_DEST, "
    "D.NOME NOME_DEST, N.DATA_EMISSAO, N.VALOR_TOTAL, N.USUARIO_CRIACAO, N.USUARIO_CANCELAMENTO, "
    "CASE WHEN N.TIPO_DOCUMENTO = 1 THEN 'Saída' ELSE 'Entrada' END TIPO, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_SITUACAO(N.SITUACAO), 1, 100) SITUACAO_NOTA, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(N.FORMA_EMISSAO), 1, 100) MODO, "
    "CASE WHEN N.NUMERO_PROTOCOLO IS NOT NULL THEN N.NUMERO_PROTOCOLO || ' - ' || "
    "TO_CHAR(N.DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS') END PROTOCOLO, "
    "CASE WHEN N.NUMERO_PROTOCOLO_CANCELAMENTO IS NOT NULL THEN N.NUMERO_PROTOCOLO_CANCELAMENTO "
    "|| ' - ' || TO_CHAR(N.DATA_CANCELAMENTO, 'DD/MM/YYYY HH24:MI:SS') END PROTOCOLO_CANCELAMENTO "
    "FROM KAPRO_NFE.NOTA_FISCAL N "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL";

// The load lists come from list key 14, which the caller fills before the open. Notes in 'P' or
// 'D' start ticked; the others start with SEL 0. QTDE_REENTREGA is one figure for all the lists
// under the key, repeated on each row: three redelivery orders give 3 on every line, however many
// notes each order has. The inner join leaves out an outbound invoice that has no row in
// NOTA_FISCAL.
const char* const kSqlRomaneio =
    "SELECT CASE WHEN N.SITUACAO IN ('P', 'D') THEN 1 ELSE 0 END SEL, N.ID_NOTA_FISCAL, "
    "N.NUMERO_DOCUMENTO, N.SERIE, SUBSTR(KAPRO_NFE.DESCRICAO_SITUACAO(N.SITUACAO), 1, 100) "
    "SITUACAO_NOTA, SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(N.FORMA_EMISSAO), 1, 100) MODO, "
    "D.NOME NOME_DEST, N.DATA_EMISSAO, N.VALOR_TOTAL, N.CHAVE_ACESSO, N.SITUACAO, "
    "N.DATA_SAIDA_ENTRADA, "
    "N.FORMA_EMISSAO, N.TIPO_DOCUMENTO, N.CODIGO_EMPRESA, S.SEQUENCIAL_ROMANEIO, "
    "S.SEQUENCIAL_NOTA_SAIDA, S.SEQUENCIAL_PEDIDO, S.PESO_BRUTO, "
    "CASE WHEN NVL(PD.REENTREGA, 0) = 1 THEN 'Sim' ELSE 'Não' END REENTREGA, "
    "(SELECT COUNT(DISTINCT S2.SEQUENCIAL_PEDIDO) FROM KAPRO_MAT.NOTA_SAIDA S2 "
    "JOIN KAPRO_VEN.PEDIDO P2 ON P2.SEQUENCIAL_PEDIDO = S2.SEQUENCIAL_PEDIDO "
    "WHERE P2.REENTREGA = 1 AND S2.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN "
    "WHERE CHAVE = 14)) QTDE_REENTREGA "
    "FROM KAPRO_MAT.NOTA_SAIDA S "
    "JOIN KAPRO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "LEFT JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO "
    "WHERE S.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 14) "
    "ORDER BY N.NUMERO_DOCUMENTO";

// The invoices of a cattle purchase order's settlements: the producer and purchase invoices,
// the return outbound invoice, the complementary outbound invoices and the return inbound
// invoice; each once the settlement is closed or the NF-e has been authorised, cancelled or
// denied.
const char* const kSqlOrdemCompra =
    "SELECT CASE WHEN N.SITUACAO IN ('P', 'D') THEN 1 ELSE 0 END SEL, X.TIPO, N.MODELO_NF MODELO, "
    "N.ESPECIE, N.SERIE, N.NUMERO_DOCUMENTO, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_SITUACAO(N.SITUACAO), 1, 100) SITUACAO_NOTA, "
    "SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(N.FORMA_EMISSAO), 1, 100) MODO, N.CATEGORIA, "
    "N.ID_ENTIDADE_DEST, D.NOME NOME_DEST, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA, N.VALOR_TOTAL, "
    "N.DATA_CRIACAO CRIACAO, N.ID_NOTA_FISCAL, N.CHAVE_ACESSO, N.SITUACAO, N.CODIGO_EMPRESA, "
    "N.TIPO_DOCUMENTO, N.FORMA_EMISSAO FROM ("
    "SELECT 'E' TIPO, E.ID_NOTA_FISCAL, A.ENCERRADO FROM KAPRO_PEC.ACERTO A "
    "JOIN KAPRO_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = A.ID_ACERTO "
    "JOIN KAPRO_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA "
    "WHERE A.ID_ORDEM_COMPRA_GADO = :ORDEM_NOTAS AND AN.TIPO_NOTA IN ('F', 'P') "
    "UNION ALL SELECT 'S' TIPO, S.ID_NOTA_FISCAL, A.ENCERRADO FROM KAPRO_PEC.ACERTO A "
    "JOIN KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = A.SEQ_NOTA_SAIDA_DEVOLUCAO "
    "WHERE A.ID_ORDEM_COMPRA_GADO = :ORDEM_DEVOLUCAO_SAIDA "
    "UNION ALL SELECT 'S' TIPO, S.ID_NOTA_FISCAL, A.ENCERRADO FROM KAPRO_PEC.ACERTO A "
    "JOIN KAPRO_PEC.ACERTO_NOTA_COMPLEMENTAR C ON C.ID_ACERTO = A.ID_ACERTO "
    "JOIN KAPRO_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA "
    "WHERE A.ID_ORDEM_COMPRA_GADO = :ORDEM_COMPLEMENTARES "
    "UNION ALL SELECT 'E' TIPO, E.ID_NOTA_FISCAL, A.ENCERRADO FROM KAPRO_PEC.ACERTO A "
    "JOIN KAPRO_MAT.NOTA_ENTRADA E ON E.SEQUENCIAL_NOTA_ENTRADA = A.SEQ_NOTA_ENTRADA_DEVOLUCAO "
    "WHERE A.ID_ORDEM_COMPRA_GADO = :ORDEM_DEVOLUCAO_ENTRADA) X "
    "JOIN KAPRO_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = X.ID_NOTA_FISCAL "
    "LEFT JOIN KAPRO_VEN.ENTIDADE D ON D.ID_ENTIDADE = N.ID_ENTIDADE_DEST "
    "WHERE NVL(X.ENCERRADO, 0) = 1 OR N.SITUACAO IN ('A', 'C', 'G') "
    "ORDER BY X.TIPO, N.ID_NOTA_FISCAL";

// One inbound invoice received through the DF-e distribution, of a company the user may work
// with.
const char* const kSqlNotasDestinadas =
    "SELECT NVL(NE.IMPORTADA, 0) IMPORTADA, NE.ID_NOTA_FISCAL, NE.SEQUENCIAL_NOTA_ENTRADA, "
    "NE.CODIGO_EMPRESA, UPPER(NE.ESPECIE) ESPECIE, NE.NOTA_ENTRADA, NE.SERIE, "
    "NE.CHAVE_ACESSO_NFE, NVL(NE.CODIGO_FORNECEDOR, NE.CODIGO_CLIENTE) CODIGO_EMITENTE, "
    "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) NOME_EMITENTE, NE.DATA_EMISSAO, NE.VALOR_TOTAL, "
    "CASE NE.SITUACAO WHEN 'A' THEN 'Aberta' WHEN 'F' THEN 'Fechada' WHEN 'C' THEN 'Cancelada' "
    "WHEN 'R' THEN 'Denegada' WHEN 'D' THEN 'Divergencias' WHEN 'V' THEN 'Advertencias' "
    "WHEN 'O' THEN 'Ag. Análise' WHEN 'L' THEN 'Análisado' ELSE 'Desconhecida' END "
    "SITUACAO_NOTA, 'Importação DFe' MODO, '-' PROTOCOLO, NE.USUARIO "
    "FROM KAPRO_MAT.NOTA_ENTRADA NE "
    "LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR "
    "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NE.CODIGO_CLIENTE "
    "WHERE NE.ID_NOTA_FISCAL = :ID_NOTA_FISCAL AND NE.CODIGO_EMPRESA IN "
    "(SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS)";

// The company is the driving table, so a company without parameters still gives one row with null
// server fields; configurarManager therefore tests each field as well as the empty result. SVC is
// derived from the company's state: 'SP' gives 'SVC-AN', while 'PR', absent from the list, gives
// 'SVC-RS'. An unset IDENTIFICACAO_AMBIENTE_NFE becomes 2.
const char* const kSqlParametros =
    "SELECT P.XML_USUARIO EDOC_USUARIO, P.XML_HOST EDOC_HOST, P.XML_PORTA EDOC_PORTA, "
    "P.XML_GRUPO EDOC_GRUPO, P.XML_SENHA EDOC_SENHA, "
    "P.EDOC_SERIE_SCAN, P.EDOC_MOTIVOS_CONTINGENCIA, P.EDOC_DELIMITADOR, "
    "KAPRO.SO_NUMERO(E.CGC) CNPJ, P.IMPRESSORAS_EDOC, "
    "CASE WHEN E.UF IN ('AC', 'AL', 'AP', 'DF', 'ES', 'MG', 'PB', 'RJ', 'RN', 'RO', 'RR', 'RS', "
    "'SC', 'SE', 'SP', 'TO') THEN 'SVC-AN' ELSE 'SVC-RS' END SVC, "
    "NVL(P.QTD_DIAS_NOTIFICACAO, 50) QTD_DIAS_NOTIFICACAO, E.CIDADE, E.CODIGO_EMPRESA, "
    "NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2) IDENTIFICACAO_AMBIENTE_NFE, P.ID_CSRT_RESP_TECNICO, "
    "NVL(P.ENVIA_HASH_RESP_TECNICO, 0) ENVIA_HASH_RESP_TECNICO, "
    "NVL(P.ATIVA_CONTROLE_EPEC, 0) ATIVA_CONTROLE_EPEC, "
    "NVL(P.CONTROLE_EPEC_INTERVALO, 0) CONTROLE_EPEC_INTERVALO, P.VERSAO_CTE_MODAL "
    "FROM KAPRO_FIS.EMPRESA E LEFT JOIN KAPRO_NFE.PARAMETROS P ON P.CODIGO_EMPRESA = "
    "E.CODIGO_EMPRESA WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA";

// A company without a sales-parameter row still returns a row, made of the defaults: UTILIZA_NFE
// 0, but PERMITE_CONTIGENCIA_FSDA 1, so that permission has to be switched off explicitly.
const char* const kSqlParametrosVendas =
    "SELECT NVL(V.UTILIZA_NFE, 0) UTILIZA_NFE, NVL(V.PERMITE_CONTIGENCIA_FSDA, 1) "
    "PERMITE_CONTIGENCIA_FSDA, NVL(V.NAO_ENVIAR_TRANSP_OP_INTERMUN, 0) "
    "NAO_ENVIAR_TRANSP_OP_INTERMUN, NVL(V.UTILIZA_MONITORAMENTO_VIAGEM, 0) "
    "UTILIZA_MONITORAMENTO_VIAGEM, E.TIPO_PESSOA FROM KAPRO_FIS.EMPRESA E "
    "LEFT JOIN KAPRO_VEN.PARAMETROS V ON V.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
    "WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA";

using edoc::Aviso;
using edoc::Erro;
using edoc::Texto;

}  // namespace

// The delegated constructor has built every control of MontaTela by the time this body runs, so
// the trip, CT-e and insurance parts can attach to them. F_eDoc is set before those parts are
// built. Since delegation has completed, an exception in the body runs the destructor, which
// clears F_eDoc again.
TF_eDoc::TF_eDoc(db::Connection& conn, QWidget* owner) : TF_eDoc(conn, owner, Nativo{}) {
  abaViagem_ = std::make_unique<TAbaViagem>(*this);
  btnComprovantePy->OnClick = [this] { btnComprovanteClick(*this); };
  F_eDoc = this;
  MontaAbaCTe();
  MontaAverbacaoCTe();
}

// The part both construction paths share. It leaves abaViagem_ null, builds no CT-e tab and does
// not touch F_eDoc, so code that may run on such a form has to test those pointers, as listaAtiva
// and MostraAba do. The data sources take the addresses of member queries, which ties them to this
// object's lifetime.
TF_eDoc::TF_eDoc(db::Connection& conn, QWidget* owner, Nativo)
    : TCF_Global_Form7(owner),
      conn_(conn),
      Q_NFe(&conn),
      Q_Romaneio(&conn),
      Q_OrdemCompra(&conn),
      Q_NotasDestinadas(&conn),
      Q_NFeSelecionada(&conn),
      Q_Parametros(&conn),
      Q_ParametrosVendas(&conn),
      Q_NFSe(&conn),
      DS_NFe(&Q_NFe),
      DS_Romaneio(&Q_Romaneio),
      DS_OrdemCompra(&Q_OrdemCompra),
      DS_NotasDestinadas(&Q_NotasDestinadas),
      DS_NFSe(&Q_NFSe),
      Q_Observacoes(&conn),
      DS_Observacoes(&Q_Observacoes) {
  setObjectName("F_eDoc");
  SetCaption("Gerenciador e-Doc");
  // The commands sit on the pages: no toolbar strip above them.
  Panel_ToolBar->setVisible(false);
  Q_NFe.SQL.SetText(kSqlNFe);
  // SEL is computed in the SELECT and belongs to no table. Cached updates keep the Edit and Post
  // of a tick in memory; without them each tick would be sent to the database as an update.
  Q_NFe.SetCachedUpdates(true);
  Q_Romaneio.SQL.SetText(kSqlRomaneio);
  Q_Romaneio.SetCachedUpdates(true);
  Q_OrdemCompra.SQL.SetText(kSqlOrdemCompra);
  Q_OrdemCompra.SetCachedUpdates(true);
  Q_NotasDestinadas.SQL.SetText(kSqlNotasDestinadas);
  Q_NFeSelecionada.SQL.SetText(kSqlSelecionadas);
  Q_NFeSelecionada.SetCachedUpdates(true);
  Q_Parametros.SQL.SetText(kSqlParametros);
  Q_ParametrosVendas.SQL.SetText(kSqlParametrosVendas);
  Q_Observacoes.SQL.SetText(kSqlObservacoes);
  Q_Observacoes.SetCachedUpdates(true);  // the dialog's memo edits it; the dialog writes
  edoc::LeCsrt(opcoesTx2);
  // 180000 ms are three minutes. The timer is single-shot, so each start gives btnAtualiza back
  // once and then stops.
  TimerAtualizaStatus.setInterval(180000);
  TimerAtualizaStatus.setSingleShot(true);
  QObject::connect(&TimerAtualizaStatus, &QTimer::timeout,
                   [this] { btnAtualiza->setEnabled(true); });
  // The form of emission is read from the combo at each tick, not captured here, so a change of
  // mode counts from the next tick on.
  QObject::connect(&TimerStandBy, &QTimer::timeout,
                   [this] { TrataIndicadoresContingencia(formaEmissaoNFe()); });
  // The formats are applied after each open because they are set on the field objects of the
  // opened data set. Each query that uses this handler must select VALOR_TOTAL.
  const auto formatos = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "#,0.00";
  };
  Q_NFe.AfterOpen = formatos;
  // Wraps the common handler instead of replacing it: the load list needs the two-decimal value
  // and also a weight with three decimals. The lambda copies formatos, since the local variable is
  // gone when the query opens.
  Q_Romaneio.AfterOpen = [formatos](data::DataSet& q) {
    formatos(q);
    q.FieldByName("PESO_BRUTO").DisplayFormat = "#,0.000";
  };
  Q_OrdemCompra.AfterOpen = formatos;
  Q_NotasDestinadas.AfterOpen = formatos;
  OnShow = [this] { FormShow(); };
  // Saves the printing preferences while the controls still hold them. The flag it receives is
  // left as it is, so this handler does not refuse the close, and preferencias_ may still be null
  // if the window never created it.
  OnCloseQuery = [this](bool&) {
    if (preferencias_) preferencias_->gravarPreferenciasImpressao();
  };
  OnClose = [this](ui::CloseAction&) { LimpaLog(); };
  MontaTela();
  MontaAvisoCertificado();
}

// The trip tab was built with a reference to this form, so it and the freight letter go while the
// form's members are intact. DestroyControls then removes the controls before the language
// destroys the member queries and data sources, so no grid or text is left bound to a dead data
// source.
TF_eDoc::~TF_eDoc() {
  if (F_eDoc == this) F_eDoc = nullptr;
  abaViagem_.reset();
  cartaFrete_.reset();
  DestroyControls();
}

// Creates every control once and opens no data. The order matters where a control is the parent of
// another or is named in a Lay call, which needs pointers already set. The click handlers capture
// only this and read the members when clicked, so they may name controls that are created later.
void TF_eDoc::MontaTela() {
  PageControl1 = new ui::PageControl("PageControl1", Client());
  TabSheetNFe = PageControl1->AddPage("TabSheetNFe", "NFe");
  TabSheetNFSe = PageControl1->AddPage("TabSheetNFSe", "NFSe");
  MontaAbaNFSe();
  TabSheetRomaneio = PageControl1->AddPage("TabSheetRomaneio", "Romaneio");
  TabSheetOrdemCompra = PageControl1->AddPage("TabSheetOrdemCompra", "Ordem de Compra");
  TabSheetDFe = PageControl1->AddPage("TabSheetDFe", " DFe ");
  MontaAbaMDFe();
  // A labelled field of a document tab.
  const auto textoDe = [](ui::TabSheet* aba, data::DataSource* ds) {
    // The outer lambda fixes the page and data source and returns this maker of bound texts. It
    // captures both by value because the outer call's parameters no longer exist when the maker is
    // used.
    return [aba, ds](const char* nome, const char* campo, int chars) {
      auto* t = new ui::DBText(nome, aba);
      t->SetDataSource(ds);
      t->SetDataField(campo);
      ui::SetChars(t, chars);
      return t;
    };
  };
  const auto texto = textoDe(TabSheetNFe, &DS_NFe);
  GroupCancelamento = new ui::GroupBox("GroupCancelamento", "Cancelamento", TabSheetNFe);
  auto* protCanc = new ui::DBText("DBTextProtocoloCancelamento", GroupCancelamento);
  protCanc->SetDataSource(&DS_NFe);
  protCanc->SetDataField("PROTOCOLO_CANCELAMENTO");
  auto* usuCanc = new ui::DBText("DBTextUsuarioCancelamento", GroupCancelamento);
  usuCanc->SetDataSource(&DS_NFe);
  usuCanc->SetDataField("USUARIO_CANCELAMENTO");
  ui::Lay(GroupCancelamento, ui::Fields({{"LabelProtCanc", "Protocolo", {ui::Grow(protCanc)}},
                                         {"LabelUsuCanc", "Feito por", {ui::Grow(usuCanc)}}}));
  // The texts are bound to DS_NFe, so they fill in when PreparaNFe opens the query and go blank
  // when MostraAba closes it. No code copies values into them.
  ui::Lay(TabSheetNFe,
          ui::Column(
              {ui::Fields({{"Label1", "ID", {texto("DBText1", "ID_NOTA_FISCAL", 10)}},
                           {"Label2", "Tipo", {texto("DBText2", "TIPO", 10)}},
                           {"Label3", "Documento", {texto("DBText3", "NUMERO_DOCUMENTO", 10)}},
                           {"Label4", "Entidade", {texto("DBText5", "ID_ENTIDADE_DEST", 10)}},
                           {"Label5", "Razão Social", {texto("DBText6", "NOME_DEST", 50)}},
                           {"Label6", "Data Emissão", {texto("DBText7", "DATA_EMISSAO", 12)}},
                           {"Label7", "Valor", {texto("DBText8", "VALOR_TOTAL", 14)}},
                           {"Label8", "Chave de Acesso", {texto("DBText4", "CHAVE_ACESSO", 46)}},
                           {"Label9", "Situação", {texto("DBText9", "SITUACAO_NOTA", 20)}},
                           {"Label10", "Modo", {texto("DBText10", "MODO", 20)}},
                           {"Label11", "Protocolo", {texto("DBText11", "PROTOCOLO", 40)}},
                           {"Label12", "Feito por", {texto("DBText12", "USUARIO_CRIACAO", 20)}}}),
               GroupCancelamento, ui::Stretch()}));

  DBTVRomaneio = new ui::DBGrid("DBTVRomaneio", TabSheetRomaneio);
  DBTVRomaneio->SetDataSource(&DS_Romaneio);
  {
    // The check box writes to SEL in the data set itself. A tick therefore is seen at once by
    // selecionarNFe, which walks the rows and looks for the value 1.
    ui::GridColumn sel = ui::GridColumn::Of("DBTVRomaneioSEL", "SEL", " ");
    sel.CheckBox = true;
    sel.Width = 28;
    ui::GridColumn valor = ui::GridColumn::Of("DBTVRomaneioValor", "VALOR_TOTAL", "Valor");
    valor.Width = 90;
    DBTVRomaneio->SetColumns(
        {sel, ui::GridColumn::Of("DBTVRomaneioID", "ID_NOTA_FISCAL", "ID"),
         ui::GridColumn::Of("DBTVRomaneioDoc", "NUMERO_DOCUMENTO", "Documento"),
         ui::GridColumn::Of("DBTVRomaneioSerie", "SERIE", "Série"),
         ui::GridColumn::Of("DBTVRomaneioSit", "SITUACAO_NOTA", "Situação"),
         ui::GridColumn::Of("DBTVRomaneioModo", "MODO", "Modo"),
         ui::GridColumn::Of("DBTVRomaneioDest", "NOME_DEST", "Destinatário"), valor,
         ui::GridColumn::Of("DBTVRomaneioChave", "CHAVE_ACESSO", "Chave de Acesso")});
  }
  const auto textoDFe = textoDe(TabSheetDFe, &DS_NotasDestinadas);
  ui::Lay(
      TabSheetDFe,
      ui::Column(
          {ui::Fields(
               {{"LabelDFe1", "ID", {textoDFe("DBTextDFe1", "ID_NOTA_FISCAL", 10)}},
                {"LabelDFe2", "Espécie", {textoDFe("DBTextDFe2", "ESPECIE", 10)}},
                {"LabelDFe3", "Documento", {textoDFe("DBTextDFe3", "NOTA_ENTRADA", 10)}},
                {"LabelDFe4", "Emitente", {textoDFe("DBTextDFe4", "CODIGO_EMITENTE", 10)}},
                {"LabelDFe5", "Razão Social", {textoDFe("DBTextDFe5", "NOME_EMITENTE", 50)}},
                {"LabelDFe6", "Data Emissão", {textoDFe("DBTextDFe6", "DATA_EMISSAO", 12)}},
                {"LabelDFe7", "Valor", {textoDFe("DBTextDFe7", "VALOR_TOTAL", 14)}},
                {"LabelDFe8", "Chave de Acesso", {textoDFe("DBTextDFe8", "CHAVE_ACESSO_NFE", 46)}},
                {"LabelDFe9", "Situação", {textoDFe("DBTextDFe9", "SITUACAO_NOTA", 20)}},
                {"LabelDFe10", "Modo", {textoDFe("DBTextDFe10", "MODO", 20)}},
                {"LabelDFe11", "Protocolo", {textoDFe("DBTextDFe11", "PROTOCOLO", 40)}},
                {"LabelDFe12", "Feito por", {textoDFe("DBTextDFe12", "USUARIO", 20)}}}),
           ui::Stretch()}));
  // Hidden from the start because a received document is the exception: MostraAba shows the page
  // again when PreparaDocumentoDestinado asks for it.
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetDFe), false);

  DBTVOrdemCompra = new ui::DBGrid("DBTVOrdemCompra", TabSheetOrdemCompra);
  DBTVOrdemCompra->SetDataSource(&DS_OrdemCompra);
  {
    ui::GridColumn sel = ui::GridColumn::Of("DBTVOrdemCompraSEL", "SEL", " ");
    sel.CheckBox = true;
    sel.Width = 28;
    ui::GridColumn id = ui::GridColumn::Of("DBTVOrdemCompraID", "ID_NOTA_FISCAL", "ID");
    // Hidden in the grid only. The field stays in the data set, where selecionarNFe and
    // restaurarSelecao read it to identify the note.
    id.Visible = false;
    ui::GridColumn valor = ui::GridColumn::Of("DBTVOrdemCompraValor", "VALOR_TOTAL", "Valor");
    valor.Width = 90;
    DBTVOrdemCompra->SetColumns(
        {sel, id, ui::GridColumn::Of("DBTVOrdemCompraTipo", "TIPO", "Tipo"),
         ui::GridColumn::Of("DBTVOrdemCompraDoc", "NUMERO_DOCUMENTO", "Documento"),
         ui::GridColumn::Of("DBTVOrdemCompraSerie", "SERIE", "Série"),
         ui::GridColumn::Of("DBTVOrdemCompraEspecie", "ESPECIE", "Espécie"),
         ui::GridColumn::Of("DBTVOrdemCompraSit", "SITUACAO_NOTA", "Situação"),
         ui::GridColumn::Of("DBTVOrdemCompraModo", "MODO", "Modo"),
         ui::GridColumn::Of("DBTVOrdemCompraDest", "NOME_DEST", "Entidade"),
         ui::GridColumn::Of("DBTVOrdemCompraEmissao", "DATA_EMISSAO", "Emissão"), valor,
         ui::GridColumn::Of("DBTVOrdemCompraChave", "CHAVE_ACESSO", "Chave de Acesso")});
  }
  ui::Lay(TabSheetOrdemCompra, ui::Column({ui::Grow(DBTVOrdemCompra)}));

  // The selection bar of the lists (load lists, purchase order).
  Panel4 = new ui::Panel("Panel4", Client());
  btnInverterSelecao = new ui::Button("btnInverterSelecao", "Inverter Seleção", Panel4);
  btnDesmarcarTodos = new ui::Button("btnDesmarcarTodos", "Desmarcar Todos", Panel4);
  btnSelecionarTodos = new ui::Button("btnSelecionarTodos", "Selecionar Todos", Panel4);
  // The argument is the mode of MarcaTodos: 2 inverts each row, while 0 and 1 are the very value
  // written to SEL.
  btnInverterSelecao->OnClick = [this] { MarcaTodos(2); };
  btnDesmarcarTodos->OnClick = [this] { MarcaTodos(0); };
  btnSelecionarTodos->OnClick = [this] { MarcaTodos(1); };
  btnObservacoes = new ui::Button("btnObservacoes", "Observações", Panel4);
  btnObservacoes->OnClick = [this] { observacoes(); };
  btnDesfazer = new ui::Button("btnDesfazer", "Desfazer Faturamento", Panel4);
  btnDesfazer->OnClick = [this] { btnDesfazerClick(); };
  btnExportaRomaneioExcel = new ui::Button("btnExportaRomaneioExcel", "Excel", Panel4);
  btnExportaRomaneioExcel->setToolTip("Exportar para Excel");
  // A closed or empty load list makes the click do nothing, so no empty sheet is produced.
  btnExportaRomaneioExcel->OnClick = [this] {
    if (Q_Romaneio.Active() && !Q_Romaneio.IsEmpty()) ExportaGridExcel(*DBTVRomaneio);
  };
  ui::Lay(Panel4, ui::Row({btnInverterSelecao, btnDesmarcarTodos, btnSelecionarTodos,
                           btnExportaRomaneioExcel, ui::Stretch(), btnDesfazer, btnObservacoes}));
  ui::Lay(TabSheetRomaneio, ui::Column({ui::Grow(DBTVRomaneio)}));

  Panel1 = new ui::Panel("Panel1", Client());
  const auto botao = [this](const char* nome, const char* texto) {
    return new ui::Button(nome, texto, Panel1);
  };
  btnEnvia = botao("btnEnvia", "Envia");
  btnResolve = botao("btnResolve", "Resolve");
  btnCancela = botao("btnCancela", "Cancela");
  LblDanfeDacte = new ui::Label("LblDanfeDacte", "DANFE", Panel1);
  LblDanfeDacte->setVisible(false);
  btnImprime = botao("btnImprime", "Imprime");
  btnPreview = botao("btnPreview", "Preview");
  btnReenviaEmail = botao("btnReenviaEmail", "Reenvia Email");
  btnExportaXml = botao("btnExportaXml", "Exporta XML");
  btnInutiliza = botao("btnInutiliza", "Inutiliza");
  BtnCertificados = botao("BtnCertificados", "Certificados");
  btnDocumentos = botao("btnDocumentos", "Documentos");
  btnComprovante = botao("btnComprovante", "Comprovantes");
  btnTermoCompromisso = botao("btnTermoCompromisso", "Termo Compromisso");
  BtnMonitoramento = botao("BtnMonitoramento", "Monitoramento");
  BtnMonitoramento->setVisible(false);
  btnContingencia = botao("btnContingencia", "EPEC");
  btnContingencia->setToolTip("Visualizar e Transmitir Documentos EPEC não Autorizados");
  // Both stay disabled until a view is chosen, since there is nothing to print before that;
  // MostraAba enables them.
  btnImprime->setEnabled(false);
  btnPreview->setEnabled(false);
  // The order of the tests decides who prints: the MDF-e view first, then a received document, and
  // imprimeNFe for whatever remains. A received document must be caught before the last branch
  // because its row is in Q_NotasDestinadas and Q_NFe is closed.
  btnImprime->OnClick = [this] {
    if (mdfeVisivel())
      comandoMDFe('T');
    else if (DocumentoDestinado())
      processarDocumentoDestinado("Imprimir");
    else
      imprimeNFe();
  };
  // Same order as printing, with one more branch: the service-invoice tab has its own preview and
  // has to be tested before previewNFe takes the rest.
  btnPreview->OnClick = [this] {
    if (mdfeVisivel())
      comandoMDFe('P');
    else if (DocumentoDestinado())
      processarDocumentoDestinado("Visualizar");
    else if (abaNFSeAtiva())
      previewNFSe();
    else
      previewNFe();
  };
  btnEnvia->OnClick = [this] { btnEnviaClick(); };
  btnResolve->OnClick = [this] { btnResolveClick(); };
  btnCancela->OnClick = [this] { btnCancelaClick(); };
  btnInutiliza->OnClick = [this] { btnInutilizaClick(); };
  btnReenviaEmail->OnClick = [this] { btnReenviaEmailClick(); };
  btnExportaXml->OnClick = [this] { btnExportaXmlClick(); };
  btnContingencia->OnClick = [this] { btnContingenciaClick(); };
  BtnCertificados->OnClick = [this] { BtnCertificadosClick(); };
  btnDocumentos->OnClick = [this] { btnDocumentosClick(); };
  btnComprovante->OnClick = [this] { btnComprovanteClick(*this); };
  btnTermoCompromisso->OnClick = [this] { btnTermoCompromissoClick(); };
  btnTermoCompromisso->setVisible(false);
  // The button's visibility depends on the page, so it is worked out again at each page change,
  // including those MostraAba causes. Passing the button as the context object ends the connection
  // when the button is destroyed.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, btnTermoCompromisso,
                   [this](int) { mostrarTermoCompromisso(); });
  BtnMonitoramento->OnClick = [this] { BtnMonitoramentoClick(); };
  BtnCertificados->setVisible(false);

  auto* grupoProgresso = new ui::GroupBox("GroupBoxProgresso", "Progresso", Panel1);
  RichProgresso = new QTextEdit(grupoProgresso);
  RichProgresso->setObjectName("RichProgresso");
  RichProgresso->setReadOnly(true);
  ui::Lay(grupoProgresso, ui::Column({ui::Grow(RichProgresso)}));

  GroupBoxEdoc = new ui::GroupBox("GroupBoxEdoc", "Gerenciador e-Doc", Panel1);
  lblAmbiente = new ui::Label("lblAmbiente", "", GroupBoxEdoc);
  lblSefaz = new ui::Label("lblSefaz", "", GroupBoxEdoc);
  lblScan = new ui::Label("lblScan", "", GroupBoxEdoc);
  comboModo = new ui::ComboBox("comboModo", GroupBoxEdoc);
  // Called here because it needs comboModo to exist; it gives the combo a valid mode before any
  // parameters are read.
  carregarModosNFe();
  // Qt emits activated only for a choice made by the user. Filling the combo or setting its index
  // in code, as carregarModosNFe does, therefore does not run comboModoCloseUp. With
  // currentIndexChanged each reload of the modes would look like a change of mode.
  QObject::connect(comboModo, QOverload<int>::of(&QComboBox::activated),
                   [this](int) { comboModoCloseUp(); });
  btnAtualiza = new ui::Button("btnAtualiza", "Atualiza", GroupBoxEdoc);
  btnAtualiza->setToolTip("Consulta e Atualiza Status Serviço");
  btnAtualiza->OnClick = [this] { btnAtualizaClick(); };
  GroupBoxMotivoContingencia =
      new ui::GroupBox("GroupBoxMotivoContingencia", "Motivo Contingência", GroupBoxEdoc);
  ComboBoxMotivoContingencia =
      new ui::ComboBox("ComboBoxMotivoContingencia", GroupBoxMotivoContingencia);
  ui::Lay(GroupBoxMotivoContingencia, ui::Column({ui::Grow(ComboBoxMotivoContingencia)}));
  GroupBoxMotivoContingencia->setVisible(false);
  CheckUtilizaImpressaoEdoc = new QCheckBox("Utilizar Gerenciador eDoc", GroupBoxEdoc);
  CheckUtilizaImpressaoEdoc->setObjectName("CheckUtilizaImpressaoEdoc");
  ComboBoxImpressoras = new ui::ComboBox("ComboBoxImpressoras", GroupBoxEdoc);
  ComboBoxImpressoras->setVisible(false);
  // clicked comes from the user, not from setChecked, so restoring a stored preference does not
  // trigger the handler. Without a preferences object the click has no further effect.
  QObject::connect(CheckUtilizaImpressaoEdoc, &QCheckBox::clicked, [this] {
    if (preferencias_) preferencias_->CheckUtilizaImpressaoEdocClick();
  });
  ui::Lay(GroupBoxEdoc,
          ui::Column({ui::Fields({{"LabelAmbiente", "Ambiente", {ui::Grow(lblAmbiente)}},
                                  {"LabelModo", "Modo", {ui::Grow(comboModo)}},
                                  {"LabelSefaz", "Situação SEFAZ", {ui::Grow(lblSefaz)}},
                                  {"LabelScan", "Situação SCAN", {ui::Grow(lblScan)}}}),
                      btnAtualiza, GroupBoxMotivoContingencia,
                      ui::Row({CheckUtilizaImpressaoEdoc, ui::Grow(ComboBoxImpressoras)}),
                      ui::Stretch()}));

  pnlAlerta = new ui::Panel("pnlAlerta", Panel1);
  lblTextoDocumentosPendentes =
      new ui::Label("lblTextoDocumentosPendentes",
                    "Documentos em Contingência não Autorizados: %s (Transmitir)", pnlAlerta);
  ui::Lay(pnlAlerta, ui::Row({lblTextoDocumentosPendentes, btnContingencia, ui::Stretch()}));
  pnlAlerta->setVisible(false);

  lblOperacoes = new ui::Label("LabelOperacoes", "Operações", Panel1);
  ui::Lay(
      Panel1,
      ui::Column({ui::Row({lblOperacoes, btnEnvia, btnResolve, btnCancela, LblDanfeDacte,
                           btnImprime, btnPreview, btnReenviaEmail, btnExportaXml, btnInutiliza,
                           btnDocumentos, BtnCertificados, btnComprovante, BtnMonitoramento,
                           btnTermoCompromisso, ui::Stretch()}),
                  pnlAlerta, ui::Row({ui::Grow(grupoProgresso, 3), ui::Grow(GroupBoxEdoc, 2)})}));

  // Companies that print their invoices on paper forms.
  Pnl_Impressao = new ui::Panel("Pnl_Impressao", Client());
  const auto botaoImpressao = [this](const char* nome, const char* texto) {
    return new ui::Button(nome, texto, Pnl_Impressao);
  };
  btnImprimeNota = botaoImpressao("btnImprimeNota", "Imprime");
  BtnCancelaIntegral = botaoImpressao("BtnCancelaIntegral", "Integral");
  BtnCancelaFormulario = botaoImpressao("BtnCancelaFormulario", "Formulário");
  btnImprimeNota->OnClick = [this] { btnImprimeNotaClick(); };
  // The argument tells the two paper cancellations apart: 0 comes from the "Integral" button and 1
  // from "Formulário".
  BtnCancelaIntegral->OnClick = [this] { cancelarImpressao(0); };
  BtnCancelaFormulario->OnClick = [this] { cancelarImpressao(1); };
  btnComprovantePy = botaoImpressao("btnComprovantePy", "Comprovante");
  btnDocumentosPy = botaoImpressao("btnDocumentosPy", "Documentos");
  btnDocumentosPy->OnClick = [this] { btnDocumentosClick(); };
  auto* grupoOperacoesPy = new ui::GroupBox("GroupBoxOperacoesPy", "Operações", Pnl_Impressao);
  ui::Lay(grupoOperacoesPy, ui::Row({btnImprimeNota}));
  auto* grupoCancelamentoPy =
      new ui::GroupBox("GroupBoxCancelamentoPy", "Cancelamento", Pnl_Impressao);
  ui::Lay(grupoCancelamentoPy, ui::Row({BtnCancelaIntegral, BtnCancelaFormulario}));
  auto* grupoExtrasPy = new ui::GroupBox("GroupBoxExtrasPy", "Extras", Pnl_Impressao);
  ui::Lay(grupoExtrasPy, ui::Row({btnComprovantePy, btnDocumentosPy}));
  ui::Lay(Pnl_Impressao,
          ui::Row({grupoOperacoesPy, grupoCancelamentoPy, grupoExtrasPy, ui::Stretch()}));
  Pnl_Impressao->setVisible(false);

  // Panel1 and Pnl_Impressao share this column as alternatives. AplicaLayout shows one and hides
  // the other, and the page control takes the space that is left.
  ui::Lay(Client(), ui::Column({ui::Grow(PageControl1), Panel4, Panel1, Pnl_Impressao}));
  resize(900, 605);
}

// The set that habilitaBotoes switches as a whole. Each pointer must be set before that method
// runs, since it is dereferenced without a test; btnEncerra is not created by the body of
// MontaTela itself. A new server command belongs in this list, otherwise it stays clickable while
// the others are disabled.
std::vector<ui::Button*> TF_eDoc::Comandos() const {
  return {btnEnvia,      btnResolve,   btnCancela, btnImprime,  btnPreview,      btnReenviaEmail,
          btnExportaXml, btnInutiliza, btnEncerra, btnAtualiza, BtnMonitoramento};
}

// ---- IImplementsEdoc ----

void TF_eDoc::parametroControleDataFaturamento(int p, const std::string& data, int empresa) {
  // These three values are used later by verificaDataFaturamentoRomaneio, so they have to be given
  // before the check runs. Only a first argument of 1 turns the check on, and the date must be
  // text in day/month/year form, because that is how validarDataFaturamento parses it.
  vParametroDataFaturamento = p;
  vDataFaturamento = data;
  vCodigoEmpresa = empresa;
}

// Must run before a view's query is opened, not after, since it ends by closing the lists. A
// routine that already had its query open, as with a received document, has to open it again.
void TF_eDoc::MostraAba(ui::TabSheet* aba) {
  for (ui::TabSheet* t : {TabSheetNFe, TabSheetNFSe, TabSheetRomaneio, TabSheetOrdemCompra,
                          TabSheetDFe, TabSheetMDFe}) {
    PageControl1->setTabVisible(PageControl1->indexOf(t), t == aba);
    if (t != aba) t->setVisible(false);
  }
  // The CT-e page is built apart from the others and does not exist in a form made by the Nativo
  // constructor alone, so it is tested for null instead of joining the loop above.
  if (TabSheetCTe && TabSheetCTe != aba) {
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetCTe), false);
    TabSheetCTe->setVisible(false);
  }
  // Done after the tabs have been shown and hidden: when the current tab is hidden Qt moves to
  // another one by itself, and this call settles on the page that was asked for.
  PageControl1->SetActivePage(aba);
  Panel4->setVisible(aba != TabSheetNFe);
  btnDesfazer->setVisible(aba == TabSheetRomaneio);
  btnExportaRomaneioExcel->setVisible(aba == TabSheetRomaneio);
  // The delivery receipts of the NF-e and load-list views.
  btnComprovante->setVisible(aba == TabSheetNFe || aba == TabSheetRomaneio);
  // What a received document's view hides or disables comes back for the other views.
  const bool dfe = aba == TabSheetDFe;
  // The same loop hides for a received document and shows for the rest, so a view opened after one
  // does not inherit its reduced set of commands.
  for (QWidget* w :
       std::initializer_list<QWidget*>{btnEnvia, btnResolve, btnCancela, btnReenviaEmail,
                                       btnInutiliza, GroupBoxEdoc, lblOperacoes})
    w->setVisible(!dfe);
  // A purchase order's invoices have no documents of their own.
  btnDocumentos->setVisible(!dfe && aba != TabSheetOrdemCompra);
  LblDanfeDacte->setVisible(dfe);
  // Every view prints and previews what it lists.
  btnImprime->setEnabled(true);
  btnPreview->setEnabled(true);
  comboModo->setEnabled(!dfe);
  // A list left open would mislead the methods that look for the open one. For instance,
  // listaMarcavel tests the purchase order first, so an old Q_OrdemCompra would take the ticks
  // meant for the load list now on screen.
  Q_NFe.Close();
  Q_Romaneio.Close();
  Q_OrdemCompra.Close();
  Q_NotasDestinadas.Close();
  Q_NFSe.Close();
  Q_Cte.Close();
  Q_MDFe.Close();
}

// Three things must hold: the form was told it was opened by the inbound-invoice screen, the query
// returned a row, and that row is marked as imported. The tests short-circuit in this order, so
// IMPORTADA is read only from an open data set with a row.
bool TF_eDoc::DocumentoDestinado() {
  return vIdentificador == "Ex_F_Nota_Entrada_Novo" && Q_NotasDestinadas.Active() &&
         !Q_NotasDestinadas.IsEmpty() && Q_NotasDestinadas.FieldByName("IMPORTADA").AsFloat() == 1;
}

// Called once PreparaNFe has found an imported row. Its own query is closed by MostraAba and then
// reopened with the id PreparaNFe had already bound, so that parameter must still be set.
void TF_eDoc::PreparaDocumentoDestinado() {
  Q_NFe.Close();
  MostraAba(TabSheetDFe);
  Q_NotasDestinadas.Open();
  BtnCertificados->setVisible(false);
  GroupCancelamento->setVisible(false);
  const std::string especie = Texto(Q_NotasDestinadas.FieldByName("ESPECIE"));
  if (especie == "NFE") {
    LblDanfeDacte->setText("DANFE");
    PageControl1->setTabText(PageControl1->indexOf(TabSheetDFe), " NFe ");
  } else if (especie == "CTE") {
    LblDanfeDacte->setText("DACTE");
    PageControl1->setTabText(PageControl1->indexOf(TabSheetDFe), " CTe ");
  }
  // Comes after the open, because the company is taken from the received document. With the other
  // lists closed listaAtiva reaches its last case and returns Q_NotasDestinadas; before the open
  // it would find nothing and EmpresaDaLista would fall back to the current company.
  AbreParametros();
  Panel1->setVisible(true);
  Pnl_Impressao->setVisible(false);
  // The server is set up only for a company that uses NF-e. configurarManager raises an exception
  // when a setting is missing, which would keep a company without a server from looking at a
  // document it received.
  if (!SoImpressao() && !Q_ParametrosVendas.IsEmpty() &&
      Q_ParametrosVendas.FieldByName("UTILIZA_NFE").AsFloat() == 1) {
    configurarManager();
    resize(width(), 531);
  }
}

// Returns false when the note does not exist, so the caller shows no window. On success the view,
// the parameters, the flags of this note and, unless the company only prints on paper, the server
// client are ready for ShowModal.
bool TF_eDoc::PreparaNFe(int id) {
  MostraAba(TabSheetNFe);
  // The received-document query is tried first and lists only companies the user may work with.
  // When it gives no row, or a row that was not imported, the flow goes on to the user's own NF-e
  // with the same id.
  if (vIdentificador == "Ex_F_Nota_Entrada_Novo") {
    Q_NotasDestinadas.ParamByName("ID_NOTA_FISCAL").SetAsFloat(id);
    Q_NotasDestinadas.Open();
    if (DocumentoDestinado()) {
      PreparaDocumentoDestinado();
      return true;
    }
  }
  Q_NFe.ParamByName("ID_NOTA_FISCAL").SetAsFloat(id);
  Q_NFe.Open();
  if (Q_NFe.IsEmpty()) return false;
  Q_NFe.First();  // the texts again, with the formats set after the open
  AbreParametros();
  // The cancellation box makes sense only for a note in 'C'. restaurarSelecao repeats this test
  // after it reopens the query, since the window itself may cancel the note.
  GroupCancelamento->setVisible(Texto(Q_NFe.FieldByName("SITUACAO")) == "C");
  BtnCertificados->setVisible(Texto(Q_NFe.FieldByName("ORIGEM")) == "A" &&
                              Texto(Q_NFe.FieldByName("SITUACAO")) == "A");
  FIs_NFCe = Q_NFe.FieldByName("IS_NFCE").AsFloat() == 1;
  // Reset before the test below, so that a flag left by an earlier note does not carry over to one
  // whose origin is not 'FE' or that has no settlement.
  V_ExistGuiaRecolhimento = false;
  // MIN makes the lookup return one row in every case: the lowest order id, or null when no
  // settlement is linked to the invoice. On null the guide check is skipped and the flag stays
  // false.
  if (Texto(Q_NFe.FieldByName("ORIGEM")) == "FE") {
    // The purchase order of the settlement of the NF-e's inbound invoice.
    const Variant ordem = conn_.SelectValue(
        "SELECT MIN(A.ID_ORDEM_COMPRA_GADO) FROM KAPRO_NFE.NOTA_FISCAL N JOIN "
        "KAPRO_PEC.ACERTO_NOTA_FISCAL AN ON AN.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA JOIN "
        "KAPRO_PEC.ACERTO A ON A.ID_ACERTO = AN.ID_ACERTO WHERE N.ID_NOTA_FISCAL = :ID",
        {Variant(id)});
    if (!ordem.IsNullOrEmpty())
      V_ExistGuiaRecolhimento =
          verificaGuiaRecolhimento(ordem.AsFloat(), Q_NFe.FieldByName("CODIGO_EMPRESA").AsFloat());
  }
  const bool soImpressao = SoImpressao();
  AplicaLayout(soImpressao, 605);
  // A company that prints on paper skips the server altogether, since configurarManager fails on
  // the first missing setting. For the others the order counts: configurarManager reopens
  // Q_Parametros, and the contingency reasons are then read from that fresh row.
  if (!soImpressao) {
    configurarManager();
    carregarModosJanelaNFe();
    carregarMotivosContingencia(Texto(Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA")));
  }
  return true;
}

// Blocks until the window closes and then reads the result from Q_NFe, so the caller gets the
// situation as the data set last showed it. A note that is not found gives a message and a default
// TNFe.
TNFe TF_eDoc::gerenciarNFe(int id) {
  TNFe fe;
  if (!PreparaNFe(id)) {
    Aviso(avisoSemNFe());
    return fe;
  }
  ShowModal();
  V_ExistGuiaRecolhimento = false;
  // For a received document Q_NFe was closed, so there is no situation to report and the default
  // TNFe goes back to the caller.
  if (!Q_NFe.Active() || Q_NFe.IsEmpty()) return fe;  // a received document
  fe.id_nota = edoc::IdNotaFiscal(Q_NFe);
  fe.situacao = Texto(Q_NFe.FieldByName("SITUACAO"));
  fe.descricao_situacao = Texto(Q_NFe.FieldByName("SITUACAO_NOTA"));
  return fe;
}

// List key 14 must hold the load lists before this is called. An empty result returns false before
// any parameter is read or any server is set up. The parameters come from the company of the
// list's current row, the first one after the open.
bool TF_eDoc::PreparaRomaneio() {
  BtnCertificados->setVisible(false);
  MostraAba(TabSheetRomaneio);
  Q_Romaneio.Open();
  if (Q_Romaneio.IsEmpty()) return false;
  AbreParametros();
  const bool soImpressao = SoImpressao();
  AplicaLayout(soImpressao, 600);
  mostrarTermoCompromisso();
  if (!soImpressao) {
    configurarManager();
    carregarModosJanelaNFe();
    carregarMotivosContingencia(Texto(Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA")));
  }
  return true;
}

// Counts the company's sales-parameter row when it does not use NF-e. A null UTILIZA_NFE counts as
// not using it, but a company with no row at all counts 0 and gets the full layout with the server
// commands.
bool TF_eDoc::SoImpressao() {
  return conn_
             .SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA AND "
                 "NVL(UTILIZA_NFE, 0) <> 1",
                 {Variant(EmpresaDaLista())})
             .AsFloat() > 0;
}

// The height given is used only by the full layout. In the paper layout the window shrinks by the
// hidden command panel: with Panel1 at 250 pixels, 607 - 250 makes it 357 high. The width is kept
// in both cases.
void TF_eDoc::AplicaLayout(bool soImpressao, int altura) {
  Panel1->setVisible(!soImpressao);
  Pnl_Impressao->setVisible(soImpressao);
  BtnCancelaFormulario->setEnabled(!soImpressao);
  resize(width(), soImpressao ? 607 - Panel1->height() : altura);
}

void TF_eDoc::gerenciarRomaneio() {
  // The load lists given are the view's only: cleared whatever happens.
  try {
    // PreparaRomaneio answers false for load lists without notes; the window is then not shown, no
    // message appears, and the key is still cleared below.
    if (PreparaRomaneio()) ShowModal();
  } catch (...) {
    LimpaClausulaIn(conn_, 14);
    throw;
  }
  LimpaClausulaIn(conn_, 14);
}

// Needs a form built by the public constructor, the one that creates the trip tab; the pointer is
// used here without a test.
void TF_eDoc::gerenciarViagem() {
  abaViagem_->gerenciarViagem();
}
// Returns false when the order has no invoice to show. Both flags are reset before the query runs,
// so an empty order cannot keep those of the order viewed before it.
bool TF_eDoc::PreparaOrdemCompra(int id_ordem_compra) {
  BtnCertificados->setVisible(false);
  MostraAba(TabSheetOrdemCompra);
  V_ValidaSigSifApuracaoFechamentoAbate = false;
  V_ExistGuiaRecolhimento = false;
  // Each of the four branches of the UNION has its own parameter name, and all take the same order
  // id. A branch added to the SQL with a new name has to be added here too.
  for (const char* p :
       {"ORDEM_NOTAS", "ORDEM_DEVOLUCAO_SAIDA", "ORDEM_COMPLEMENTARES", "ORDEM_DEVOLUCAO_ENTRADA"})
    Q_OrdemCompra.ParamByName(p).SetAsFloat(id_ordem_compra);
  Q_OrdemCompra.Open();
  if (Q_OrdemCompra.IsEmpty()) return false;
  AbreParametros();
  // Passing the present height leaves the window's size alone. This view uses the full layout
  // without asking SoImpressao, so the server settings are required for it.
  AplicaLayout(false, height());
  configurarManager();
  carregarModosJanelaNFe();
  carregarMotivosContingencia(Texto(Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA")));
  V_ValidaSigSifApuracaoFechamentoAbate = OrdemCompraComLoteApurado(id_ordem_compra);
  // Uses EmpresaDaLista, which answers for the order's own company only while Q_OrdemCompra is
  // open and has rows; hence its place after the empty test.
  V_ExistGuiaRecolhimento = verificaGuiaRecolhimento(id_ordem_compra, EmpresaDaLista());
  return true;
}

// The two flags hold only while the window is open and are cleared on the way out, whether or not
// it was shown, so a single invoice opened next starts clean.
void TF_eDoc::gerenciarOrdemCompra(int id_ordem_compra) {
  if (PreparaOrdemCompra(id_ordem_compra)) {
    ShowModal();
    carregarModosJanelaNFe();
  } else
    Aviso("Nenhum documento eletrônico (Próprio) a ser gerenciado");
  V_ValidaSigSifApuracaoFechamentoAbate = false;
  V_ExistGuiaRecolhimento = false;
}
// Has to be set before gerenciarNFe: the value "Ex_F_Nota_Entrada_Novo" is what makes PreparaNFe
// look for a received document and lets listaAtiva return it.
void TF_eDoc::fncSetIdentificador(const std::string& p) {
  vIdentificador = p;
}
void TF_eDoc::fncSetEmitenteCTe(double pEmitente) {
  FEmitente_CTe = pEmitente;
}

// Turns the user's choice into rows under list key 1 and reads them back with the columns the
// commands need. A single open note is taken without looking at its tick; otherwise the ticked
// rows of the open list count. With nothing ticked the result is empty, which validaSelecaoNFe
// reports. The result is the member query itself, so the next call replaces its rows.
data::Query& TF_eDoc::selecionarNFe() {
  if (abaNFSeAtiva()) return selecionarNFSe();
  LimpaClausulaIn(conn_, 1);
  LimpaClausulaIn(conn_, 10);
  if (Q_NFe.Active() && !Q_NFe.IsEmpty()) {
    InsereClausulaIn(conn_, 1, Q_NFe.FieldByName("ID_NOTA_FISCAL").Value());
  } else if (data::Query* lista = listaMarcavel()) {
    // The walk moves the cursor of the data set the grid is showing. The position is stored and
    // put back so the user's current row does not jump.
    const auto pos = lista->RecNo();
    for (lista->First(); !lista->Eof(); lista->Next())
      if (Texto(lista->FieldByName("SEL")) == "1")
        InsereClausulaIn(conn_, 1, lista->FieldByName("ID_NOTA_FISCAL").Value());
    lista->SetRecNo(pos);
  }
  // Closed first so that the open runs the SQL again against the ids just written under key 1; the
  // earlier selection would otherwise remain.
  Q_NFeSelecionada.Close();
  Q_NFeSelecionada.Open();
  return Q_NFeSelecionada;
}

// The lists with ticks that live in this form; the single note and the MDF-e are handled by their
// callers. The result is null for other views, so each caller has to test it. The list may be open
// and empty, since only Active is looked at.
data::Query* TF_eDoc::listaMarcavel() {
  if (Q_OrdemCompra.Active()) return &Q_OrdemCompra;
  if (Q_Romaneio.Active()) return &Q_Romaneio;
  return nullptr;
}

// Rewrites SEL on every row of the open list: mode 0 clears, 1 marks and 2 inverts. The MDF-e view
// keeps its own list and is handed over before the others are considered. The cursor ends on the
// first row.
void TF_eDoc::MarcaTodos(int modo) {
  if (mdfeVisivel()) return modo == 2 ? inverterSelecaoMDFe() : marcarTodosMDFe(modo);
  data::Query* lista = listaMarcavel();
  if (!lista) return;
  // A batch takes at most 50 notes: marking all of a longer load list may stop at the first 50.
  int limite = -1;
  // Asked only when marking all of a load list with more than 50 notes; exactly 50 needs no
  // question. Answering No marks them all, and validaSelecaoNFe later refuses to send such a
  // selection.
  if (modo == 1 && lista == &Q_Romaneio && Q_Romaneio.RecordCount() > 50 &&
      ui::MessageBox("Deseja selecionar apenas as 50 primeiras NFe´s ?", "Atenção",
                     ui::MsgIcon::Question, ui::MsgBoxButtons::YesNo) == ui::ModalResult::Yes)
    limite = 50;
  int marcadas = 0;
  for (lista->First(); !lista->Eof(); lista->Next()) {
    const bool marcado = Texto(lista->FieldByName("SEL")) == "1";
    int valor = modo == 2 ? (marcado ? 0 : 1) : modo;
    // Past the limit the row is written as 0, not left as it was, so notes ticked earlier lose
    // their tick. With 80 notes and a limit of 50, rows 1 to 50 get 1 and rows 51 to 80 get 0.
    if (valor == 1 && limite >= 0 && marcadas >= limite) valor = 0;
    marcadas += valor;
    lista->Edit();
    lista->FieldByName("SEL").SetValue(Variant(valor));
    lista->Post();
  }
  lista->First();
}

// ---- Shared routines ----

void TF_eDoc::exibirLog(const std::string& texto, int cor) {
  // Kept beside the text shown, so the messages and their colours remain available as data;
  // LimpaLog empties both together.
  log_.push_back({texto, cor});
  // The colour is an integer with red in the lowest byte, then green, then blue. So 255 gives red
  // 255, green 0 and blue 0, while 65280 gives pure green. 0 is black and is the one colour
  // written in normal weight.
  const QColor c(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
  QTextCharFormat formato;
  formato.setForeground(c);
  formato.setFontWeight(cor != 0 ? QFont::Bold : QFont::Normal);
  QTextCursor cursor(RichProgresso->document());
  cursor.movePosition(QTextCursor::End);
  // A new block is started only when there is text already, which avoids a blank first line in the
  // log.
  if (!RichProgresso->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(QString::fromStdString(texto), formato);
  if (!texto.empty() && empresaPais5860())
    Aviso(
        "Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro "
        "retornado.\r" +
        texto);
  // Lets the new line be painted while a long batch runs in this thread. It also delivers clicks
  // and timer events, so other handlers may run in the middle of the caller's loop; callers should
  // not assume that the open lists stay untouched across a log call.
  QApplication::processEvents();
}

void TF_eDoc::LimpaLog() {
  log_.clear();
  RichProgresso->clear();
}

// The company of the current row in the first open list with rows, or the session's current
// company when there is none. The result follows the cursor, so it is best read before a list is
// walked.
double TF_eDoc::EmpresaDaLista() {
  data::Query* lista = listaAtiva();
  if (!lista) return EmpresaAtual(conn_).AsFloat();
  return lista->FieldByName("CODIGO_EMPRESA").AsFloat();
}

// Position 0 is the normal mode. The rest of the form goes by the text of the item, so renaming an
// entry here means changing the comparisons in formaEmissaoNFe as well.
void TF_eDoc::carregarModosNFe() {
  comboModo->SetItems({"Normal", "FS-DA", "SCAN", "EPEC"});
  comboModo->SetItemIndex(0);
}

// Reads both parameter rows for the company of the open list, so the list must be open first. Each
// query is closed before its parameter is set, because one still open would go on showing the
// previous company's row.
void TF_eDoc::AbreParametros() {
  const double empresa = EmpresaDaLista();
  Q_Parametros.Close();
  Q_Parametros.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
  Q_Parametros.Open();
  Q_ParametrosVendas.Close();
  Q_ParametrosVendas.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa);
  Q_ParametrosVendas.Open();
  opcoesTx2.NaoEnviaTransp =
      static_cast<int>(Q_ParametrosVendas.FieldByName("NAO_ENVIAR_TRANSP_OP_INTERMUN").AsFloat());
  utilizaSistemaMonitoramento =
      Q_ParametrosVendas.FieldByName("UTILIZA_MONITORAMENTO_VIAGEM").AsFloat() == 1;
  // The visible page is part of the test, so MostraAba has to have run before; a received document
  // does not offer monitoring even when the company uses it.
  BtnMonitoramento->setVisible(utilizaSistemaMonitoramento &&
                               PageControl1->ActivePage() != TabSheetDFe);
}

// The order of the list is the priority when more than one data set is open. An open but empty
// list is skipped, so callers can read a row from what they get. The trip query takes part only
// when the trip tab exists.
data::Query* TF_eDoc::listaAtiva() {
  data::Query* viagem = abaViagem_ ? &abaViagem_->Q_Viagem : nullptr;
  for (data::Query* q : {&Q_NFe, &Q_Romaneio, &Q_OrdemCompra, &Q_Cte, viagem, &Q_NFSe, &Q_MDFe})
    if (q && q->Active() && !q->IsEmpty()) return q;
  // The received document the inbound-invoice screen opened: its company's server.
  if (vIdentificador == "Ex_F_Nota_Entrada_Novo" && Q_NotasDestinadas.Active() &&
      !Q_NotasDestinadas.IsEmpty())
    return &Q_NotasDestinadas;
  // Null means that no list has a row. EmpresaDaLista and restaurarSelecao both test for it before
  // using the result.
  return nullptr;
}

// Prepares the server client for the company of the open list and must succeed before any command
// talks to the server. A cnpj passed in replaces the company's own, and an empty one means the
// company's. The parameters are read again on each call, so a setting changed meanwhile is picked
// up.
void TF_eDoc::configurarManager(const std::string& cnpj) {
  try {
    AbreParametros();
    const std::vector<std::pair<const char*, const char*>> exigidos = {
        {"EDOC_HOST", "Atenção! Host não configurado!"},
        {"EDOC_PORTA", "Atenção! Porta não configurada!"},
        {"EDOC_GRUPO", "Atenção! Grupo não configurado!"},
        {"EDOC_USUARIO", "Atenção! Usuario não configurado!"},
        {"EDOC_SENHA", "Atenção! Senha não configurada!"},
        {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
    // Checked in the order above and stopped at the first gap: with both host and password
    // missing, the user sees only the message about the host. The empty result is tested first,
    // because there would be no row to read the field from.
    for (const auto& [campo, mensagem] : exigidos)
      if (Q_Parametros.IsEmpty() || Q_Parametros.FieldByName(campo).IsNull())
        throw Exception(mensagem);
    edoc::ConfiguracaoServidor c;
    c.Host = Texto(Q_Parametros.FieldByName("EDOC_HOST"));
    c.Porta = std::to_string(Q_Parametros.FieldByName("EDOC_PORTA").AsInteger());
    c.Grupo = Texto(Q_Parametros.FieldByName("EDOC_GRUPO"));
    c.Usuario = Texto(Q_Parametros.FieldByName("EDOC_USUARIO"));
    c.Senha = Texto(Q_Parametros.FieldByName("EDOC_SENHA"));
    c.Delimitador = Texto(Q_Parametros.FieldByName("EDOC_DELIMITADOR"));
    c.Cnpj = cnpj.empty() ? Texto(Q_Parametros.FieldByName("CNPJ")) : cnpj;
    c.TimeoutMs = edoc::TimeoutServidorEdoc();
    // The client is given the whole configuration at the end, once every required field has
    // passed. If a check fails it still holds the earlier address, which is why the error must
    // reach the caller.
    cliente_.Configura(c);
  } catch (const std::exception& e) {
    ui::MessageBox(
        std::string("Ocorreu um erro ao configurar os Parâmetros do eDoc. Segue abaixo o erro "
                    "retornado.\r") +
            e.what(),
        Caption(), ui::MsgIcon::Error);
    // The flow stops here rather than talk to the previous or an empty address.
    throw;
  }
}

// Called with false at the start of a server operation the commands go off; with true they come
// back, all of them. The second argument matters only when disabling: (false, true) leaves the
// four extras usable, and (false, false) turns those off too.
void TF_eDoc::habilitaBotoes(bool habilitar, bool manterExtras) {
  for (ui::Button* b : Comandos()) b->setEnabled(habilitar);
  // What does not act on the documents at the server stays usable when asked.
  for (ui::Button* b : {btnObservacoes, btnDocumentos, btnTermoCompromisso, btnComprovante})
    b->setEnabled(habilitar || manterExtras);
}

// Maps the text chosen in the combo to the emission code: "EPEC" gives 4, "FS-DA" 5, "SVC-AN" 6
// and "SVC-RS" 7. "Normal" matches no case and leaves the defaults of TFormaEmissao. The reason is
// filled in for every mode, and validaSelecaoNFe decides when it is required.
TFormaEmissao TF_eDoc::formaEmissaoNFe() const {
  TFormaEmissao f;
  const std::string texto = edoc::TextoModo(*comboModo);
  if (texto == "FS-DA") {
    f.codigo = 5;
    f.descricao = texto;
  } else if (texto == "SVC-AN") {
    f.codigo = 6;
    f.descricao = texto;
  } else if (texto == "SVC-RS") {
    f.codigo = 7;
    f.descricao = texto;
  } else if (texto == "EPEC") {
    f.codigo = 4;
    f.descricao = texto;
  }
  f.MotivoContingencia = motivoContingencia();
  return f;
}

// An empty text stands for no choice made. The test on the index keeps the combo's text from being
// taken as a reason when no item is selected.
std::string TF_eDoc::motivoContingencia() const {
  return ComboBoxMotivoContingencia->currentIndex() < 0 ? std::string()
                                                        : ComboBoxMotivoContingencia->Text();
}

// The reasons come as one text split at semicolons. Blank pieces are dropped and the others
// trimmed: "Falha de rede; ; Servidor parado " gives two items.
void TF_eDoc::carregarMotivosContingencia(const std::string& lista) {
  std::vector<std::string> itens;
  for (const std::string& m : edoc::Campos(lista, ";"))
    if (!Trim(m).empty()) itens.push_back(Trim(m));
  ComboBoxMotivoContingencia->SetItems(itens);
  // Nothing is preselected, so the user has to pick a reason before sending in contingency; a
  // default would satisfy validaSelecaoNFe without anyone having chosen it.
  ComboBoxMotivoContingencia->setCurrentIndex(-1);
}

// Refreshes the open list after an operation without losing the user's choice. The ids are copied
// out first, then the list is reopened with its new situations and each id is ticked again. A sent
// note now in 'A' comes back with SEL 0 from the query and is ticked here. Ticks the query itself
// sets on other rows are not removed.
void TF_eDoc::restaurarSelecao(data::DataSet& selecao) {
  try {
    std::vector<Variant> ids;
    if (selecao.Active())
      for (selecao.First(); !selecao.Eof(); selecao.Next())
        ids.push_back(selecao.FieldByName("ID_NOTA_FISCAL").Value());
    data::Query* lista = listaAtiva();
    if (!lista) return;
    lista->Close();
    lista->Open();
    for (const Variant& id : ids)
      if (lista->Locate("ID_NOTA_FISCAL", {id}, {})) {
        lista->Edit();
        lista->FieldByName("SEL").SetValue(Variant(1));
        lista->Post();
        if (lista == &Q_NFe)
          GroupCancelamento->setVisible(Texto(lista->FieldByName("SITUACAO")) == "C");
      }
  } catch (const std::exception& e) {
    // A failed refresh is only logged: the operation on the documents has already taken place, and
    // an exception here would hide its outcome.
    exibirLog(e.what(), kCorPreto);
  }
}

void TF_eDoc::dadosCancelamento(const std::string& justificativa, const std::string& motivo,
                                int reimprime, int recepcao, int destino, bool cancelamento) {
  // The answers of the cancellation dialog are stored for the command that runs afterwards. All
  // six are replaced together, so nothing of an earlier cancellation is mixed in.
  cancelamento_.justificativa = justificativa;
  cancelamento_.motivo = motivo;
  cancelamento_.reimprime = reimprime;
  cancelamento_.id_recepcao_produto = recepcao;
  cancelamento_.sequencial_pedido_destino = destino;
  cancelamento_.cancelamento_nota = cancelamento;
}

std::string TF_eDoc::descricaoSituacaoNFe(const std::string& letra) {
  return edoc::DescricaoSituacaoNFe(conn_, letra);
}

// Fills r from one of two sources: a fresh consultation of the server by access key, or `linha`,
// an answer already received. Either way the document's id is put in and the contingency rules are
// applied last, since they work on a result that has been read. A failure in any step is raised
// again with a general message in front of its cause.
void TF_eDoc::tratarRetornoDocumento(int64_t id, const std::string& chave, TRetornoManager& r,
                                     bool consultar, const std::string& forma,
                                     const std::string& linha) {
  try {
    if (consultar)
      consultarDocumento(chave, r, id);
    else
      edoc::lerRetornoManager(linha, cliente_.Delimitador(), static_cast<double>(id),
                              abaCTeAtiva() ? edoc::AbaEdoc::CTe : edoc::AbaEdoc::NFe, r,
                              [this](const std::string& s) { return descricaoSituacaoNFe(s); });
    r.id_documento = static_cast<double>(id);
    // The rules need the raw answer as well as the parsed result. After a consultation that text
    // is in r.retorno_completo; otherwise it is the line that was passed in.
    edoc::aplicaRegrasContingencia(r, consultar ? r.retorno_completo : linha, forma);
  } catch (const std::exception& e) {
    throw Exception(
        std::string("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \r") +
        e.what());
  }
}

// ---- Checks ----

bool TF_eDoc::validaSelecaoNFe(char op) {
  // Looks at Q_NFeSelecionada as selecionarNFe left it, so that method must run first. 'E' checks
  // a sending; any other letter is treated as resolving.
  data::Query& q = Q_NFeSelecionada;
  bool resultado = true;
  if (q.IsEmpty()) {
    Aviso("Atenção! Selecione uma nota para prosseguir! ");
    // The empty selection is remembered instead of returned at once. The loop below then has no
    // row to visit, and the final answer is still false.
    resultado = false;
  }
  // A batch of 50 passes and one of 51 is refused. The test stands apart from the marking limit
  // because the user can also tick rows one by one or decline the first 50.
  if (op == 'E' && q.RecordCount() > 50) {
    Aviso("Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
    return false;
  }
  // Sending takes notes in 'D' and resolving takes notes in 'P'. One note in another situation
  // refuses the whole selection; it is not filtered out.
  const char* esperada = op == 'E' ? "D" : "P";
  for (q.First(); !q.Eof(); q.Next())
    if (Texto(q.FieldByName("SITUACAO")) != esperada) {
      Aviso(op == 'E' ? "Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão "
                        "resolver caso tenha NFe em Processamento."
                      : "Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o "
                        "botão enviar caso tenha NFe em Digitação.");
      // The cursor goes back to the first row on this exit as well as on the normal one, so the
      // caller can start reading the selection from its beginning.
      q.First();
      return false;
    }
  q.First();
  // A reason is demanded only for sending in a mode other than code 1. Blanks do not count as a
  // reason.
  if (op == 'E' && formaEmissaoNFe().codigo != 1 && Trim(motivoContingencia()).empty()) {
    Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
    return false;
  }
  return resultado;
}

// Passes in silence or refuses through Abort; it returns no value. The billing date must have been
// opened and not closed for the company, and the note's date must be that same day. Both dates are
// text in day/month/year form.
void TF_eDoc::validarDataFaturamento(const std::string& dataFaturamento,
                                     const std::string& dataSaida, int empresa) {
  const auto recusa = [](const std::string& texto) {
    Erro(texto);
    Abort();
  };
  const Variant situacao = conn_.SelectValue(
      "SELECT SITUACAO FROM KAPRO_FIS.CONTROLE_DATA_FATURAMENTO WHERE DATA_FATURAMENTO = "
      "TO_DATE(:D, 'DD/MM/YYYY') AND CODIGO_EMPRESA = :E",
      {Variant(dataFaturamento), Variant(empresa)});
  // A date with no control row, a null situation and a blank one all end up empty, and are refused
  // like 'P' as not opened.
  const std::string s = situacao.IsNullOrEmpty() ? std::string() : Trim(situacao.AsString());
  if (s.empty() || s == "P")
    recusa("Operação não permitida! A Data de Faturamento escolhida não foi aberta! ");
  if (s == "F") recusa("Operação não permitida! A Data de Faturamento escolhida está Fechada! ");
  // In Qt's patterns MM is the month and mm the minutes, so the capitals are needed here, unlike
  // in the FormatDateTime call that produces the text.
  const QDate faturamento =
      QDate::fromString(QString::fromStdString(dataFaturamento), "dd/MM/yyyy");
  const QDate saida = QDate::fromString(QString::fromStdString(dataSaida), "dd/MM/yyyy");
  // Together the two tests demand equality: a note one day earlier stops here and one a day later
  // stops at the next test. An empty dataSaida gives an invalid QDate, which sorts before any
  // valid one, so a note without a date is refused here.
  if (saida < faturamento)
    recusa(
        "Operação não permitida! A nota selecionada não pertence a mesma data de faturamento "
        "escolhida na tela principal! (Data Saída Nota: " +
        dataSaida + " Data de Faturamento: " + dataFaturamento + ")");
  if (saida > faturamento)
    recusa("A Data Movimento " + dataSaida + " maior que a Data do Faturamento " + dataFaturamento);
}

// Goes through every note of the open load list, ticked or not, but checks only those of emission
// form 1. The first note that fails ends the walk. Without the parameter set to 1, or without an
// open load list, nothing is checked.
void TF_eDoc::verificaDataFaturamentoRomaneio() {
  if (vParametroDataFaturamento != 1 || !Q_Romaneio.Active()) return;
  try {
    for (Q_Romaneio.First(); !Q_Romaneio.Eof(); Q_Romaneio.Next())
      if (Q_Romaneio.FieldByName("FORMA_EMISSAO").AsFloat() == 1)
        validarDataFaturamento(
            vDataFaturamento,
            Q_Romaneio.FieldByName("DATA_SAIDA_ENTRADA").IsNull()
                ? std::string()
                : FormatDateTime("dd/mm/yyyy",
                                 Q_Romaneio.FieldByName("DATA_SAIDA_ENTRADA").AsDateTime()),
            vCodigoEmpresa);
  } catch (...) {
    // The walk moved the grid's cursor, so it is put back on the first row before the refusal
    // travels on to the caller.
    Q_Romaneio.First();
    throw;
  }
  Q_Romaneio.First();
}

// True when the order behind the note has an occurrence bulletin with at least one item; the inner
// join leaves out a bulletin without items. MIN returns null when there is none, which the negated
// test turns into false.
bool TF_eDoc::VerificaBO(int64_t AID_NFe) {
  return !conn_
              .SelectValue(
                  "SELECT MIN(B.ID_BOLETIM_OCORRENCIA_DEV) FROM KAPRO_MAT.NOTA_SAIDA S JOIN "
                  "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO "
                  "JOIN KAPRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I ON I.ID_BOLETIM_OCORRENCIA_DEV = "
                  "B.ID_BOLETIM_OCORRENCIA_DEV WHERE S.ID_NOTA_FISCAL = :ID",
                  {Variant(AID_NFe)})
              .IsNullOrEmpty();
}

// Any amount received on a title linked to the CT-e counts, a partial payment included. A null
// VALOR_RECEBIDO is taken as 0.
bool TF_eDoc::verificaTituloRecebidoCTe(double idCte) {
  return conn_
             .SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_FIS.CTE_TITULO_RECEBER C JOIN "
                 "KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
                 "C.SEQUENCIAL_TITULO_RECEBER WHERE C.ID_CTE = :ID AND NVL(T.VALOR_RECEBIDO, 0) > "
                 "0",
                 {Variant(idCte)})
             .AsFloat() > 0;
}

// Works in two steps: the company must have the guide switched on in its purchase-order
// parameters, and only then is the order searched for a guide that has a number. A company without
// a parameter row gives false, as does a guide recorded without its number.
bool TF_eDoc::verificaGuiaRecolhimento(double idOrdemCompraGado, double codigoEmpresa) {
  const Variant informa = conn_.SelectValue(
      "SELECT NVL(INFORMAR_GUIA_RECOLHIMENTO, 0) FROM KAPRO_PEC.PARAMETRO_ORDEM_COMPRA_GADO WHERE "
      "CODIGO_EMPRESA = :EMPRESA",
      {Variant(codigoEmpresa)});
  if (informa.IsNullOrEmpty() || informa.AsFloat() != 1) return false;
  return conn_
             .SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_PEC.ORDEM_COMPRA_GUIA_REC_ICMS WHERE "
                 "ID_ORDEM_COMPRA_GADO = :ORDEM AND NUMERO_GUIA IS NOT NULL",
                 {Variant(idOrdemCompraGado)})
             .AsFloat() > 0;
}

// True when a lot of the order's settlements belongs to a slaughter date whose SIGSIF record is
// closed, has a situation other than 'A' and lists that very lot. A null situation is read as 'A'
// and so does not count.
bool TF_eDoc::OrdemCompraComLoteApurado(int idOrdemCompraGado) {
  return conn_
             .SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_PEC.ACERTO A JOIN KAPRO_PEC.ACERTO_LOTE AL ON "
                 "AL.ID_ACERTO = A.ID_ACERTO JOIN KAPRO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = "
                 "AL.ID_LOTE_ABATE JOIN KAPRO_PCP.SIGSIF_APURACAO_ABATE SA ON SA.DATA_ABATE = "
                 "L.DATA AND SA.FECHAMENTO_DATA IS NOT NULL AND NVL(SA.SITUACAO, 'A') <> 'A' "
                 "JOIN KAPRO_PCP.SIGSIF_APURACAO_ABATE_LOTE SL ON SL.ID_SIGSIF_APURACAO_ABATE = "
                 "SA.ID_SIGSIF_APURACAO_ABATE AND SL.ID_LOTE_ABATE = L.ID_LOTE_ABATE "
                 "WHERE A.ID_ORDEM_COMPRA_GADO = :ORDEM",
                 {Variant(idOrdemCompraGado)})
             .AsFloat() > 0;
}

// Expects the outbound invoices' sequence numbers, not their note ids, under list key 9. It counts
// titles that still have no settlement date, so invoices with no titles at all also give true.
bool TF_eDoc::verificaTitulosBaixados() {
  return conn_
             .SelectValue(
                 "SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN C JOIN "
                 "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = C.NUMERO "
                 "JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
                 "R.SEQUENCIAL_TITULO_RECEBER WHERE C.CHAVE = 9 AND T.DATA_BAIXA IS NULL",
                 {})
             .AsFloat() == 0;
}

// Expects the note ids under list key 7. The account of a title is the correspondent account, else
// its own, else that of its bank. Grouping by species, account and authorisation code means each
// combination is checked once, however many titles share it.
bool TF_eDoc::boletosHomologados() {
  data::Query q(&conn_);
  q.SQL.SetText(
      "SELECT TR.ID_ESPECIE_COBRANCA, NVL(TR.SEQ_CONTA_CORRESPONDENTE, "
      "NVL(TR.SEQUENCIAL_CONTA_CORRENTE, BC.SEQUENCIAL_CONTA_CORRENTE)) SEQUENCIAL_CONTA_CORRENTE, "
      "TR.SUPPLIER_CODIGO_AUTORIZACAO, MAX(CC.NUMERO_CONTA || '-' || CC.DIGITO) CONTA "
      "FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT JOIN KAPRO_FIN.TITULO_RECEBER TR ON "
      "TR.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER JOIN KAPRO_MAT.NOTA_SAIDA NS "
      "ON NS.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA LEFT JOIN KAPRO_FIN.BANCO BC ON "
      "BC.CODIGO_BANCO = TR.CODIGO_BANCO LEFT JOIN KAPRO_FIN.CONTA_CORRENTE CC ON "
      "CC.SEQUENCIAL_CONTA_CORRENTE = NVL(TR.SEQ_CONTA_CORRESPONDENTE, "
      "NVL(TR.SEQUENCIAL_CONTA_CORRENTE, BC.SEQUENCIAL_CONTA_CORRENTE)) "
      "WHERE NS.ID_NOTA_FISCAL IN (SELECT CI.NUMERO FROM KAPRO.CLAUSULA_IN CI WHERE CI.CHAVE = 7) "
      "GROUP BY TR.ID_ESPECIE_COBRANCA, NVL(TR.SEQ_CONTA_CORRESPONDENTE, "
      "NVL(TR.SEQUENCIAL_CONTA_CORRENTE, BC.SEQUENCIAL_CONTA_CORRENTE)), "
      "TR.SUPPLIER_CODIGO_AUTORIZACAO");
  q.Open();
  // No titles means nothing to print, so the answer is false; an empty loop would have ended in
  // true.
  if (q.IsEmpty()) return false;
  for (q.First(); !q.Eof(); q.Next()) {
    // A title with a supplier authorisation code needs no check of its account. Null and empty
    // text are both taken as no code.
    if (!q.FieldByName("SUPPLIER_CODIGO_AUTORIZACAO").IsNull() &&
        !q.FieldByName("SUPPLIER_CODIGO_AUTORIZACAO").AsString().empty())
      continue;
    // One combination that is not approved is enough to refuse the whole set, and the rest is not
    // looked at.
    if (!BoletoHomologado(conn_, q.FieldByName("CONTA").AsString(), true,
                          q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat(),
                          q.FieldByName("ID_ESPECIE_COBRANCA").AsFloat()))
      return false;
  }
  return true;
}

// Takes the load list's number directly instead of a list key. It is true when an item of one of
// its orders has an entry account and also rows in ITEM_PEDIDO_LOTE with an existing product. The
// joins to product, material and item type supply no columns; they only drop items for which one
// of those records is missing.
bool TF_eDoc::verificaReclassificacaoRomaneio(double romaneio) {
  return conn_
             .SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.ITEM_PEDIDO I ON "
                 "I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO JOIN KAPRO_VEN.CONTA_CORRENTE_PRODUTO "
                 "CC ON CC.SEQUENCIAL_CONTA_CORRENTE = I.SEQ_CONTA_CORRENTE_ENTRADA JOIN "
                 "KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = CC.SEQUENCIAL_PRODUTO JOIN "
                 "KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL JOIN "
                 "KAPRO_FIS.TIPO_ITEM_EFD E ON E.ID_TIPO_ITEM_EFD = M.ID_TIPO_ITEM_EFD WHERE "
                 "P.SEQUENCIAL_ROMANEIO = :ROMANEIO AND EXISTS (SELECT 1 FROM "
                 "KAPRO_VEN.ITEM_PEDIDO_LOTE L JOIN KAPRO_VEN.PRODUTO LP ON LP.SEQUENCIAL_PRODUTO "
                 "= "
                 "L.SEQUENCIAL_PRODUTO WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM)",
                 {Variant(romaneio)})
             .AsFloat() > 0;
}

namespace {

// Opened as billing opens it: the load list given into list key 14, or one note by its id.
const RegistraForm kRegistro(
    "TF_eDoc", {"CODIGO_EMPRESA", "ID_NOTA_FISCAL", "SEQUENCIAL_ROMANEIO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      // Filled in by obterTelaEdoc, which takes the pointer by reference; the calls below go
      // through the interface it gives back.
      IImplementsEdoc* tela = nullptr;
      obterTelaEdoc(0, tela, conn, ArgumentoNumero(argumentos, "CODIGO_EMPRESA"));
      const double romaneio = ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO");
      // A load list number above 0 takes precedence over a note id given along with it.
      if (romaneio > 0) {
        // Emptied first so that rows already under the key do not add their notes to this load
        // list. gerenciarRomaneio clears the key again when it ends.
        LimpaClausulaIn(conn, 14);
        InsereClausulaIn(conn, 14, Variant(romaneio));
        tela->gerenciarRomaneio();
      } else {
        tela->gerenciarNFe(static_cast<int>(ArgumentoNumero(argumentos, "ID_NOTA_FISCAL")));
      }
    });

// Opened as the cattle purchase opens it: the invoices of the order's settlements.
const RegistraForm kRegistroOrdemCompra(
    "TF_eDoc_OrdemCompra", {"CODIGO_EMPRESA", "ID_ORDEM_COMPRA_GADO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      IImplementsEdoc* tela = nullptr;
      obterTelaEdoc(0, tela, conn, ArgumentoNumero(argumentos, "CODIGO_EMPRESA"));
      tela->gerenciarOrdemCompra(
          static_cast<int>(ArgumentoNumero(argumentos, "ID_ORDEM_COMPRA_GADO")));
    });

// The manager's dialogs, each as the manager opens it over a load list's notes ticked by the
// list's rule (for trying and screenshots).
void SobreRomaneio(db::Connection& conn, const ArgumentosForm& argumentos,
                   const std::function<void(TF_eDoc&)>& abre) {
  // The key is filled before the form exists because PreparaRomaneio opens the query that reads
  // it. The form is a local object here, so what `abre` does must be finished when it returns.
  LimpaClausulaIn(conn, 14);
  InsereClausulaIn(conn, 14, Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO")));
  TF_eDoc tela(conn);
  // A dialog over an empty list would have nothing to act on, so this stops with an exception
  // before `abre` is called.
  if (!tela.PreparaRomaneio()) throw Exception("não há notas no romaneio");
  abre(tela);
  LimpaClausulaIn(conn, 14);
}

const RegistraForm kEpec("TF_eDocContingenciaEPEC", {"SEQUENCIAL_ROMANEIO"},
                         [](db::Connection& conn, const ArgumentosForm& argumentos) {
                           SobreRomaneio(conn, argumentos, [](TF_eDoc& tela) {
                             // The dialog is built inside the callback and refers to the form, so
                             // it is destroyed before the form that SobreRomaneio owns.
                             TF_eDocContingenciaEPEC dialogo(tela, &tela);
                             dialogo.ShowModal();
                           });
                         });
// Ticks the load list's notes in `situacao`, as a user does before the command.
void MarcaNotas(TF_eDoc& tela, const char* situacao) {
  // Writes SEL on each row, so it also unticks the notes that the query had ticked by itself. With
  // "A", a note in 'D' that came in as 1 ends up as 0.
  data::Query& lista = tela.Q_Romaneio;
  for (lista.First(); !lista.Eof(); lista.Next()) {
    const bool marca = Texto(lista.FieldByName("SITUACAO")) == situacao;
    lista.Edit();
    lista.FieldByName("SEL").SetValue(Variant(marca ? 1 : 0));
    lista.Post();
  }
}

const RegistraForm kCancelamento("TF_eDocCancelamento", {"SEQUENCIAL_ROMANEIO"},
                                 [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                   SobreRomaneio(conn, argumentos, [](TF_eDoc& tela) {
                                     // Has to come before selecionarNFe on the next line, which
                                     // copies the ticks into list key 1. Only notes in 'A' go to
                                     // the cancellation dialog.
                                     MarcaNotas(tela, "A");
                                     TF_eDocCancelamento dialogo(tela, tela.selecionarNFe(), &tela);
                                     dialogo.ShowModal();
                                   });
                                 });
// The observations of the notes in typing.
const RegistraForm kObservacao("TF_eDocObservacao", {"SEQUENCIAL_ROMANEIO"},
                               [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                 SobreRomaneio(conn, argumentos, [](TF_eDoc& tela) {
                                   // Replaces the list's own ticks, which also cover notes in 'P',
                                   // by those in 'D' alone.
                                   MarcaNotas(tela, "D");
                                   tela.observacoes();
                                 });
                               });

// The CT-e voiding dialog, as the CT-e tab opens it.
const RegistraForm kInutilizacaoCTe("TF_Inutilizacao_CTe", {},
                                    [](db::Connection& conn, const ArgumentosForm&) {
                                      // Needs no load list and no manager window, only the
                                      // connection, so it does not go through SobreRomaneio.
                                      TF_Inutilizacao_CTe dialogo(conn);
                                      dialogo.ShowModal();
                                    });

}  // namespace

// The forms above are registered by constants whose constructors run at program start. When this
// code is linked from a static library, a reference to this empty function makes the linker bring
// in the object file and the registrations with it.
void LigaFormsEdoc() {}

}  // namespace kapro
