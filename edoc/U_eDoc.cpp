#include "edoc/U_eDoc.h"
#include "edoc/dialogos_edoc.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <algorithm>
#include <cctype>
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

TF_eDoc* F_eDoc = nullptr;

using edoc::Contem;
using edoc::Maiusculas;
using edoc::Trim;

namespace {

// The observations of one note: the inbound invoice's ("ne") or the outgoing one's ("ns").
const char* const kSqlObservacoes =
    "SELECT 'ne' TIPO, OBSERVACOES_ADICIONAIS OBSERVACOES FROM KAPRO_MAT.NOTA_ENTRADA "
    "WHERE ID_NOTA_FISCAL = :ID_ENTRADA UNION ALL "
    "SELECT 'ns' TIPO, OBSERVACOES_CORPO OBSERVACOES FROM KAPRO_MAT.NOTA_SAIDA "
    "WHERE ID_NOTA_FISCAL = :ID_SAIDA";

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

const char* const kSqlRomaneio =
    "SELECT CASE WHEN N.SITUACAO IN ('P', 'D') THEN 1 ELSE 0 END SEL, N.ID_NOTA_FISCAL, "
    "N.NUMERO_DOCUMENTO, N.SERIE, SUBSTR(KAPRO_NFE.DESCRICAO_SITUACAO(N.SITUACAO), 1, 100) "
    "SITUACAO_NOTA, SUBSTR(KAPRO_NFE.DESCRICAO_FORMA_EMISSAO(N.FORMA_EMISSAO), 1, 100) MODO, "
    "D.NOME NOME_DEST, N.DATA_EMISSAO, N.VALOR_TOTAL, N.CHAVE_ACESSO, N.SITUACAO, "
    "N.DATA_SAIDA_ENTRADA, "
    "N.FORMA_EMISSAO, N.TIPO_DOCUMENTO, N.CODIGO_EMPRESA, S.SEQUENCIAL_ROMANEIO, "
    "S.SEQUENCIAL_NOTA_SAIDA, S.SEQUENCIAL_PEDIDO, "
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

const char* const kSqlParametrosVendas =
    "SELECT NVL(V.UTILIZA_NFE, 0) UTILIZA_NFE, NVL(V.PERMITE_CONTIGENCIA_FSDA, 1) "
    "PERMITE_CONTIGENCIA_FSDA, NVL(V.NAO_ENVIAR_TRANSP_OP_INTERMUN, 0) "
    "NAO_ENVIAR_TRANSP_OP_INTERMUN, NVL(V.UTILIZA_MONITORAMENTO_VIAGEM, 0) "
    "UTILIZA_MONITORAMENTO_VIAGEM, E.TIPO_PESSOA FROM KAPRO_FIS.EMPRESA E "
    "LEFT JOIN KAPRO_VEN.PARAMETROS V ON V.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
    "WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA";

using edoc::Aviso;
using edoc::Confirma;
using edoc::Erro;
using edoc::Texto;

int64_t Id(data::DataSet& q) {
  return static_cast<int64_t>(q.FieldByName("ID_NOTA_FISCAL").AsFloat());
}

}  // namespace

TF_eDoc::TF_eDoc(db::Connection& conn, QWidget* owner) : TF_eDoc(conn, owner, Nativo{}) {
  abaViagem_ = std::make_unique<TAbaViagem>(*this);
  btnComprovantePy->OnClick = [this] { btnComprovanteClick(*this); };
  F_eDoc = this;
  MontaAbaCTe();
  MontaAverbacaoCTe();
}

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
  Q_NFe.SQL.SetText(kSqlNFe);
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
  TimerAtualizaStatus.setInterval(180000);
  TimerAtualizaStatus.setSingleShot(true);
  QObject::connect(&TimerAtualizaStatus, &QTimer::timeout,
                   [this] { btnAtualiza->setEnabled(true); });
  QObject::connect(&TimerStandBy, &QTimer::timeout,
                   [this] { TrataIndicadoresContingencia(formaEmissaoNFe()); });
  const auto formatos = [](data::DataSet& q) {
    q.FieldByName("VALOR_TOTAL").DisplayFormat = "#,0.00";
  };
  Q_NFe.AfterOpen = formatos;
  Q_Romaneio.AfterOpen = formatos;
  Q_OrdemCompra.AfterOpen = formatos;
  Q_NotasDestinadas.AfterOpen = formatos;
  OnShow = [this] { FormShow(); };
  OnCloseQuery = [this](bool&) {
    if (preferencias_) preferencias_->gravarPreferenciasImpressao();
  };
  OnClose = [this](ui::CloseAction&) { LimpaLog(); };
  MontaTela();
  MontaAvisoCertificado();
}

TF_eDoc::~TF_eDoc() {
  if (F_eDoc == this) F_eDoc = nullptr;
  abaViagem_.reset();
  cartaFrete_.reset();
  DestroyControls();
}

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
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheetDFe), false);

  DBTVOrdemCompra = new ui::DBGrid("DBTVOrdemCompra", TabSheetOrdemCompra);
  DBTVOrdemCompra->SetDataSource(&DS_OrdemCompra);
  {
    ui::GridColumn sel = ui::GridColumn::Of("DBTVOrdemCompraSEL", "SEL", " ");
    sel.CheckBox = true;
    sel.Width = 28;
    ui::GridColumn id = ui::GridColumn::Of("DBTVOrdemCompraID", "ID_NOTA_FISCAL", "ID");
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
  btnInverterSelecao->OnClick = [this] { MarcaTodos(2); };
  btnDesmarcarTodos->OnClick = [this] { MarcaTodos(0); };
  btnSelecionarTodos->OnClick = [this] { MarcaTodos(1); };
  btnObservacoes = new ui::Button("btnObservacoes", "Observações", Panel4);
  btnObservacoes->OnClick = [this] { observacoes(); };
  btnDesfazer = new ui::Button("btnDesfazer", "Desfazer Faturamento", Panel4);
  btnDesfazer->OnClick = [this] { btnDesfazerClick(); };
  btnExportaRomaneioExcel = new ui::Button("btnExportaRomaneioExcel", "Excel", Panel4);
  btnExportaRomaneioExcel->setToolTip("Exportar para Excel");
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
  btnTermoCompromisso = botao("btnTermoCompromisso", "Termo Compromisso");
  BtnMonitoramento = botao("BtnMonitoramento", "Monitoramento");
  BtnMonitoramento->setVisible(false);
  btnContingencia = botao("btnContingencia", "EPEC");
  btnContingencia->setToolTip("Visualizar e Transmitir Documentos EPEC não Autorizados");
  btnImprime->setEnabled(false);
  btnPreview->setEnabled(false);
  btnImprime->OnClick = [this] {
    if (mdfeVisivel())
      comandoMDFe('T');
    else if (DocumentoDestinado())
      processarDocumentoDestinado("Imprimir");
    else
      imprimeNFe();
  };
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
  btnTermoCompromisso->OnClick = [this] { btnTermoCompromissoClick(); };
  btnTermoCompromisso->setVisible(false);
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
  carregarModosNFe();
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
  ui::Lay(Panel1,
          ui::Column(
              {ui::Row({lblOperacoes, btnEnvia, btnResolve, btnCancela, LblDanfeDacte, btnImprime,
                        btnPreview, btnReenviaEmail, btnExportaXml, btnInutiliza, btnDocumentos,
                        btnTermoCompromisso, BtnCertificados, BtnMonitoramento, ui::Stretch()}),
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

  ui::Lay(Client(), ui::Column({ui::Grow(PageControl1), Panel4, Panel1, Pnl_Impressao}));
  resize(900, 605);
}

std::vector<ui::Button*> TF_eDoc::Comandos() const {
  return {btnEnvia,        btnResolve,    btnCancela,   btnImprime,  btnPreview,
          btnReenviaEmail, btnExportaXml, btnInutiliza, btnAtualiza, BtnMonitoramento};
}

// ---- IImplementsEdoc ----

void TF_eDoc::parametroControleDataFaturamento(int p, const std::string& data, int empresa) {
  vParametroDataFaturamento = p;
  vDataFaturamento = data;
  vCodigoEmpresa = empresa;
}

void TF_eDoc::MostraAba(ui::TabSheet* aba) {
  for (ui::TabSheet* t : {TabSheetNFe, TabSheetNFSe, TabSheetRomaneio, TabSheetOrdemCompra,
                          TabSheetDFe, TabSheetMDFe}) {
    PageControl1->setTabVisible(PageControl1->indexOf(t), t == aba);
    if (t != aba) t->setVisible(false);
  }
  if (TabSheetCTe && TabSheetCTe != aba) {
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetCTe), false);
    TabSheetCTe->setVisible(false);
  }
  PageControl1->SetActivePage(aba);
  Panel4->setVisible(aba != TabSheetNFe);
  btnDesfazer->setVisible(aba == TabSheetRomaneio);
  btnExportaRomaneioExcel->setVisible(aba == TabSheetRomaneio);
  // What a received document's view hides or disables comes back for the other views.
  const bool dfe = aba == TabSheetDFe;
  for (QWidget* w :
       std::initializer_list<QWidget*>{btnEnvia, btnResolve, btnCancela, btnReenviaEmail,
                                       btnInutiliza, btnDocumentos, GroupBoxEdoc, lblOperacoes})
    w->setVisible(!dfe);
  LblDanfeDacte->setVisible(dfe);
  // Every view prints and previews what it lists.
  btnImprime->setEnabled(true);
  btnPreview->setEnabled(true);
  comboModo->setEnabled(!dfe);
  Q_NFe.Close();
  Q_Romaneio.Close();
  Q_OrdemCompra.Close();
  Q_NotasDestinadas.Close();
  Q_NFSe.Close();
  Q_Cte.Close();
  Q_MDFe.Close();
}

bool TF_eDoc::DocumentoDestinado() {
  return vIdentificador == "Ex_F_Nota_Entrada_Novo" && Q_NotasDestinadas.Active() &&
         !Q_NotasDestinadas.IsEmpty() && Q_NotasDestinadas.FieldByName("IMPORTADA").AsFloat() == 1;
}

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
  AbreParametros();
  Panel1->setVisible(true);
  Pnl_Impressao->setVisible(false);
  if (!SoImpressao() && !Q_ParametrosVendas.IsEmpty() &&
      Q_ParametrosVendas.FieldByName("UTILIZA_NFE").AsFloat() == 1) {
    configurarManager();
    resize(width(), 531);
  }
}

bool TF_eDoc::PreparaNFe(int id) {
  MostraAba(TabSheetNFe);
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
  GroupCancelamento->setVisible(Texto(Q_NFe.FieldByName("SITUACAO")) == "C");
  BtnCertificados->setVisible(Texto(Q_NFe.FieldByName("ORIGEM")) == "A" &&
                              Texto(Q_NFe.FieldByName("SITUACAO")) == "A");
  FIs_NFCe = Q_NFe.FieldByName("IS_NFCE").AsFloat() == 1;
  V_ExistGuiaRecolhimento = false;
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
  if (!soImpressao) {
    configurarManager();
    carregarModosJanelaNFe();
    carregarMotivosContingencia(Texto(Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA")));
  }
  return true;
}

TNFe TF_eDoc::gerenciarNFe(int id) {
  TNFe fe;
  if (!PreparaNFe(id)) {
    Aviso("Não foi encontrado nenhum documento eletrônico a ser gerenciado");
    return fe;
  }
  ShowModal();
  V_ExistGuiaRecolhimento = false;
  if (!Q_NFe.Active() || Q_NFe.IsEmpty()) return fe;  // a received document
  fe.id_nota = Id(Q_NFe);
  fe.situacao = Texto(Q_NFe.FieldByName("SITUACAO"));
  fe.descricao_situacao = Texto(Q_NFe.FieldByName("SITUACAO_NOTA"));
  return fe;
}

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

bool TF_eDoc::SoImpressao() {
  return conn_
             .SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA AND "
                 "NVL(UTILIZA_NFE, 0) <> 1",
                 {Variant(EmpresaDaLista())})
             .AsFloat() > 0;
}

void TF_eDoc::AplicaLayout(bool soImpressao, int altura) {
  Panel1->setVisible(!soImpressao);
  Pnl_Impressao->setVisible(soImpressao);
  BtnCancelaFormulario->setEnabled(!soImpressao);
  resize(width(), soImpressao ? 607 - Panel1->height() : altura);
}

void TF_eDoc::gerenciarRomaneio() {
  if (PreparaRomaneio()) ShowModal();
  LimpaClausulaIn(conn_, 14);
}

void TF_eDoc::gerenciarViagem() {
  abaViagem_->gerenciarViagem();
}
bool TF_eDoc::PreparaOrdemCompra(int id_ordem_compra) {
  BtnCertificados->setVisible(false);
  MostraAba(TabSheetOrdemCompra);
  V_ValidaSigSifApuracaoFechamentoAbate = false;
  V_ExistGuiaRecolhimento = false;
  for (const char* p :
       {"ORDEM_NOTAS", "ORDEM_DEVOLUCAO_SAIDA", "ORDEM_COMPLEMENTARES", "ORDEM_DEVOLUCAO_ENTRADA"})
    Q_OrdemCompra.ParamByName(p).SetAsFloat(id_ordem_compra);
  Q_OrdemCompra.Open();
  if (Q_OrdemCompra.IsEmpty()) return false;
  AbreParametros();
  AplicaLayout(false, height());
  configurarManager();
  carregarModosJanelaNFe();
  carregarMotivosContingencia(Texto(Q_Parametros.FieldByName("EDOC_MOTIVOS_CONTINGENCIA")));
  V_ValidaSigSifApuracaoFechamentoAbate = OrdemCompraComLoteApurado(id_ordem_compra);
  V_ExistGuiaRecolhimento = verificaGuiaRecolhimento(id_ordem_compra, EmpresaDaLista());
  return true;
}

void TF_eDoc::gerenciarOrdemCompra(int id_ordem_compra) {
  if (PreparaOrdemCompra(id_ordem_compra)) {
    ShowModal();
    carregarModosJanelaNFe();
  } else
    Aviso("Nenhum documento eletrônico (Próprio) a ser gerenciado");
  V_ValidaSigSifApuracaoFechamentoAbate = false;
  V_ExistGuiaRecolhimento = false;
}
void TF_eDoc::fncSetIdentificador(const std::string& p) {
  vIdentificador = p;
}
void TF_eDoc::fncSetEmitenteCTe(double pEmitente) {
  FEmitente_CTe = pEmitente;
}

data::Query& TF_eDoc::selecionarNFe() {
  if (abaNFSeAtiva()) return selecionarNFSe();
  LimpaClausulaIn(conn_, 1);
  LimpaClausulaIn(conn_, 10);
  if (Q_NFe.Active() && !Q_NFe.IsEmpty()) {
    InsereClausulaIn(conn_, 1, Q_NFe.FieldByName("ID_NOTA_FISCAL").Value());
  } else if (data::Query* lista = listaMarcavel()) {
    const auto pos = lista->RecNo();
    for (lista->First(); !lista->Eof(); lista->Next())
      if (Texto(lista->FieldByName("SEL")) == "1")
        InsereClausulaIn(conn_, 1, lista->FieldByName("ID_NOTA_FISCAL").Value());
    lista->SetRecNo(pos);
  }
  Q_NFeSelecionada.Close();
  Q_NFeSelecionada.Open();
  return Q_NFeSelecionada;
}

data::Query* TF_eDoc::listaMarcavel() {
  if (Q_OrdemCompra.Active()) return &Q_OrdemCompra;
  if (Q_Romaneio.Active()) return &Q_Romaneio;
  return nullptr;
}

void TF_eDoc::MarcaTodos(int modo) {
  if (mdfeVisivel()) return modo == 2 ? inverterSelecaoMDFe() : marcarTodosMDFe(modo);
  data::Query* lista = listaMarcavel();
  if (!lista) return;
  // A batch takes at most 50 notes: marking all of a longer load list may stop at the first 50.
  int limite = -1;
  if (modo == 1 && lista == &Q_Romaneio && Q_Romaneio.RecordCount() > 50 &&
      ui::MessageBox("Deseja selecionar apenas as 50 primeiras NFe´s ?", "Atenção",
                     ui::MsgIcon::Question, ui::MsgBoxButtons::YesNo) == ui::ModalResult::Yes)
    limite = 50;
  int marcadas = 0;
  for (lista->First(); !lista->Eof(); lista->Next()) {
    const bool marcado = Texto(lista->FieldByName("SEL")) == "1";
    int valor = modo == 2 ? (marcado ? 0 : 1) : modo;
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
  log_.push_back({texto, cor});
  const QColor c(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
  QTextCharFormat formato;
  formato.setForeground(c);
  formato.setFontWeight(cor != 0 ? QFont::Bold : QFont::Normal);
  QTextCursor cursor(RichProgresso->document());
  cursor.movePosition(QTextCursor::End);
  if (!RichProgresso->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(QString::fromStdString(texto), formato);
  if (!texto.empty() && empresaPais5860())
    Aviso(
        "Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro "
        "retornado.\r" +
        texto);
  QApplication::processEvents();
}

void TF_eDoc::LimpaLog() {
  log_.clear();
  RichProgresso->clear();
}

double TF_eDoc::EmpresaDaLista() {
  data::Query* lista = listaAtiva();
  if (!lista) return EmpresaAtual(conn_).AsFloat();
  return lista->FieldByName("CODIGO_EMPRESA").AsFloat();
}

void TF_eDoc::carregarModosNFe() {
  comboModo->SetItems({"Normal", "FS-DA", "SCAN", "EPEC"});
  comboModo->SetItemIndex(0);
}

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
  BtnMonitoramento->setVisible(utilizaSistemaMonitoramento &&
                               PageControl1->ActivePage() != TabSheetDFe);
}

data::Query* TF_eDoc::listaAtiva() {
  data::Query* viagem = abaViagem_ ? &abaViagem_->Q_Viagem : nullptr;
  for (data::Query* q : {&Q_NFe, &Q_Romaneio, &Q_OrdemCompra, &Q_NFSe, &Q_Cte, viagem, &Q_MDFe})
    if (q && q->Active() && !q->IsEmpty()) return q;
  return nullptr;
}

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

void TF_eDoc::habilitaBotoes(bool habilitar, bool manterExtras) {
  for (ui::Button* b : Comandos()) b->setEnabled(habilitar);
  (void)manterExtras;
}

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

std::string TF_eDoc::motivoContingencia() const {
  return ComboBoxMotivoContingencia->currentIndex() < 0 ? std::string()
                                                        : ComboBoxMotivoContingencia->Text();
}

void TF_eDoc::carregarMotivosContingencia(const std::string& lista) {
  std::vector<std::string> itens;
  for (const std::string& m : edoc::Campos(lista, ";"))
    if (!Trim(m).empty()) itens.push_back(Trim(m));
  ComboBoxMotivoContingencia->SetItems(itens);
  ComboBoxMotivoContingencia->setCurrentIndex(-1);
}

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
    exibirLog(e.what(), kCorPreto);
  }
}

void TF_eDoc::dadosCancelamento(const std::string& justificativa, const std::string& motivo,
                                int reimprime, int recepcao, int destino, bool cancelamento) {
  cancelamento_.justificativa = justificativa;
  cancelamento_.motivo = motivo;
  cancelamento_.reimprime = reimprime;
  cancelamento_.id_recepcao_produto = recepcao;
  cancelamento_.sequencial_pedido_destino = destino;
  cancelamento_.cancelamento_nota = cancelamento;
}

std::string TF_eDoc::descricaoSituacaoNFe(const std::string& letra) {
  const Variant v =
      conn_.SelectValue("SELECT KAPRO_NFE.DESCRICAO_SITUACAO(:S) FROM DUAL", {Variant(letra)});
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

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
    edoc::aplicaRegrasContingencia(r, consultar ? r.retorno_completo : linha, forma);
  } catch (const std::exception& e) {
    throw Exception(
        std::string("Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \r") +
        e.what());
  }
}

// ---- Sending, consulting, resolving ----

bool TF_eDoc::validaSelecaoNFe(char op) {
  data::Query& q = Q_NFeSelecionada;
  bool resultado = true;
  if (q.IsEmpty()) {
    Aviso("Atenção! Selecione uma nota para prosseguir! ");
    resultado = false;
  }
  if (op == 'E' && q.RecordCount() > 50) {
    Aviso("Atenção! Envio não permitido, selecione no máximo 50 NFe´s");
    return false;
  }
  const char* esperada = op == 'E' ? "D" : "P";
  for (q.First(); !q.Eof(); q.Next())
    if (Texto(q.FieldByName("SITUACAO")) != esperada) {
      Aviso(op == 'E' ? "Atenção! Somente é permitido enviar NFe em Digitação!\rUtilize o botão "
                        "resolver caso tenha NFe em Processamento."
                      : "Atenção! Somente é permitido resolver NFe em Processamento!\rUtilize o "
                        "botão enviar caso tenha NFe em Digitação.");
      q.First();
      return false;
    }
  q.First();
  if (op == 'E' && formaEmissaoNFe().codigo != 1 && Trim(motivoContingencia()).empty()) {
    Aviso("Atenção! Informe o motivo da Contingência para prosseguir! ");
    return false;
  }
  return resultado;
}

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
  const std::string s = situacao.IsNullOrEmpty() ? std::string() : Trim(situacao.AsString());
  if (s.empty() || s == "P")
    recusa("Operação não permitida! A Data de Faturamento escolhida não foi aberta! ");
  if (s == "F") recusa("Operação não permitida! A Data de Faturamento escolhida está Fechada! ");
  const QDate faturamento =
      QDate::fromString(QString::fromStdString(dataFaturamento), "dd/MM/yyyy");
  const QDate saida = QDate::fromString(QString::fromStdString(dataSaida), "dd/MM/yyyy");
  if (saida < faturamento)
    recusa(
        "Operação não permitida! A nota selecionada não pertence a mesma data de faturamento "
        "escolhida na tela principal! (Data Saída Nota: " +
        dataSaida + " Data de Faturamento: " + dataFaturamento + ")");
  if (saida > faturamento)
    recusa("A Data Movimento " + dataSaida + " maior que a Data do Faturamento " + dataFaturamento);
}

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
    Q_Romaneio.First();
    throw;
  }
  Q_Romaneio.First();
}

bool TF_eDoc::VerificaBO(int64_t AID_NFe) {
  return !conn_
              .SelectValue(
                  "SELECT MIN(B.ID_BOLETIM_OCORRENCIA_DEV) FROM KAPRO_MAT.NOTA_SAIDA S JOIN "
                  "KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B ON B.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO "
                  "WHERE S.ID_NOTA_FISCAL = :ID",
                  {Variant(AID_NFe)})
              .IsNullOrEmpty();
}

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
  if (q.IsEmpty()) return false;
  for (q.First(); !q.Eof(); q.Next()) {
    if (!q.FieldByName("SUPPLIER_CODIGO_AUTORIZACAO").IsNull() &&
        !q.FieldByName("SUPPLIER_CODIGO_AUTORIZACAO").AsString().empty())
      continue;
    if (!BoletoHomologado(conn_, q.FieldByName("CONTA").AsString(), true,
                          q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat(),
                          q.FieldByName("ID_ESPECIE_COBRANCA").AsFloat()))
      return false;
  }
  return true;
}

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

namespace edoc {
namespace {
PostReclassificacao& Reclassificacao() {
  static PostReclassificacao post;
  return post;
}
}  // namespace

PostReclassificacao DefinePostReclassificacao(PostReclassificacao post) {
  std::swap(Reclassificacao(), post);
  return post;
}
}  // namespace edoc

void TF_eDoc::EnviaReclassificacaoWebhook(const std::string& romaneio,
                                          const std::string& operacao) {
  if (!verificaReclassificacaoRomaneio(ConverteValor(romaneio, 0)) ||
      !IntegracaoRecursoHabilitado(conn_, "QuorvaneWebhooks", "Reclassificacao"))
    return;
  try {
    const std::string resposta =
        edoc::Reclassificacao()
            ? edoc::Reclassificacao()(romaneio, operacao, "FAT", "N")
            : "O serviço de reclassificação ainda não está disponível neste sistema.";
    if (resposta != "OK") throw Exception(resposta);
  } catch (const std::exception& e) {
    throw Exception(std::string("Erro ao comunicar com o WebHooks \n") + e.what());
  }
}

double TF_eDoc::retornaEmpresaNota(double idNota) {
  const Variant empresa = conn_.SelectValue(
      "SELECT CODIGO_EMPRESA FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
      {Variant(idNota)});
  return empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat();
}

void TF_eDoc::btnEnviaClick() {
  if (mdfeVisivel()) return comandoMDFe('E');
  if (FIs_NFCe && PageControl1->ActivePage() == TabSheetNFe) {
    Aviso("Atenção! Operação não permitida. O envio de documento NFC-e deve ser feito pelo PDV!");
    return;
  }
  try {
    verificaDataFaturamentoRomaneio();
  } catch (const EAbort&) {
    return;
  }
  if (FSemControle) {
    Aviso(
        "Atenção! \"Não poder ser efetuado o Envio do Documento Fiscal\"! Processo sem Controle.");
    return;
  }
  habilitaBotoes(false, false);
  try {
    if (abaNFSeAtiva())
      gerenciaEnvioNFSe(selecionarNFe());
    else
      gerenciaEnvioNFe(selecionarNFe());
  } catch (...) {
    habilitaBotoes(true, false);
    throw;
  }
  habilitaBotoes(true, false);
  emailsAposEnvioRomaneio(selecionarNFe());
}

void TF_eDoc::btnResolveClick() {
  if (mdfeVisivel()) return comandoMDFe('R');
  try {
    verificaDataFaturamentoRomaneio();
  } catch (const EAbort&) {
    return;
  }
  if (FSemControle) {
    Aviso("Atenção! \"Não poder ser efetuado o Evento de Resolver\"! Processo sem Controle.");
    return;
  }
  habilitaBotoes(false, false);
  try {
    if (abaNFSeAtiva())
      gerenciaResolucaoNFSe(selecionarNFe());
    else
      resolverNFeFacade(selecionarNFe());
  } catch (...) {
    habilitaBotoes(true, false);
    throw;
  }
  habilitaBotoes(true, false);
}

void TF_eDoc::gerenciaEnvioNFe(data::Query& q) {
  if (!validaSelecaoNFe('E')) return;
  LimpaLog();
  try {
    configurarManager();
    RevalidaPreAutorizacoesSupplier();
    if (abaRomaneioAtiva()) consultarPagamentosCartao();
    TRetornoManager r;
    enviarLoteNFe(q, r);
    EnviaFaturamentoSupplier();
    SolicitaBoletosSupplier();
    if (abaRomaneioAtiva()) capturarTransacoesCartao();
    exibirLog("", kCorPreto);
    gerenciarBoletosAposAutorizacao(q);
    imprimeValePallet(q);
    restaurarSelecao(q);
    enviarXmlSafeTrace();
    enviarViagensMonitoramento();
    validarIntegracaoMonitoramento();
  } catch (const std::exception& e) {
    restaurarSelecao(q);
    exibirLog("", kCorVermelho);
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::BtnMonitoramentoClick() {
  if (!BtnMonitoramento->isEnabled() ||
      !Confirma("Confirma o envio do XML Viagem para Monitoramento?"))
    return;
  selecionarNFe();
  enviarViagensMonitoramento();
}

void TF_eDoc::enviarViagensMonitoramento() {
  frete::ravex_soap::EnviaViagensLoteRavex(
      conn_, EmpresaDaLista(),
      [this](const std::string& texto, unsigned cor) { exibirLog(texto, static_cast<int>(cor)); });
}

void TF_eDoc::enviarXmlSafeTrace() {
  frete::EnviaRomaneiosLoteSafeTrace(
      conn_, EmpresaDaLista(),
      [this](const std::string& texto, unsigned cor) { exibirLog(texto, static_cast<int>(cor)); });
}

void TF_eDoc::enviarLoteNFe(data::Query& q, TRetornoManager& r) {
  const std::string d = cliente_.Delimitador();
  const std::string config = cliente_.Get("/ManagerAPIWeb/nfe/modo?GetConfig=1");
  for (const std::string& l : edoc::Campos(SubstituiTexto(config, "\r", ""), "\n"))
    if (Trim(l) == "NumeroAutomatico=1")
      throw Exception(
          "Atenção! Operação não permitida!\r    O ducumento NF-e está com numeração\r      "
          "automática ativa no ManagerEdoc.");
  exibirLog("Montando lote de envio NFe...", kCorPreto);
  std::vector<std::string> lote;
  edoc::gerarNumeroLoteNFe(conn_, lote);
  const std::string numeroLote = lote.front().substr(8);
  lote.push_back("Formato=tx2");
  const TFormaEmissao forma = formaEmissaoNFe();
  TNFe fe;
  for (q.First(); !q.Eof(); q.Next()) {
    fe.id_nota = Id(q);
    if (q.FieldByName("FORMA_EMISSAO").AsFloat() == 1) {
      fe.descricaoFormaEmissao = forma.descricao;
      setarFormaEmissaoNFe(fe.id_nota, forma.codigo);
    }
    setarSituacaoNFeProcessamento(fe.id_nota);
    validarRegraTransportadora(fe.id_nota);
    atualizarNumeroNFe(q);
    montarTx2NFe(fe);
    gravarTx2NFe(fe);
    lote.insert(lote.end(), fe.NFe.begin(), fe.NFe.end());
    exibirLog("NFe " + Texto(q.FieldByName("NUMERO_DOCUMENTO")) + " adicionado ao lote.",
              kCorPreto);
  }
  exibirLog("Enviando Lote...aguardando retorno da SEFAZ", kCorPreto);
  const std::string resposta =
      cliente_.Post("/ManagerAPIWeb/nfe/envia", {{"arquivo", edoc::TextoTx2(lote)}});
  edoc::validaException(resposta, d);
  exibirLog("Processando retorno...", kCorPreto);
  const std::string consulta = cliente_.Get(
      "/ManagerAPIWeb/nfe/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,"
      "dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro="
      "lote=" +
      numeroLote);
  edoc::validaException(consulta, d);
  for (const std::string& bruta : edoc::Campos(SubstituiTexto(consulta, "\r", ""), "\n")) {
    if (Trim(bruta).empty()) continue;
    const std::vector<std::string> campos = edoc::Campos(bruta, d);
    if (campos.size() < 2) continue;
    if (!q.Locate("CHAVE_ACESSO", {Variant(campos[1])}, {})) continue;
    tratarRetornoDocumento(Id(q), campos[1], r, false, forma.descricao, bruta);
    gerenciaResultadoNFe(r, true);
    exibirResultadoNFe(r, "NFe");
  }
}

void TF_eDoc::atualizarNumeroNFe(data::Query& nota) {
  data::Query atual(&conn_);
  atual.SQL.SetText(
      "SELECT NUMERO_DOCUMENTO, SERIE, CHAVE_ACESSO FROM KAPRO_NFE.NOTA_FISCAL WHERE "
      "ID_NOTA_FISCAL = :ID");
  atual.ParamByName("ID").SetValue(nota.FieldByName("ID_NOTA_FISCAL").Value());
  atual.Open();
  if (atual.IsEmpty()) return;
  const auto copia = [&atual](data::DataSet& destino) {
    destino.Edit();
    for (const char* campo : {"NUMERO_DOCUMENTO", "SERIE", "CHAVE_ACESSO"})
      destino.FieldByName(campo).SetValue(atual.FieldByName(campo).Value());
    destino.Post();
  };
  data::Query* lista = listaAtiva();
  if (lista && lista != &nota) {
    const int antes = lista->RecNo();
    if (lista->Locate("ID_NOTA_FISCAL", {nota.FieldByName("ID_NOTA_FISCAL").Value()}, {}))
      copia(*lista);
    if (antes > 0) lista->SetRecNo(antes);
  }
  copia(nota);
  QApplication::processEvents();
}

void TF_eDoc::reenviarNFe(int64_t id, const std::string& chave, TRetornoManager& r) {
  exibirLog("Envio NFe...", kCorPreto);
  std::vector<std::string> lote;
  edoc::gerarNumeroLoteNFe(conn_, lote);
  const std::string numeroLote = lote.front().substr(8);
  lote.push_back("Formato=tx2");
  setarSituacaoNFeProcessamento(id);
  TNFe fe;
  fe.id_nota = id;
  montarTx2NFe(fe);
  gravarTx2NFe(fe);
  lote.insert(lote.end(), fe.NFe.begin(), fe.NFe.end());
  lote.push_back("ignorarmodo=true");
  exibirLog("Enviando NFe...aguardando retorno da SEFAZ", kCorPreto);
  const std::string resposta =
      cliente_.Post("/ManagerAPIWeb/nfe/envia", {{"arquivo", edoc::TextoTx2(lote)}});
  edoc::validaException(resposta, cliente_.Delimitador());
  exibirLog("Processando retorno...", kCorPreto);
  const std::string consulta = cliente_.Get(
      "/ManagerAPIWeb/nfe/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,"
      "dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFe&Filtro="
      "lote=" +
      numeroLote);
  edoc::validaException(consulta, cliente_.Delimitador());
  const std::string primeira = edoc::Antes(SubstituiTexto(consulta, "\r", ""), "\n");
  tratarRetornoDocumento(id, chave, r, false, formaEmissaoNFe().descricao, primeira);
  gerenciaResultadoNFe(r, false);
  exibirResultadoNFe(r, "NFe");
}

void TF_eDoc::gerenciaResultadoNFe(TRetornoManager& r, bool lote) {
  const auto id = static_cast<int64_t>(r.id_documento);
  if (r.situacao == "A") {
    setarSituacaoNFeAutorizada(r);
    gravarXmlNFe(r);
  } else if (r.situacao == "G") {
    setarSituacaoNFeDenegada(id);
  } else if (r.situacao == "C") {
    setarSituacaoNFeCancelada(id, r.chaveAcesso, r.protocoloCancelamento, r.dataCancelamento);
  } else if (r.situacao == "P") {
    setarSituacaoNFeProcessamento(id);
    validarRegraTransportadora(id);
    if (r.EPEC && lote) {
      descartarNFe(r.chaveAcesso);
      TRetornoManager outro;
      reenviarNFe(id, r.chaveAcesso, outro);
    }
  } else if (r.situacao == "D") {
    descartarNFe(r.chaveAcesso);
    setarSituacaoNFeDigitacao(id);
    setarFormaEmissaoNFe(id, 1);
  }
}

void TF_eDoc::exibirResultadoNFe(const TRetornoManager& r, const std::string& tipo) {
  const std::string f = r.descricaoFormaEmissao;
  const std::string inicio = tipo + ": " + r.numero_documento + " : ";
  const std::string codigo = inicio + "Código " + Trim(r.codigoRetorno) + "  " + r.descricaoRetorno;
  if ((r.situacao == "P" && (f == "FS-DA" || f == "DPEC" || f == "SCAN" || f == "EPEC")) ||
      r.situacao == "C")
    exibirLog(inicio + r.descricaoRetorno, kCorVerde);
  else if (r.situacao == "P" || r.situacao == "D" || r.situacao == "G")
    exibirLog(codigo, kCorVermelho);
  else if (r.situacao != "A")
    exibirLog(codigo, kCorPreto);
  else
    exibirLog(inicio + r.descricaoRetorno, kCorVerde);
}

void TF_eDoc::descartarNFe(const std::string& chave) {
  try {
    const std::string r = cliente_.Post("/ManagerAPIWeb/nfe/descarta", {{"chaveNota", chave}});
    edoc::validaException(r, cliente_.Delimitador());
  } catch (const std::exception& e) {
    throw Exception(std::string("Problemas ao descartar NFe do Manager e-Doc!") + e.what());
  }
}

void TF_eDoc::resolverNFeFacade(data::Query& notas) {
  LimpaLog();
  const int forma = formaEmissaoNFe().codigo;
  if (forma != 1 && forma != 3) {
    Aviso("Atenção! Somente é possível utilizar o Resolve no modo Normal!");
    return;
  }
  if (!validaSelecaoNFe('R')) return;
  try {
    configurarManager();
    for (; !notas.Eof(); notas.Next()) {
      const std::string chave = Texto(notas.FieldByName("CHAVE_ACESSO"));
      if (!chave.empty()) {
        TRetornoManager r;
        resolverNFe(Id(notas), chave, r);
      } else {
        exibirLog("Resolvendo NFe...", kCorPreto);
        setarSituacaoNFeDigitacao(Id(notas));
        exibirLog("NFe Resolvida!!", kCorPreto);
      }
      exibirLog("", kCorPreto);
    }
    SupplierPayAposResolver(notas);
    capturarTransacoesCartao();
    restaurarSelecao(notas);
  } catch (const std::exception& e) {
    restaurarSelecao(notas);
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::resolverNFe(int64_t id, const std::string& chave, TRetornoManager& r) {
  try {
    exibirLog("Consultando NFe ...", kCorPreto);
    consultarNFe(chave, r, id);
    const std::string s = r.situacao;
    if (s == "P" || s.empty() || s == "REGISTRADA" || s == "ENVIADA" || s == "RECEBIDA") {
      exibirLog("Setando parâmetros ...", kCorPreto);
      exibirLog("Resolvendo NFe...", kCorPreto);
      try {
        const std::string resposta =
            cliente_.Post("/ManagerAPIWeb/nfe/resolve", {{"chaveNota", chave}});
        edoc::validaException(resposta, cliente_.Delimitador());
      } catch (const std::exception& e) {
        const std::string m = e.what();
        if (!Contem(m, "EspdManNFeHandleNotFoundException") &&
            !Contem(Maiusculas(m), "CERTIFICADO VENCIDO")) {
          descartarNFe(chave);
          setarFormaEmissaoNFe(id, 1);
        }
        setarSituacaoNFeDigitacao(id);
        throw;
      }
      tratarRetornoDocumento(id, chave, r, true, "", "");
    }
    exibirLog("Processando retorno...", kCorPreto);
    gerenciaResultadoNFe(r, true);
    exibirResultadoNFe(r, "NFe");
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::consultarNFe(const std::string& chave, TRetornoManager& r, int64_t id) {
  const std::string resposta = cliente_.Get(
      "/ManagerAPIWeb/nfe/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,"
      "envemail,email,dtCancelamento,dtAutorizacao,numero,serie,nprotcanc&Filtro=chave=" +
      chave);
  // An exception answer (a key the server does not know) is read as a row without a situation:
  // the resolve then asks the server, which brings such a note back to typing.
  edoc::lerRetornoManager(edoc::Antes(SubstituiTexto(resposta, "\r", ""), "\n"),
                          cliente_.Delimitador(), static_cast<double>(id), edoc::AbaEdoc::NFe, r,
                          [this](const std::string& s) { return descricaoSituacaoNFe(s); });
}

// ---- Database writes ----

void TF_eDoc::setarSituacaoNFeProcessamento(int64_t id) {
  Grava(conn_,
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'P', USUARIO_TRANSMISSAO = :U "
        "WHERE ID_NOTA_FISCAL = :ID",
        {Variant(Trim(UsuarioBanco(conn_))), Variant(id)},
        "Problemas ao setar a NFe em processamento\r");
}

void TF_eDoc::setarSituacaoNFeAutorizada(const TRetornoManager& r) {
  if (r.situacao != "A") return;
  Grava(conn_,
        "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A', "
        "DATA_AUTORIZACAO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS'), NUMERO_PROTOCOLO = :P "
        "WHERE ID_NOTA_FISCAL = :ID",
        {r.dataAutorizacao.empty() ? Variant::Null() : Variant(r.dataAutorizacao),
         Variant(r.protocolo), Variant(static_cast<int64_t>(r.id_documento))},
        "Problemas ao setar a NFe para Autorizada\r");
}

void TF_eDoc::setarSituacaoNFeDigitacao(int64_t id) {
  Grava(conn_, "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :ID",
        {Variant(id)}, "Problemas ao setar a NFe em digitação\r");
}

void TF_eDoc::setarSituacaoNFeDenegada(int64_t id) {
  Grava(conn_, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE(:ID); END;", {Variant(id)},
        "Problemas ao setar a situação da NFe para Denegada!\r");
}

void TF_eDoc::setarFormaEmissaoNFe(int64_t id, int forma) {
  Grava(conn_, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO(:ID, :F, :J); END;",
        {Variant(id), Variant(forma),
         motivoContingencia().empty() ? Variant::Null() : Variant(motivoContingencia())},
        "Problemas ao setar a forma de Emissão para Contingência! ");
}

void TF_eDoc::validarRegraTransportadora(int64_t id) {
  Grava(conn_, "BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA(:ID); END;",
        {Variant(id)}, "Problemas na Validação\r");
}

void TF_eDoc::gravarXmlNFe(const TRetornoManager& r) {
  std::string xml = r.xmlDestinatario;
  if (xml.empty()) {
    xml = cliente_.Get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + r.chaveAcesso);
    if (edoc::validaExceptionSemRetornarExcecao(xml)) xml = "  ";
  }
  conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_NFE = :X WHERE ID_NOTA_FISCAL = :ID",
                {Variant(xml), Variant(static_cast<int64_t>(r.id_documento))});
  conn_.Commit();
}

void TF_eDoc::montarTx2NFe(TNFe& fe) {
  const std::string ambiente = Trim(lblAmbiente->text().toStdString());
  opcoesTx2.Ambiente =
      ambiente.empty()
          ? "P"
          : std::string(1,
                        static_cast<char>(std::toupper(static_cast<unsigned char>(ambiente[0]))));
  opcoesTx2.Log = [this](const std::string& texto) { exibirLog(texto, kCorPreto); };
  try {
    edoc::montarTx2NFe(conn_, fe, opcoesTx2);
  } catch (const edoc::ENFeVoltaDigitacao&) {
    setarSituacaoNFeDigitacao(fe.id_nota);
    throw;
  }
}

void TF_eDoc::gravarTx2NFe(const TNFe& fe) {
  try {
    conn_.ExecSQL("UPDATE KAPRO_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :T WHERE ID_NOTA_FISCAL = :ID",
                  {Variant(edoc::TextoTx2(fe.NFe)), Variant(fe.id_nota)});
    conn_.Commit();
  } catch (const std::exception&) {
    // The stored text is a copy for reference only; the send goes on without it.
  }
}

// ---- Cancellation ----

void TF_eDoc::btnCancelaClick() {
  if (mdfeVisivel()) return comandoMDFe('C');
  try {
    verificaDataFaturamentoRomaneio();
  } catch (const EAbort&) {
    return;
  }
  if (FSemControle) {
    Aviso(
        "Atenção! \"Não poder ser efetuado o Cancelamento do Documento Fiscal\"! Processo sem "
        "Controle.");
    return;
  }
  data::Query& q = selecionarNFe();
  try {
    verificaSelecaoCancelamento(q);
  } catch (const EAbort&) {
    return;
  }
  if (!Confirma("Deseja realmente Cancelar esta(s) NFe(s)?")) return;
  LimpaLog();
  cancelamento_.cancelamento_nota = false;
  habilitaBotoes(false, false);
  try {
    gerenciaCancelamento(q);
    if (cancelamento_.cancelamento_nota && PageControl1->ActivePage() == TabSheetNFe)
      GroupCancelamento->setVisible(true);
  } catch (const std::exception& e) {
    restaurarSelecao(q);
    exibirLog(e.what(), kCorVermelho);
  }
  habilitaBotoes(true, false);
}

void TF_eDoc::verificaSelecaoCancelamento(data::Query& q) {
  tipoNotaCancelamento = "0";
  std::string lista;
  int linhas = 0, scan = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    if (VerificaBO(Id(q))) {
      ui::MessageDlg("Nota fiscal [" +
                         FormatFloat("00000000", q.FieldByName("NUMERO_DOCUMENTO").AsFloat()) +
                         "] \rcontem Ocorrencia de Devolução não podendo ser cancelada!",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
      continue;
    }
    if (Texto(q.FieldByName("SITUACAO")) != "A")
      lista += (lista.empty() ? "" : ",") + Texto(q.FieldByName("NUMERO_DOCUMENTO"));
    if (Texto(q.FieldByName("TIPO_DOCUMENTO")) == "1") tipoNotaCancelamento = "1";
    ++linhas;
    if (q.FieldByName("FORMA_EMISSAO").AsFloat() == 3) ++scan;
  }
  q.First();
  if (!lista.empty()) {
    Aviso("Não é permitido o cancelamento da(s) nota(s) " + lista +
          " pois somente é permitido o cancelamento de notas fiscais Autorizadas! ");
    Abort();
  }
  if (linhas == 0) {
    Aviso("Atenção! Selecione uma nota para prosseguir! ");
    Abort();
  }
  if (scan > 0 && formaEmissaoNFe().codigo != 3) {
    Aviso(
        "Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe "
        "selecionada transmitida em Contigência SCAN ");
    Abort();
  }
  if (V_ValidaSigSifApuracaoFechamentoAbate) {
    Aviso(
        "Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de "
        "Abate SIGSIF. Caso seja necessário reabra a apuração.!");
    Abort();
  }
  if (V_ExistGuiaRecolhimento) {
    Aviso(
        "Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) "
        "possui(em) Guia(s) de Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia "
        "Recolhimento ICMS Antes de prosseguir com o cancelamento.");
    Abort();
  }
}

void TF_eDoc::gerenciaCancelamento(data::Query& q, int imprime) {
  configurarManager();
  // The dialog lives while the notes are cancelled: their rows keep its per-note answers.
  TF_eDocCancelamento dialogo(*this, Q_NFeSelecionada, this);
  dialogo.imprime = imprime;
  dialogo.MemoJustificativaCancelamento->SetText("");
  dialogo.validaReimpressao(tipoNotaCancelamento);
  dialogo.ShowModal();
  cancelamento_.variosDocumentosComLeitor = dialogo.vVariosDocumentosComLeitor;
  if (!cancelamento_.cancelamento_nota) return;
  const bool papel = SoImpressao();
  for (q.First(); !q.Eof(); q.Next()) {
    if (papel) {
      cancelarNotaImpressa(Id(q));
    } else {
      cancelarNFe(Texto(q.FieldByName("CHAVE_ACESSO")), Id(q));
      CancelaFaturamentoSupplier(static_cast<double>(Id(q)));
    }
  }
  restaurarSelecao(q);
  frete::ravex_soap::CancelaViagensLoteRavex(
      conn_, EmpresaDaLista(),
      [this](const std::string& texto, unsigned cor) { exibirLog(texto, static_cast<int>(cor)); });
}

void TF_eDoc::cancelarNFe(const std::string& chave, int64_t id) {
  // The checks of every manager; the cancellation itself is the transport's.
  const Variant situacao = conn_.SelectValue(
      "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID", {Variant(id)});
  if (situacao.IsNullOrEmpty() || situacao.AsString() != "A") {
    Aviso(
        "Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação "
        "\"Autorizada\"!");
    return;
  }
  // A note of a manifest still alive (neither in typing nor cancelled) stays as it is.
  const Variant manifesto = conn_.SelectValue(
      "SELECT KAPRO_NFE.DESCRICAO_SITUACAO(M.SITUACAO_MDFE) FROM KAPRO_MAT.NOTA_SAIDA S "
      "JOIN KAPRO_FIS.MDFE M ON M.ID_MDFE = S.ID_MDFE WHERE S.ID_NOTA_FISCAL = :ID "
      "AND NVL(M.SITUACAO_MDFE, 'D') NOT IN ('D', 'C')",
      {Variant(id)});
  if (!manifesto.IsNullOrEmpty()) {
    Aviso(
        "Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que está com "
        "a situação \"" +
        manifesto.AsString() + "\"!");
    return;
  }
  cancelarNFeAutorizada(chave, id);
}

void TF_eDoc::cancelarNFeAutorizada(const std::string& chave, int64_t id) {
  setarSituacaoNFeProcessamento(id);
  if (!cancelamento_.cancelamento_nota) return;
  try {
    exibirLog("Configurando Cancelamento...", kCorPreto);
    // Tried at the note's stored date; written at the authority's once confirmed.
    std::string data = dataCancelamentoNFe(id);
    TRetornoManager r;
    std::string xml;
    const bool cancelada = edoc::cancelarSemTransacaoAberta(
        conn_, [&] { cancelarNFeBancoNaData(id, data); },
        [&] {
          exibirLog("Carregando dados Cancelamento...", kCorPreto);
          const std::string resposta =
              cliente_.Post("/ManagerAPIWeb/nfe/cancela",
                            {{"ChaveNota", chave},
                             {"Justificativa", cancelamento_.justificativa},
                             {"CNPJ", cliente_.Cnpj()},
                             {"Grupo", Texto(Q_Parametros.FieldByName("EDOC_GRUPO"))}});
          exibirLog("Recebendo Retorno...", kCorPreto);
          edoc::validaException(resposta, cliente_.Delimitador());
          const std::vector<std::string> campos = edoc::Campos(resposta, cliente_.Delimitador());
          mensagemRetorno.clear();
          for (size_t i = 2; i < campos.size(); ++i)
            mensagemRetorno += (i > 2 ? cliente_.Delimitador() : "") + campos[i];
          consultarNFe(chave, r, id);
          if (r.situacao != "C") return false;
          if (!r.dataCancelamento.empty()) data = r.dataCancelamento;
          xml = obterXmlCancelamentoNFe(chave);
          return true;
        },
        [&] { gravarNFeCancelada(id, xml, r.protocoloCancelamento, r.dataCancelamento); });
    if (!cancelada) {
      cancelamentoNFeRecusado(id, r.situacao, mensagemRetorno);
      return;
    }
    exibirLog("", kCorVerde);
    exibirLog(mensagemRetorno, kCorVerde);
  } catch (const std::exception& e) {
    Erro(
        "Ocorreu um erro durante o cancelamento da NFe.\rVerifique a mensagem destacada em "
        "vermelho no campo \"Progresso\" !");
    throw Exception(e.what());
  }
}

void TF_eDoc::cancelarNFeBanco(int64_t id, TDateTime data) {
  const Variant guardada = conn_.SelectValue(
      "SELECT JUSTIFICATIVA_CANCELAMENTO FROM KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
      {Variant(id)});
  if (Trim(cancelamento_.justificativa).empty())
    cancelamento_.justificativa =
        guardada.IsNullOrEmpty() ? "Erro na Digitação da Nota Fiscal" : guardada.AsString();
  // The note's own reception and destination when the dialog asked them per note, else the
  // dialog's; none when both are below 1.
  const bool daLinha =
      Q_NFeSelecionada.Active() && !Q_NFeSelecionada.IsEmpty() && Id(Q_NFeSelecionada) == id;
  const auto valor = [&](int dialogo, const char* campo) {
    const double linha = daLinha && !Q_NFeSelecionada.FieldByName(campo).IsNull()
                             ? Q_NFeSelecionada.FieldByName(campo).AsFloat()
                             : 0;
    if (dialogo < 1 && linha < 1) return Variant::Null();
    return cancelamento_.variosDocumentosComLeitor ? Variant(linha) : Variant(dialogo);
  };
  try {
    conn_.ExecSQL(
        "BEGIN KAPRO.PKG_KAPRO.SET_USUARIO(USER); "
        "KAPRO_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE(:ID, :REIMPRIME, :JUSTIFICATIVA, "
        ":DATA, :MOTIVO, :RECEPCAO, :DESTINO); END;",
        {Variant(id), Variant(cancelamento_.reimprime), Variant(cancelamento_.justificativa),
         Variant(data), Variant(cancelamento_.motivo),
         valor(cancelamento_.id_recepcao_produto, "ID_RECEPCAO_PRODUTO"),
         valor(cancelamento_.sequencial_pedido_destino, "SEQUENCIAL_PEDIDO_DESTINO")});
  } catch (const std::exception& e) {
    throw Exception(TraduzMensagemErro(conn_, e.what()));
  }
}

void TF_eDoc::setarSituacaoNFeCancelada(int64_t id, const std::string& chave,
                                        const std::string& protocolo, const std::string& data) {
  const std::string xml = obterXmlCancelamentoNFe(chave);
  db::Transaction t(conn_);
  cancelarNFeBancoNaData(id, data);
  gravarNFeCancelada(id, xml, protocolo, data);
  t.Commit();
}

std::string TF_eDoc::dataCancelamentoNFe(int64_t id) {
  return conn_
      .SelectValue(
          "SELECT TO_CHAR(NVL(DATA_CANCELAMENTO, SYSDATE), 'DD/MM/YYYY HH24:MI:SS') FROM "
          "KAPRO_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID",
          {Variant(id)})
      .AsString();
}

void TF_eDoc::cancelarNFeBancoNaData(int64_t id, const std::string& data) {
  cancelarNFeBanco(id, data.empty() ? DataServidor(conn_) : StrToDateTime(data));
}

void TF_eDoc::gravarNFeCancelada(int64_t id, const std::string& xml, const std::string& protocolo,
                                 const std::string& data) {
  conn_.ExecSQL(
      "UPDATE KAPRO_NFE.NOTA_FISCAL SET XML_CANCELAMENTO = :X, NUMERO_PROTOCOLO_CANCELAMENTO = :P, "
      "SITUACAO = 'C', DATA_CANCELAMENTO = TO_DATE(:D, 'DD/MM/YYYY HH24:MI:SS') "
      "WHERE ID_NOTA_FISCAL = :ID",
      {Variant(xml), Variant(protocolo), data.empty() ? Variant::Null() : Variant(data),
       Variant(id)});
}

std::string TF_eDoc::obterXmlCancelamentoNFe(const std::string& chave) {
  try {
    const std::string r = cliente_.Get(
        "/ManagerAPIWeb/nfe/consulta?limite=1&Campos=xmlcancdestinatario&Visao=TspdNFe&Filtro="
        "chave=" +
        chave);
    edoc::validaException(r, cliente_.Delimitador());
    if (r.size() <= 9) return {};
    const std::string xml = r.substr(9);
    const size_t fim = xml.find("</procCancNFe>");
    return fim == std::string::npos ? xml : xml.substr(0, fim + 14);
  } catch (const std::exception&) {
    return {};
  }
}

// ---- Emission mode and status ----

void TF_eDoc::btnAtualizaClick() {
  try {
    if (mdfeVisivel())
      comandoMDFe('S');
    else if (abaNFSeAtiva())
      consultarStatusNFSe();
    else
      atualizarStatusServico();
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::atualizarStatusServico() {
  if (empresaPais5860()) return;
  if (!btnAtualiza->isEnabled()) return;
  const int forma = formaEmissaoNFe().codigo;
  if (forma == 5 || forma == 4) return;
  btnAtualiza->setEnabled(false);
  exibirLog("Consultando Status do Serviço...", kCorPreto);
  const std::string resposta = cliente_.Get("/ManagerAPIWeb/nfe/status");
  const std::string modo = validarStatus(resposta);
  if (modo != "EPEC") {
    edoc::validaException(resposta, cliente_.Delimitador());
    TimerAtualizaStatus.start();
  } else {
    TimerAtualizaStatus.stop();
  }
  LimpaLog();
}

std::string TF_eDoc::validarStatus(const std::string& retorno) {
  const auto limpa = [](std::string t) {
    t = SubstituiTexto(SubstituiTexto(t, "|", " "), ";", " ");
    return Trim(t);
  };
  std::string s = Trim(SubstituiTexto(retorno, "\r\n", " "));
  s = edoc::Depois(s, "AMBIENTE=");
  lblAmbiente->setText(QString::fromStdString(limpa(edoc::Antes(s, "MODOATUAL"))));
  s = edoc::Depois(s, "MODOATUAL=");
  const std::string modo = limpa(edoc::Antes(s, "SCAN="));
  if (modo == "Normal")
    comboModo->SetItemIndex(0);
  else if (modo == "FSDA" || modo == "FS")
    comboModo->SetItemIndex(1);
  else if (modo == "SVCAN" || modo == "SVCRS")
    comboModo->SetItemIndex(2);
  else if (modo == "EPEC")
    comboModo->SetItemIndex(3);
  GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() != 0);
  s = edoc::Depois(s, "SCAN=");
  s = s.size() > 3 ? s.substr(3) : std::string();
  lblScan->setText(QString::fromStdString(limpa(edoc::Antes(s, "NORMAL="))));
  s = edoc::Depois(s, "NORMAL=");
  s = s.size() > 3 ? s.substr(3) : std::string();
  lblSefaz->setText(QString::fromStdString(limpa(edoc::Antes(s, "[Estatística]"))));
  return modo;
}

bool TF_eDoc::PermiteContingenciaFSDA() {
  return Q_ParametrosVendas.Active() && !Q_ParametrosVendas.IsEmpty() &&
         Q_ParametrosVendas.FieldByName("PERMITE_CONTIGENCIA_FSDA").AsFloat() == 1;
}

void TF_eDoc::comboModoCloseUp() {
  if (mdfeVisivel()) return comandoMDFe('M');
  if (!PermiteContingenciaFSDA() && edoc::TextoModo(*comboModo) == "FS-DA") {
    comboModo->SetItemIndex(0);
    Aviso("O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais.");
    return;
  }
  if (!Confirma("Deseja realmente mudar o Modo de Transmissão?")) return;
  alterarModoNFe(formaEmissaoNFe().descricao);
  HabilitarControleContingenciaEPEC(true);
  TrataIndicadoresContingencia(formaEmissaoNFe());
}

void TF_eDoc::alterarModoNFe(const std::string& modo) {
  std::string palavra = modo;
  if (modo == "FS-DA") palavra = "FSDA";
  if (modo == "SVC-AN") palavra = "SVCAN";
  if (modo == "SVC-RS") palavra = "SVCRS";
  try {
    LimpaLog();
    exibirLog("Solicitando alteração de modo ...", kCorPreto);
    const std::string r = cliente_.Get("/ManagerAPIWeb/nfe/modo?Modo=" + net::FormEncode(palavra));
    exibirLog("recuperando retorno ...", kCorPreto);
    edoc::validaException(r, cliente_.Delimitador());
    exibirLog(Trim(edoc::Depois(r, cliente_.Delimitador())), kCorPreto);
    if (Maiusculas(modo) != "NORMAL") {
      GroupBoxMotivoContingencia->setVisible(true);
      ui::MessageDlg("Modo de Emissão alterado com sucesso para Contingência " + modo + "\r" +
                         "Informe o Motivo da Contingência.",
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    } else {
      GroupBoxMotivoContingencia->setVisible(false);
      ui::MessageDlg("Modo de Emissão alterado com sucesso para " + modo,
                     ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    }
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
    Erro(std::string("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo "
                     "Progresso!\r") +
         e.what());
    try {
      btnAtualiza->setEnabled(true);
      atualizarStatusServico();
    } catch (const std::exception& status) {
      exibirLog(status.what(), kCorVermelho);
    }
  }
}

void TF_eDoc::FormShow() {
  pnlAlerta->setVisible(false);
  pnlAlerta->setEnabled(false);
  carregarPreferenciasImpressao();
  if (DocumentoDestinado()) {
    GroupBoxEdoc->setVisible(false);
    return;
  }
  // The MDF-e tab asks its own status when a command needs it; the NF-e's is not its mode.
  if (mdfeVisivel()) return;
  HabilitarControleContingenciaEPEC(true);
  TrataIndicadoresContingencia(formaEmissaoNFe());
  // The combo mirrors the server's current mode.
  try {
    atualizarStatusServico();
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
    btnAtualiza->setEnabled(true);
  }
  VerificaVencimentoCertificado(abaNFSeAtiva() ? "nfse" : "nfe");
}

void TF_eDoc::carregarPreferenciasImpressao() {
  if (!Q_Parametros.Active()) AbreParametros();
  preferencias_ = std::make_unique<TPreferenciasImpressaoEdoc>(
      conn_, *CheckUtilizaImpressaoEdoc, *ComboBoxImpressoras,
      Q_Parametros.IsEmpty() ? std::string() : Texto(Q_Parametros.FieldByName("IMPRESSORAS_EDOC")));
  preferencias_->carregarPreferenciasImpressao();
}

std::string TF_eDoc::impressoraServidor() const {
  return preferencias_ ? preferencias_->impressoraEscolhida() : std::string();
}

void TF_eDoc::HabilitarControleContingenciaEPEC(bool habilitar) {
  if (!Q_Parametros.Active() || Q_Parametros.IsEmpty()) AbreParametros();
  TimerStandBy.stop();
  if (!habilitar || Q_Parametros.IsEmpty() ||
      Q_Parametros.FieldByName("ATIVA_CONTROLE_EPEC").AsFloat() != 1)
    return;
  const int minutos =
      static_cast<int>(Q_Parametros.FieldByName("CONTROLE_EPEC_INTERVALO").AsFloat());
  if (minutos <= 0) {
    Aviso(
        "Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. Por "
        "favor Verique!");
    return;
  }
  TimerStandBy.start(minutos * 60000);
}

void TF_eDoc::TrataIndicadoresContingencia(const TFormaEmissao& forma) {
  if (!Q_Parametros.Active() || Q_Parametros.IsEmpty()) AbreParametros();
  if (forma.codigo != 1 || Q_Parametros.FieldByName("ATIVA_CONTROLE_EPEC").AsFloat() != 1) return;
  const auto mostra = [this](int64_t quantos) {
    lblTextoDocumentosPendentes->setText(QString::fromStdString(
        SubstituiTexto("Documentos em Contingência não Autorizados: %s (Transmitir)", "%s",
                       std::to_string(quantos))));
    pnlAlerta->setVisible(quantos > 0);
    pnlAlerta->setEnabled(quantos > 0);
  };
  try {
    const Variant n = conn_.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = :E AND CHAVE_ACESSO "
        "IS NOT NULL AND SUBSTR(CHAVE_ACESSO, 21, 2) = '55' AND SITUACAO = 'P' AND "
        "FORMA_EMISSAO = 4",
        {Q_Parametros.FieldByName("CODIGO_EMPRESA").Value()});
    mostra(n.IsNullOrEmpty() ? 0 : n.AsInteger());
  } catch (...) {
    mostra(0);
    throw;
  }
}

void TF_eDoc::btnContingenciaClick() {
  if (Maiusculas(formaEmissaoNFe().descricao) != "NORMAL") {
    Aviso(
        "A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor "
        "Verifique");
    return;
  }
  TF_eDocContingenciaEPEC dialogo(*this, this);
  dialogo.ShowModal();
}

// ---- Observations ----

bool TF_eDoc::verificaSelecaoObservacoes(data::Query& q) {
  int linhas = 0, naoDigitacao = 0, canceladas = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string s = Texto(q.FieldByName("SITUACAO"));
    ++linhas;
    if (s != "D") ++naoDigitacao;
    if (s == "C") ++canceladas;
  }
  q.First();
  if (linhas > 0 && (naoDigitacao == 0 || canceladas > 0)) return true;
  Aviso(linhas > 0 ? "Somente é permitido alterar observações de notas fiscais em digitaçao!"
                   : "Selecione uma nota para prosseguir!");
  return false;
}

void TF_eDoc::observacoes() {
  if (mdfeVisivel()) return btnObservacaoMDFeClick();
  data::Query& q = selecionarNFe();
  if (!verificaSelecaoObservacoes(q)) return;
  Q_Observacoes.Close();
  Q_Observacoes.ParamByName("ID_ENTRADA").SetValue(q.FieldByName("ID_NOTA_FISCAL").Value());
  Q_Observacoes.ParamByName("ID_SAIDA").SetValue(q.FieldByName("ID_NOTA_FISCAL").Value());
  Q_Observacoes.Open();
  TF_eDocObservacao dialogo(this);
  dialogo.prc_set_situacaoDocumento(Texto(q.FieldByName("SITUACAO")));
  dialogo.prc_set_tipoObservacao(
      Q_Observacoes.IsEmpty() ? std::string() : Texto(Q_Observacoes.FieldByName("TIPO")));
  dialogo.prc_set_database(conn_);
  dialogo.prc_set_dsObservacoes(DS_Observacoes);
  dialogo.prc_set_telaEdoc(*this);
  dialogo.ShowModal();
}

// ---- Undo billing ----

void TF_eDoc::verificaSelecaoFaturamento(data::Query& q) {
  bool falha = false;
  for (q.First(); !q.Eof(); q.Next()) {
    const bool isenta = q.FieldByName("SEQUENCIAL_PEDIDO_FATURADO").AsFloat() > 0 ||
                        q.FieldByName("CTE_IMPORTADO_TERCEIRO").AsFloat() == 1 ||
                        Texto(q.FieldByName("REENTREGA")) == "Sim";
    if (!isenta && Texto(q.FieldByName("SITUACAO")) != "D") falha = true;
  }
  const bool vazia = q.IsEmpty();
  q.First();
  if (vazia) {
    Aviso("Selecione uma nota para prosseguir!");
    Abort();
  }
  if (falha) {
    Aviso("Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!");
    Abort();
  }
}

void TF_eDoc::restaurarICMSSTRetido(const Variant& notaSaida) {
  data::Query controles(&conn_);
  controles.SQL.SetText(
      "SELECT C.ID_CONTROLE_ICMSST_RETIDO, C.SEQUENCIAL_NOTA_ENTRADA, C.CODIGO_MATERIAL "
      "FROM KAPRO_VEN.CONTROLE_ICMSST_RETIDO C WHERE C.SEQUENCIAL_NOTA_SAIDA = :S AND EXISTS "
      "(SELECT 1 FROM KAPRO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = "
      "C.SEQUENCIAL_NOTA_ENTRADA AND I.CODIGO_MATERIAL = C.CODIGO_MATERIAL) "
      "ORDER BY C.ID_CONTROLE_ICMSST_RETIDO");
  controles.ParamByName("S").SetValue(notaSaida);
  controles.Open();
  if (controles.IsEmpty() || controles.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat() <= 0)
    return;
  for (; !controles.Eof(); controles.Next()) {
    const Variant entrada = controles.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
    const Variant material = controles.FieldByName("CODIGO_MATERIAL").Value();
    // What the inbound item still holds once the other invoices' units are taken, written on
    // this invoice's own row (the other invoices' rows keep their own record).
    data::Query outras(&conn_);
    outras.SQL.SetText(
        "SELECT MIN(O.ID_CONTROLE_ICMSST_RETIDO) ID, (SELECT SUM(I.QUANTIDADE) FROM "
        "KAPRO_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :E AND I.CODIGO_MATERIAL = "
        ":M) - SUM(NVL(O.UNIDADES_UTILIZADAS, 0)) QUANTIDADE FROM "
        "KAPRO_VEN.CONTROLE_ICMSST_RETIDO O WHERE O.SEQUENCIAL_NOTA_ENTRADA = :E AND "
        "O.CODIGO_MATERIAL = :M AND O.SEQUENCIAL_NOTA_SAIDA <> :S");
    outras.ParamByName("E").SetValue(entrada);
    outras.ParamByName("M").SetValue(material);
    outras.ParamByName("S").SetValue(notaSaida);
    outras.Open();
    if (outras.FieldByName("ID").IsNull() || outras.FieldByName("QUANTIDADE").AsFloat() <= 0)
      continue;
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.CONTROLE_ICMSST_RETIDO SET UNIDADES_DISPONIVEIS = :Q WHERE "
        "ID_CONTROLE_ICMSST_RETIDO = :ID",
        {outras.FieldByName("QUANTIDADE").Value(),
         controles.FieldByName("ID_CONTROLE_ICMSST_RETIDO").Value()});
  }
}

void TF_eDoc::btnDesfazerClick() {
  data::Query& q = selecionarNFe();
  try {
    verificaSelecaoFaturamento(q);
  } catch (const EAbort&) {
    return;
  }
  if (!Confirma("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?")) return;
  struct Linha {
    Variant romaneio, pedido, notaSaida, numero;
    bool reentrega;
  };
  std::vector<Linha> linhas;
  int reentregasMarcadas = 0;
  for (Q_Romaneio.First(); !Q_Romaneio.Eof(); Q_Romaneio.Next()) {
    if (Texto(Q_Romaneio.FieldByName("SEL")) != "1") continue;
    const bool reentrega = Texto(Q_Romaneio.FieldByName("REENTREGA")) == "Sim";
    reentregasMarcadas += reentrega ? 1 : 0;
    linhas.push_back({Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").Value(),
                      Q_Romaneio.FieldByName("SEQUENCIAL_PEDIDO").Value(),
                      Q_Romaneio.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value(),
                      Q_Romaneio.FieldByName("NUMERO_DOCUMENTO").Value(), reentrega});
  }
  Q_Romaneio.First();
  const int reentregas = Q_Romaneio.IsEmpty()
                             ? 0
                             : static_cast<int>(Q_Romaneio.FieldByName("QTDE_REENTREGA").AsFloat());
  if (reentregas > 0 && reentregas != reentregasMarcadas &&
      !Confirma("Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. "
                "Deseja continuar?"))
    return;
  habilitaBotoes(false, false);
  for (const Linha& l : linhas) {
    if (!conn_.InTransaction()) conn_.StartTransaction();
    try {
      // Without its order the package would undo every invoice of the load list.
      if (l.pedido.IsNullOrEmpty())
        throw Exception("A nota " + l.numero.AsString() +
                        " não tem pedido: o faturamento dela não foi desfeito.");
      // The load list's remittance on account and order, once closed, must be reopened first.
      if (conn_
              .SelectValue(
                  "SELECT COUNT(*) FROM KAPRO_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = "
                  ":ROMANEIO AND R.DATA_FECHAMENTO_REMESSA IS NOT NULL AND EXISTS (SELECT 1 FROM "
                  "KAPRO_VEN.PEDIDO P JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON "
                  "C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO WHERE "
                  "P.SEQUENCIAL_PEDIDO = :PEDIDO AND C.EXIGIR_CHAVE_ADIQUIRENTE_ROMAN = 1) AND "
                  "EXISTS (SELECT 1 FROM KAPRO_VEN.NOTA_VENDA_ADQUIRENTE A WHERE "
                  "A.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)",
                  {l.romaneio, l.pedido})
              .AsFloat() > 0) {
        Aviso(
            "Atenção! Este Romaneio possui Remessa por Conta e Ordem fechada.\rÉ necessário "
            "\"desfazer o fechamento\" da Remessa por Conta e Ordem desse romaneio para cancelar "
            "o faturamento.");
        Abort();
      }
      EnviaReclassificacaoWebhook(FormatFloat("0", l.romaneio.AsFloat()), "D");
      conn_.ExecSQL(
          "BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO(:seq_romaneio, "
          ":sequencial_pedido); END;",
          {l.romaneio, l.pedido});
      if (!l.reentrega) {
        restaurarICMSSTRetido(l.notaSaida);
        ExcluiControleICMSSTRetido(l.notaSaida.AsFloat());
      }
      conn_.Commit();
    } catch (...) {
      if (conn_.InTransaction()) conn_.Rollback();
      habilitaBotoes(true, false);
      restaurarSelecao(q);
      throw;
    }
  }
  ui::MessageDlg("Processamento Concluído!", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  restaurarSelecao(q);
  habilitaBotoes(true, false);
}

// ---- E-mail and XML ----

void TF_eDoc::verificaSelecaoReenviarEmail(data::Query& q) {
  std::string lista;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string s = Texto(q.FieldByName("SITUACAO")).substr(0, 1);
    if (s != "A" && s != "C")
      lista += (lista.empty() ? "" : ",") + Texto(q.FieldByName("NUMERO_DOCUMENTO"));
  }
  const bool vazia = q.IsEmpty();
  q.First();
  if (!lista.empty()) {
    Aviso("Para a(s) nota(s) " + lista +
          " selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
          "notas fiscais Autorizadas ou Canceladas! ");
    Abort();
  }
  if (vazia) {
    Aviso("Atenção! Selecione uma nota para prosseguir! ");
    Abort();
  }
}

void TF_eDoc::btnReenviaEmailClick() {
  if (mdfeVisivel()) return comandoMDFe('L');
  data::Query& q = selecionarNFe();
  if (abaNFSeAtiva()) {
    try {
      gerenciaReenvioemailsNFSe(q);
    } catch (const EAbort&) {
    }
    return;
  }
  try {
    verificaSelecaoReenviarEmail(q);
  } catch (const EAbort&) {
    return;
  }
  if (!Confirma("Deseja reenviar o email da nota Fiscal eletrônica?")) return;
  LimpaLog();
  habilitaBotoes(false, false);
  try {
    configurarManager();
    gerenciaReenvioemails(q);
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
  habilitaBotoes(true, false);
  emailsAposEnvioRomaneio(selecionarNFe());
}

void TF_eDoc::gerenciaReenvioemails(data::Query& q) {
  for (q.First(); !q.Eof(); q.Next())
    enviarEmailNFe(Texto(q.FieldByName("CHAVE_ACESSO")), Texto(q.FieldByName("NOME_DEST")),
                   Texto(q.FieldByName("NUMERO_DOCUMENTO")),
                   q.FieldByName("ID_ENTIDADE_DEST").Value());
}

void TF_eDoc::enviarEmailNFe(const std::string& chave, const std::string& nome,
                             const std::string& numero, const Variant& entidade) {
  EnviaEmails("/ManagerAPIWeb/nfe/email", chave, "NOTA FISCAL ELETRÔNICA : " + numero,
              "Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica", nome, numero, "Nota",
              "Não  existe email cadastrado para destinatário: " + nome + ", nota :" + numero,
              entidade);
}

void TF_eDoc::EnviaEmails(const std::string& caminho, const std::string& chave,
                          const std::string& assunto, const std::string& texto,
                          const std::string& nome, const std::string& numero,
                          const std::string& rotulo, const std::string& semEmail,
                          const Variant& entidade) {
  try {
    exibirLog("Configurando envio de email...", kCorPreto);
    exibirLog("Carregando parâmetros...", kCorPreto);
    data::Query emails(&conn_);
    emails.SQL.SetText(
        "SELECT DISTINCT EMAIL FROM KAPRO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID AND "
        "TIPO_MAIL = 'FA' ORDER BY EMAIL");
    emails.ParamByName("ID").SetValue(entidade);
    emails.Open();
    if (emails.IsEmpty()) {
      exibirLog(semEmail, kCorVermelho);
      return;
    }
    for (emails.First(); !emails.Eof(); emails.Next()) {
      // Empty copy fields are left out of the body.
      const std::string conteudo =
          edoc::CorpoLinhas({{"EmailDestinatario", Texto(emails.FieldByName("EMAIL"))},
                             {"ChaveNota", chave},
                             {"Assunto", assunto},
                             {"Texto", texto},
                             {"AnexaPDF", "1"}});
      exibirLog("Enviando email...", kCorPreto);
      const std::string r = cliente_.PostCorpo(caminho, conteudo);
      exibirLog("Recuperando retorno...", kCorPreto);
      edoc::validaException(r, cliente_.Delimitador());
      exibirLog(
          SubstituiTexto(r, "OK,", "") + "! " + rotulo + ": " + numero + " ! Destinatário :" + nome,
          kCorVerde);
    }
  } catch (const std::exception& e) {
    habilitaBotoes(true, true);
    exibirLog(e.what(), kCorVermelho);
  }
}

void TF_eDoc::verificaSelecaoExportaXml(data::Query& q) {
  std::string lista;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string s = Texto(q.FieldByName("SITUACAO")).substr(0, 1);
    if (s != "A" && s != "C")
      lista += (lista.empty() ? "" : ",") + Texto(q.FieldByName("NUMERO_DOCUMENTO"));
  }
  const bool vazia = q.IsEmpty();
  q.First();
  if (!lista.empty()) {
    Aviso("A(s) nota(s) " + lista +
          " selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de notas "
          "fiscais Autorizadas ou Canceladas! ");
    Abort();
  }
  if (vazia) {
    Aviso("Atenção! Selecione uma nota para prosseguir! ");
    Abort();
  }
}

void TF_eDoc::verificaSelecaoAutorizada(data::Query& q) {
  std::string lista;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string s = Texto(q.FieldByName("SITUACAO")).substr(0, 1);
    const bool contingencia =
        (s == "D" || s == "P") && q.FieldByName("FORMA_EMISSAO").AsFloat() != 1;
    if (s != "A" && !contingencia)
      lista += (lista.empty() ? "" : ",") + Texto(q.FieldByName("NUMERO_DOCUMENTO"));
  }
  const bool vazia = q.IsEmpty();
  q.First();
  if (!lista.empty()) {
    Aviso("Não é permitido a impressão dos Documentos da(s) nota(s) " + lista +
          " pois somente é permitido a impressão de Documentos de notas fiscais Autorizadas ou "
          "Emitidas em Contingência! ");
    Abort();
  }
  if (vazia) {
    Aviso("Atenção! Selecione uma nota para prosseguir! ");
    Abort();
  }
}

bool TF_eDoc::empresaPais5860() {
  const Variant pais = LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA");
  return !pais.IsNullOrEmpty() && pais.AsString() == "5860";
}

void TF_eDoc::btnDocumentosClick() {
  const std::string tipo = BuscaTipoRemessa();
  if (tipo != "SM") {
    if (tipo == "PM" || tipo == "PA" || tipo == "PG") IncluiBoletosPlugBoletoEdoc();
    return;
  }
  if (documentosCTe()) return imprimeDocumentosCTe();
  // Companies of country 5860 keep the command buttons and switch the print panel instead.
  const bool painel = empresaPais5860();
  const auto habilita = [this, painel](bool h) {
    if (painel)
      habilitaControlesImpressao(h, false);
    else
      habilitaBotoes(h, false);
  };
  habilita(false);
  const auto limpa = [this] {
    for (int chave : {7, 8, 9}) LimpaClausulaIn(conn_, chave);
  };
  try {
    data::Query& selecao = selecionarNFe();
    limpa();
    // Returned goods (origin DE) get financial documents only where the company bills them.
    const bool devolucaoBoleto = devolucaoEntradaBoleto(Variant(EmpresaDaLista()));
    for (selecao.First(); !selecao.Eof(); selecao.Next())
      if (devolucaoBoleto || Texto(selecao.FieldByName("ORIGEM")) != "DE")
        InsereClausulaIn(conn_, 7, selecao.FieldByName("ID_NOTA_FISCAL").AsVariant());
    // The outgoing invoices of the selection, newest first: duplicatas when the collection
    // species of the order (else of the invoice) is a portfolio one (CA), boletos otherwise.
    data::Query financeiros(&conn_);
    abreDocumentosFinanceiros(financeiros);
    sql_impressao_duplicata = sqlImpressaoDuplicata(financeiros);
    bool duplicatas = false, boletos = false;
    for (financeiros.First(); !financeiros.Eof(); financeiros.Next()) {
      const bool duplicata = Texto(financeiros.FieldByName("DUPLICATA")) == "S";
      InsereClausulaIn(conn_, duplicata ? 8 : 9,
                       financeiros.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsVariant());
      (duplicata ? duplicatas : boletos) = true;
    }
    financeiros.First();
    TF_eDocImpressaoBoleto boleto(conn_);
    boleto.Empresa = financeiros.IsEmpty() ? vCodigoEmpresa
                                           : financeiros.FieldByName("CODIGO_EMPRESA").AsFloat();
    boleto.SetEnviaBoletoApenasSeNaoExistir(0);
    if (devolucaoBoleto && Texto(financeiros.FieldByName("ORIGEM")) == "DE")
      boleto.NotaDevolucao = 1;
    if (duplicatas) {
      const Variant configurada = LeConfiguracao(conn_, "IMPRIME_DUPLICATA");
      std::string layout =
          configurada.IsNullOrEmpty() ? std::string() : Trim(configurada.AsString());
      std::transform(layout.begin(), layout.end(), layout.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      if (layout == "PADRAO") {
        DuplicataPadrao(conn_).Imprime();
      } else if (layout == "EX_EDOC_IMPRESSAO_DUPLICATA_SULMARO" ||
                 layout == "EX_EDOC_IMPRESSAO_DUPLICATA_HESTRAL" ||
                 layout == "EX_IMPRESSAO_DUPLICATA_SULMARO") {
        imprimeDuplicatasRotina(configurada.AsString(),
                                financeiros.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat());
      } else if (!layout.empty()) {
        Aviso("Layout de Duplicata (" + layout +
              ") não homologado para o eDoc! Verifique os parametros de configuração do "
              "sistema.");
        Abort();
      }
    }
    verificaSelecaoAutorizada(selecao);
    if (boletos) {
      if (verificaTitulosBaixados())
        Aviso(
            "Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito "
            "direto no programa de Títulos a Receber.");
      else if (boletosHomologados())
        boleto.GerenciarGeracaoBoleto(opVisualizar, false, false);
    }
    edoc::ValeDevolucao voucher(conn_);
    voucher.LogoDoFormulario(logos_.Voucher);
    voucher.Imprime(selecao.FieldByName("ID_NOTA_FISCAL").AsFloat());
    limpa();
    try {
      edoc::CanhotosPendentes canhotos(conn_);
      canhotos.LogoDoFormulario(logos_.Relatorio);
      canhotos.Imprime();
    } catch (const std::exception&) {
    }
    imprimeValePallet(selecao);
  } catch (const EAbort&) {
    limpa();
    habilita(true);
    return;
  } catch (...) {
    limpa();
    habilita(true);
    throw;
  }
  habilita(true);
}

void TF_eDoc::abreDocumentosFinanceiros(data::Query& financeiros) {
  // MARCHANT: orders of the load list whose representative is the customer itself with a
  // commission type of composition 'R'.
  financeiros.SQL.SetText(
      "SELECT S.CODIGO_EMPRESA, ROM.DISTRIBUIR, (SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO M WHERE "
      "M.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO AND EXISTS (SELECT 1 FROM "
      "KAPRO_FIN.REPRESENTANTE RM JOIN KAPRO_FIN.TIPO_COMISSAO TM ON TM.ID_TIPO_COMISSAO = "
      "RM.ID_TIPO_COMISSAO JOIN KAPRO_FIN.CLIENTE CM ON CM.CODIGO_CLIENTE = M.CODIGO_CLIENTE "
      "WHERE RM.CODIGO_REPRESENTANTE = M.CODIGO_REPRESENTANTE AND TM.COMPOSICAO = 'R' AND "
      "RM.ID_ENTIDADE = CM.ID_ENTIDADE)) MARCHANT, S.SEQUENCIAL_ROMANEIO, CASE WHEN "
      "NVL(EP.TIPO, ES.TIPO) = 'CA' THEN 'S' ELSE 'N' END DUPLICATA, S.SEQUENCIAL_NOTA_SAIDA, "
      "NF.ORIGEM FROM KAPRO_MAT.NOTA_SAIDA S LEFT JOIN KAPRO_NFE.NOTA_FISCAL NF ON "
      "NF.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL LEFT JOIN KAPRO_VEN.ROMANEIO ROM ON "
      "ROM.SEQUENCIAL_ROMANEIO "
      "= S.SEQUENCIAL_ROMANEIO LEFT JOIN KAPRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = "
      "S.SEQUENCIAL_PEDIDO LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA EP ON EP.ID_ESPECIE_COBRANCA = "
      "PD.ID_ESPECIE_COBRANCA LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA ES ON "
      "ES.ID_ESPECIE_COBRANCA = S.ID_ESPECIE_COBRANCA WHERE S.ID_NOTA_FISCAL IN (SELECT NUMERO "
      "FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 7) ORDER BY S.SEQUENCIAL_NOTA_SAIDA DESC");
  financeiros.Open();
}

void TF_eDoc::gerenciarBoletosAposAutorizacao(data::Query& q) {
  q.Close();
  q.Open();
  const std::string tipo = BuscaTipoRemessa();
  if (tipo == "SM" || tipo.empty()) {
    // The current invoice has a boleto already: the run sends it again.
    const Variant linha = conn_.SelectValue(
        "SELECT MAX(T.LINHA_DIGITAVEL_BOLETO) FROM KAPRO_MAT.NOTA_SAIDA NS JOIN "
        "KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = "
        "NS.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
        "R.SEQUENCIAL_TITULO_RECEBER WHERE NS.ID_NOTA_FISCAL = :ID",
        {q.IsEmpty() ? Variant::Null() : q.FieldByName("ID_NOTA_FISCAL").Value()});
    enviarBoletosNFe(q, linha.IsNullOrEmpty() ? opEnviar : opReenviar);
  } else if (tipo == "PM" || tipo == "PA" || tipo == "PG") {
    IncluiBoletosPlugBoletoEdoc();
  }
}

void TF_eDoc::enviarBoletosNFe(data::Query& q, TOperacaoBoleto operacao) {
  const auto limpa = [this] {
    LimpaClausulaIn(conn_, 7);
    LimpaClausulaIn(conn_, 9);
  };
  try {
    limpa();
    // Return invoices (origin DE) have boletos only where the company's materials parameters
    // say so.
    const bool devolucoes =
        !q.IsEmpty() && devolucaoEntradaBoleto(q.FieldByName("CODIGO_EMPRESA").Value());
    const bool devolucaoAtual = devolucoes && Texto(q.FieldByName("ORIGEM")) == "DE";
    for (q.First(); !q.Eof(); q.Next())
      if (Texto(q.FieldByName("SITUACAO")).starts_with("A") &&
          (devolucoes || Texto(q.FieldByName("ORIGEM")) != "DE"))
        InsereClausulaIn(conn_, 7, q.FieldByName("ID_NOTA_FISCAL").Value());
    data::Query financeiros(&conn_);
    abreDocumentosFinanceiros(financeiros);
    bool boletos = false;
    for (financeiros.First(); !financeiros.Eof(); financeiros.Next())
      if (Texto(financeiros.FieldByName("DUPLICATA")) != "S") {
        InsereClausulaIn(conn_, 9, financeiros.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
        boletos = true;
      }
    if (boletos) {
      financeiros.First();
      TF_eDocImpressaoBoleto boleto(conn_);
      boleto.Empresa = financeiros.FieldByName("CODIGO_EMPRESA").AsFloat();
      boleto.SetEnviaBoletoApenasSeNaoExistir(1);
      if (devolucaoAtual) {
        boleto.NotaDevolucao = 1;
        operacao = opVisualizar;
      }
      exibirLog("", kCorPreto);
      if (boletosHomologados()) {
        exibirLog("Iniciando geração e envio dos Boletos...", kCorPreto);
        if (boleto.GerenciarGeracaoBoleto(operacao, true, false))
          exibirLog("Geração dos Boletos Concluída...", kCorVerde);
        else
          exibirLog("Falha no Envio dos Boletos!", kCorVermelho);
      }
    }
    limpa();
  } catch (const std::exception& e) {
    limpa();
    exibirLog(e.what(), kCorVermelho);
  }
}

std::string TF_eDoc::sqlImpressaoDuplicata(data::Query& financeiros) {
  namespace dup = prints::duplicatas;
  if (financeiros.IsEmpty()) return dup::kSqlImpressaoDuplicata;
  const std::string ramo =
      RamoAtividadeEmpresa(conn_, financeiros.FieldByName("CODIGO_EMPRESA").AsFloat());
  if (ramo != "FRIG" && ramo != "SOAP") return dup::kSqlImpressaoDuplicata;
  if (financeiros.FieldByName("MARCHANT").AsFloat() != 0 ||
      Texto(financeiros.FieldByName("DISTRIBUIR")) == "C")
    return dup::kSqlDuplicataMarchant;
  // Q_VerificaMarchant: orders of the load list whose representative is a marchant agent.
  const Variant agentes = conn_.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO PE JOIN KAPRO_FIN.REPRESENTANTE RP ON "
      "RP.CODIGO_REPRESENTANTE = PE.CODIGO_REPRESENTANTE WHERE PE.SEQUENCIAL_ROMANEIO = :R AND "
      "RP.ID_TIPO_COMISSAO = 3",
      {financeiros.FieldByName("SEQUENCIAL_ROMANEIO").Value()});
  return !agentes.IsNull() && agentes.AsFloat() > 0 ? dup::kSqlDuplicataSemTitulo
                                                    : dup::kSqlImpressaoDuplicataMetodoC;
}

void TF_eDoc::imprimeDuplicatasRotina(const std::string& rotina, double notaAtual) {
  ExportaNotaSaida chamada = nullptr;
  try {
    chamada =
        reinterpret_cast<ExportaNotaSaida>(ResolveRotina(TipoRotina::ImpressaoDuplicata, rotina));
  } catch (const ErroCarregandoDll&) {
    Erro(MensagemFalhaRotina(TipoRotina::ImpressaoDuplicata));
    return;
  }
  // The duplicata routines read the invoices of list key 0 through the billed-invoice form's
  // contract: the duplicatas of key 8 go there for the call.
  struct Limpa {
    db::Connection& conn;
    ~Limpa() { LimpaClausulaIn(conn, 0); }
  } limpa{conn_};
  LimpaClausulaIn(conn_, 0);
  conn_.ExecSQL(
      "INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) SELECT 0, NUMERO FROM KAPRO.CLAUSULA_IN "
      "WHERE CHAVE = 8");
  prints::saida::NotasFaturadas form(conn_, print::DefaultTextPrinterServices(), notaAtual);
  form.sql_impressao_duplicata = sql_impressao_duplicata;
  form.VerificouCondEspeciais = false;
  chamada(&form);
}

bool TF_eDoc::devolucaoEntradaBoleto(const Variant& empresa) {
  const Variant v = conn_.SelectValue(
      "SELECT DEVOLUCAO_ENTRADA_BOLETO FROM KAPRO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA "
      "= :E",
      {empresa});
  return !v.IsNullOrEmpty() && v.AsFloat() == 1;
}

void TF_eDoc::imprimeValePallet(data::Query& selecao) {
  try {
    if (selecao.IsEmpty()) return;
    edoc::ValePallet pallet(conn_);
    pallet.LogoDoFormulario(logos_.ValePallet);
    pallet.Imprime(selecao.FieldByName("ID_NOTA_FISCAL").AsFloat());
  } catch (const std::exception&) {
  }
}

void TF_eDoc::BtnCertificadosClick() {
  data::Query& q = selecionarNFe();
  try {
    verificaSelecaoAutorizada(q);
  } catch (const EAbort&) {
    return;
  }
  for (q.First(); !q.Eof(); q.Next()) {
    TF_Rel_Nota_Avulsa_Certificado_Inspecao certificado(
        conn_, NotaDaChave(conn_, q.FieldByName("SEQUENCIAL_NOTA").AsFloat()), this);
    certificado.ShowModal();
  }
}

void TF_eDoc::btnExportaXmlClick() {
  if (DocumentoDestinado()) {
    processarDocumentoDestinado("Exportar");
    return;
  }
  if (mdfeVisivel()) return comandoMDFe('X');
  data::Query& q = selecionarNFe();
  try {
    verificaSelecaoExportaXml(q);
  } catch (const EAbort&) {
    return;
  }
  if (!Confirma("Deseja realmente Exportar o XML?")) return;
  habilitaBotoes(false, false);
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Folder;
  pedido.title = "Exporta XML";
  const std::optional<std::string> pasta = ui::Dialogs().ChooseFile(pedido);
  try {
    if (pasta) {
      LimpaLog();
      configurarManager();
      gerenciaExportacao(q, *pasta);
      exibirLog("", kCorVerde);
      exibirLog("Xml gerado com Sucesso no caminho: " + *pasta, kCorVerde);
    }
  } catch (const std::exception& e) {
    exibirLog("", kCorVermelho);
    exibirLog(e.what(), kCorVermelho);
  }
  habilitaBotoes(true, false);
}

void TF_eDoc::processarDocumentoDestinado(const std::string& vTipo) {
  habilitaBotoes(false, false);
  try {
    data::Query xml(&conn_);
    xml.SQL.SetText(
        "SELECT CHAVE, ARQUIVO_ZIP_NOME, ARQUIVO_XML FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = "
        ":CHAVE AND ARQUIVO_XML IS NOT NULL");
    xml.ParamByName("CHAVE").SetValue(Q_NotasDestinadas.FieldByName("CHAVE_ACESSO_NFE").Value());
    xml.Open();
    const std::string chave = Texto(Q_NotasDestinadas.FieldByName("CHAVE_ACESSO_NFE"));
    const std::string numero = Texto(Q_NotasDestinadas.FieldByName("NOTA_ENTRADA"));
    const std::string especie = Texto(Q_NotasDestinadas.FieldByName("ESPECIE"));
    if (vTipo == "Exportar") {
      if (xml.IsEmpty()) {
        exibirLog("Documento eletrônico ainda não disponibilizado pela Sefaz...", kCorVermelho);
      } else {
        ui::FileRequest pedido;
        pedido.kind = ui::FileRequest::Kind::Save;
        pedido.title = "Exporta XML";
        pedido.filter = "Xml Files (.xml)|.xml";
        pedido.fileName = Texto(xml.FieldByName("ARQUIVO_ZIP_NOME")) + ".xml";
        if (const std::optional<std::string> arquivo = ui::Dialogs().ChooseFile(pedido))
          WriteFileBytes(*arquivo, Texto(xml.FieldByName("ARQUIVO_XML")));
        exibirLog("Documento eletrônico salvo na pasta selecionada...", kCorVerde);
      }
    } else {
      LimpaLog();
      if (especie != "NFE" && especie != "CTE") throw EAbort();
      if (xml.IsEmpty()) {
        Aviso("Nenhum Documento Selecionado para ser Impresso!");
        throw EAbort();
      }
      const bool nfe = especie == "NFE";
      exibirLog(nfe ? "Buscando documentos eletrônicos..." : "Buscando documento eletrônico...",
                kCorPreto);
      const QDir temporario(QString::fromStdString(obterDiretorioTemporario()));
      const std::string pdf =
          temporario.filePath(QString::fromStdString(chave + ".pdf")).toStdString();
      std::filesystem::remove(pdf);
      if (Texto(Q_NotasDestinadas.FieldByName("SITUACAO_NOTA")) == "Fechada") {
        exibirLog(
            std::string(nfe ? "Realizando download da NF-e " : "Realizando download da CT-e ") +
                numero + " ...",
            kCorPreto);
        exportarDocumentoDestinado(especie, Texto(xml.FieldByName("ARQUIVO_XML")), pdf);
      }
      if (std::filesystem::exists(pdf)) {
        exibirLog("Donwload realizado com sucesso, abrindo arquivo ...",
                  nfe ? kCorPreto : kCorVerde);
        const std::string unido =
            temporario
                .filePath(QString::fromStdString((nfe ? "Danfe" : "Dactes") +
                                                 FormatDateTime("ddmmyyyyhhnnss", Now()) + ".pdf"))
                .toStdString();
        std::filesystem::copy_file(pdf, unido, std::filesystem::copy_options::overwrite_existing);
        ui::Dialogs().OpenDocument(unido);
      }
    }
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    exibirLog(e.what(), kCorVermelho);
  }
  habilitaBotoes(true, false);
}

void TF_eDoc::exportarDocumentoDestinado(const std::string&, const std::string&,
                                         const std::string&) {
  throw Exception(
      "O documento auxiliar de um documento recebido é gerado pelos componentes fiscais, que "
      "este gerenciador não usa.");
}

void TF_eDoc::gerenciaExportacao(data::Query& q, const std::string& caminho) {
  for (q.First(); !q.Eof(); q.Next())
    exportarXmlNFe(Texto(q.FieldByName("CHAVE_ACESSO")), caminho, Id(q));
}

std::string TF_eDoc::xmlExportacaoNFe(const std::string& chave, int64_t) {
  const std::string xml = cliente_.Get("/ManagerAPIWeb/nfe/xml?ChaveNota=" + chave);
  edoc::validaException(xml, cliente_.Delimitador());
  return xml;
}

void TF_eDoc::gravarXmlExportado(const std::string& pasta, const std::string& chave,
                                 const std::string& xml) {
  // The key names the file: digits only, so it never leaves the folder.
  if (chave.empty() || chave.find_first_not_of("0123456789") != std::string::npos)
    throw Exception("Chave de acesso inválida: " + chave);
  const std::filesystem::path destino = std::filesystem::path(pasta) / (chave + ".xml");
  std::ofstream out(destino, std::ios::binary);
  out << xml;
  out.close();
  if (!out) throw Exception("Não foi possível gravar " + destino.string());
}

void TF_eDoc::exportarXmlNFe(const std::string& chave, const std::string& pasta, int64_t id) {
  ExportaXml(chave, pasta, [&] { return xmlExportacaoNFe(chave, id); });
}

void TF_eDoc::ExportaXml(const std::string& chave, const std::string& pasta,
                         const std::function<std::string()>& baixa) {
  try {
    exibirLog("Recuperando XML", kCorPreto);
    gravarXmlExportado(pasta, chave, baixa());
  } catch (const std::exception& e) {
    const std::string texto = std::string("Problemas ao exportar XML!\r") + e.what();
    Erro(texto);
    habilitaBotoes(true, true);
    throw Exception(texto);
  }
}

void TF_eDoc::btnInutilizaClick() {
  if (mdfeVisivel()) return comandoMDFe('I');
  LimpaLog();
  TF_Inutilizacao_eDoc dialogo(conn_, this);
  dialogo.setarTipoInutilizacao(0);
  dialogo.ShowModal();
}

namespace {

// Opened as billing opens it: the load list given into list key 14, or one note by its id.
const RegistraForm kRegistro(
    "TF_eDoc", {"CODIGO_EMPRESA", "ID_NOTA_FISCAL", "SEQUENCIAL_ROMANEIO"},
    [](db::Connection& conn, const ArgumentosForm& argumentos) {
      IImplementsEdoc* tela = nullptr;
      obterTelaEdoc(0, tela, conn, ArgumentoNumero(argumentos, "CODIGO_EMPRESA"));
      const double romaneio = ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO");
      if (romaneio > 0) {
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
  LimpaClausulaIn(conn, 14);
  InsereClausulaIn(conn, 14, Variant(ArgumentoNumero(argumentos, "SEQUENCIAL_ROMANEIO")));
  TF_eDoc tela(conn);
  if (!tela.PreparaRomaneio()) throw Exception("no notes on the load list");
  abre(tela);
  LimpaClausulaIn(conn, 14);
}

const RegistraForm kEpec("TF_eDocContingenciaEPEC", {"SEQUENCIAL_ROMANEIO"},
                         [](db::Connection& conn, const ArgumentosForm& argumentos) {
                           SobreRomaneio(conn, argumentos, [](TF_eDoc& tela) {
                             TF_eDocContingenciaEPEC dialogo(tela, &tela);
                             dialogo.ShowModal();
                           });
                         });
const RegistraForm kCancelamento("TF_eDocCancelamento", {"SEQUENCIAL_ROMANEIO"},
                                 [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                   SobreRomaneio(conn, argumentos, [](TF_eDoc& tela) {
                                     // The authorised notes: the ones a user ticks to cancel.
                                     data::Query& lista = tela.Q_Romaneio;
                                     for (lista.First(); !lista.Eof(); lista.Next()) {
                                       const bool autorizada =
                                           Texto(lista.FieldByName("SITUACAO")) == "A";
                                       lista.Edit();
                                       lista.FieldByName("SEL").SetValue(
                                           Variant(autorizada ? 1 : 0));
                                       lista.Post();
                                     }
                                     TF_eDocCancelamento dialogo(tela, tela.selecionarNFe(), &tela);
                                     dialogo.ShowModal();
                                   });
                                 });
const RegistraForm kObservacao("TF_eDocObservacao", {"SEQUENCIAL_ROMANEIO"},
                               [](db::Connection& conn, const ArgumentosForm& argumentos) {
                                 SobreRomaneio(conn, argumentos,
                                               [](TF_eDoc& tela) { tela.observacoes(); });
                               });

// The CT-e voiding dialog, as the CT-e tab opens it.
const RegistraForm kInutilizacaoCTe("TF_Inutilizacao_CTe", {},
                                    [](db::Connection& conn, const ArgumentosForm&) {
                                      TF_Inutilizacao_CTe dialogo(conn);
                                      dialogo.ShowModal();
                                    });

}  // namespace

void LigaFormsEdoc() {}

}  // namespace kapro
