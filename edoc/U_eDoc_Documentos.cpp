// The documents and certificates commands of the server-mode manager: the financial documents,
// boletos, duplicates and pallet vouchers of the managed notes.
#include <map>

#include "boleto/issuing/U_EdocImpressaoBoleto.h"
#include "boleto/issuing/duplicata_padrao.h"
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "core/textfile.h"
#include "edoc/U_eDoc.h"
#include "edoc/U_eDocCancelamento.h"
#include "edoc/U_eDocObservacao.h"
#include "edoc/carta_frete.h"
#include "edoc/comprovantes_edoc.h"
#include "edoc/dialogos_edoc.h"
#include "edoc/documentos_edoc.h"
#include "edoc/grava_edoc.h"
#include "edoc/ordem_abastecimento.h"
#include "edoc/texto_edoc.h"
#include "edoc/tx2_nfe_partes.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/reports/planilha.h"
#include "freight/integracao_safetrace.h"
#include "freight/viagem_ravex_soap.h"
#include "platform/ui/layout.h"
#include "prints/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "prints/duplicatas/sql_duplicatas.h"
#include "prints/outgoing/notas_faturadas.h"

namespace kapro {

using edoc::Trim;

using edoc::Aviso;
using edoc::Erro;
using edoc::Texto;

// The setting is compared as text, and a missing or empty one counts as another country.
bool TF_eDoc::empresaPais5860() {
  const Variant pais = LeConfiguracao(conn_, "CODIGO_PAIS_EMPRESA");
  return !pais.IsNullOrEmpty() && pais.AsString() == "5860";
}

// The remittance type picks the route: PM, PA and PG hand the boletos to the web service, SM goes
// on to print here, and any other value, empty included, does nothing. For SM the selection is
// split into duplicatas and boletos through list keys, then the vouchers and receipts follow.
void TF_eDoc::btnDocumentosClick() {
  const std::string tipo = BuscaTipoRemessa();
  if (tipo != "SM") {
    if (tipo == "PM" || tipo == "PA" || tipo == "PG") IncluiBoletosPlugBoletoEdoc();
    return;
  }
  // CT-e documents have their own printing and leave before any control is disabled or any list
  // key is touched.
  if (documentosCTe()) return imprimeDocumentosCTe();
  // Companies of country 5860 keep the command buttons and switch the print panel instead.
  const bool painel = empresaPais5860();
  // The choice is fixed once, so every exit gives back the same controls that were disabled at the
  // start.
  const auto habilita = [this, painel](bool h) {
    if (painel)
      habilitaControlesImpressao(h, false);
    else
      habilitaBotoes(h, false);
  };
  habilita(false);
  // Key 7 holds the selected invoices, 8 the outgoing notes with duplicatas and 9 those with
  // boletos. They are cleared before filling and on each way out, so that one run does not print
  // the documents of another.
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
    // Kept in a member because imprimeDuplicatasRotina hands it to the form later. It is chosen
    // while the query is still on its first row, before the loop below moves it.
    sql_impressao_duplicata = sqlImpressaoDuplicata(financeiros);
    bool duplicatas = false, boletos = false;
    for (financeiros.First(); !financeiros.Eof(); financeiros.Next()) {
      // Each outgoing note goes to exactly one list, and the matching flag tells later whether
      // that kind of document has anything to print.
      const bool duplicata = Texto(financeiros.FieldByName("DUPLICATA")) == "S";
      InsereClausulaIn(conn_, duplicata ? 8 : 9,
                       financeiros.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsVariant());
      (duplicata ? duplicatas : boletos) = true;
    }
    financeiros.First();
    TF_eDocImpressaoBoleto boleto(conn_);
    // With no financial document there is no row to read the company from, so the form's current
    // one is used.
    boleto.Empresa = financeiros.IsEmpty() ? vCodigoEmpresa
                                           : financeiros.FieldByName("CODIGO_EMPRESA").AsFloat();
    // Printing passes 0 here, while the e-mail run in enviarBoletosNFe passes 1.
    boleto.SetEnviaBoletoApenasSeNaoExistir(0);
    // The first row, which is the newest note, decides for the whole run whether this is a return.
    if (devolucaoBoleto && Texto(financeiros.FieldByName("ORIGEM")) == "DE")
      boleto.NotaDevolucao = 1;
    if (duplicatas) {
      const Variant configurada = LeConfiguracao(conn_, "IMPRIME_DUPLICATA");
      // Trimmed and upper-cased, so a setting typed as " padrao " still matches "PADRAO" and the
      // keys of the table below.
      const std::string layout = MaiusculasAscii(
          configurada.IsNullOrEmpty() ? std::string() : Trim(configurada.AsString()));
      // The layouts allowed for e-documents and the duplicata routines that print them.
      static const std::map<std::string, std::string, std::less<>> rotinas = {
          {"EX_EDOC_IMPRESSAO_DUPLICATA_SULMARO", "ex_impressao_duplicata_sulmaro"},
          {"EX_EDOC_IMPRESSAO_DUPLICATA_HESTRAL", "ex_impressao_duplicata_hestral"},
          {"EX_IMPRESSAO_DUPLICATA_SULMARO", "ex_impressao_duplicata_sulmaro"}};
      const auto rotina = rotinas.find(layout);
      if (layout == "PADRAO") {
        DuplicataPadrao(conn_).Imprime();
      } else if (rotina != rotinas.end()) {
        // The query is back on its first row, so the note passed on is the newest of the
        // selection.
        imprimeDuplicatasRotina(rotina->second,
                                financeiros.FieldByName("SEQUENCIAL_NOTA_SAIDA").AsFloat());
      } else if (!layout.empty()) {
        // An empty setting prints no duplicata and the command goes on. A layout that is neither
        // PADRAO nor in the table stops it here, before the boletos and vouchers.
        Aviso("Layout de Duplicata (" + layout +
              ") não homologado para o eDoc! Verifique os parametros de configuração do "
              "sistema.");
        Abort();
      }
    }
    // Besides its check, this call puts the selection back on its first row. The loop above left
    // it at the end, and the voucher below reads the current note.
    verificaSelecaoAutorizada(selecao);
    if (boletos) {
      // Settled titles give a warning but do not end the command: the vouchers and receipts below
      // are still printed.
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
    // A failure with these receipts is swallowed, so the pallet voucher is still printed.
    try {
      edoc::CanhotosPendentes canhotos(conn_);
      canhotos.LogoDoFormulario(logos_.Relatorio);
      canhotos.Imprime();
    } catch (const std::exception&) {
    }
    imprimeValePallet(selecao);
  } catch (const EAbort&) {
    // Abort comes after a warning the user has already seen, so it ends quietly. Other exceptions
    // get the same clean-up but are passed on.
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

// Reads the invoices of list key 7, which the caller must have filled. The left joins keep notes
// that have no order, load list or collection species. With no species on the order and 'CA' on
// the invoice, DUPLICATA is 'S'; with neither, it is 'N'.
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

// Runs after an authorisation and follows the same remittance types as btnDocumentosClick, except
// that an empty type is treated here like SM.
void TF_eDoc::gerenciarBoletosAposAutorizacao(data::Query& q) {
  // Reopened so that the rows carry the situation and numbers stored since the query was last
  // read.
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
    // No typeable line on any title of the invoice means a first sending; one found means sending
    // again. With an empty query the id is null, no title matches and the result is a first
    // sending.
    enviarBoletosNFe(q, linha.IsNullOrEmpty() ? opEnviar : opReenviar);
  } else if (tipo == "PM" || tipo == "PA" || tipo == "PG") {
    IncluiBoletosPlugBoletoEdoc();
  }
}

// Fills the lists for the authorised notes of q and runs the boleto engine once over them. Errors
// are written to the log instead of thrown, so callers can go on and restore their buttons.
void TF_eDoc::enviarBoletosNFe(data::Query& q, TOperacaoBoleto operacao) {
  // Key 8 is absent because this run handles boletos alone: notes with duplicatas are just
  // skipped.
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
    // Read before the loop below moves the cursor, so it speaks of the row that was current when
    // the method was called.
    const bool devolucaoAtual = devolucoes && Texto(q.FieldByName("ORIGEM")) == "DE";
    // The first letter decides, so every situation beginning with "A" is let in. Rows in other
    // situations are passed over without a message.
    for (q.First(); !q.Eof(); q.Next())
      if (Texto(q.FieldByName("SITUACAO")).starts_with("A") &&
          (devolucoes || Texto(q.FieldByName("ORIGEM")) != "DE"))
        InsereClausulaIn(conn_, 7, q.FieldByName("ID_NOTA_FISCAL").Value());
    data::Query financeiros(&conn_);
    abreDocumentosFinanceiros(financeiros);
    bool boletos = false;
    for (financeiros.First(); !financeiros.Eof(); financeiros.Next())
      if (Texto(financeiros.FieldByName("DUPLICATA")) != "S") {
        // Boletos exist for notes whose collection species is not a portfolio one. The flag avoids
        // starting the engine for an empty list.
        InsereClausulaIn(conn_, 9, financeiros.FieldByName("SEQUENCIAL_NOTA_SAIDA").Value());
        boletos = true;
      }
    // Only the boleto engine's accounts (remittance SM): the web service's send their own.
    if (boletos && BuscaTipoRemessa() == "SM") {
      financeiros.First();
      TF_eDocImpressaoBoleto boleto(conn_);
      boleto.Empresa = financeiros.FieldByName("CODIGO_EMPRESA").AsFloat();
      boleto.SetEnviaBoletoApenasSeNaoExistir(1);
      if (devolucaoAtual) {
        boleto.NotaDevolucao = 1;
        // For a return note the operation asked for by the caller is replaced, so the boletos are
        // generated for viewing whatever was requested.
        operacao = opVisualizar;
      }
      exibirLog("", kCorPreto);
      if (boletosHomologados()) {
        exibirLog("Iniciando geração e envio dos Boletos...", kCorPreto);
        // The engine reports by its result, and a false is logged here; an exception takes the
        // catch below.
        if (boleto.GerenciarGeracaoBoleto(operacao, true, false))
          exibirLog("Geração dos Boletos Concluída...", kCorVerde);
        else
          exibirLog("Falha no Envio dos Boletos!", kCorVermelho);
      }
    }
    limpa();
  } catch (const std::exception& e) {
    // The lists are cleared here too, so a failed run leaves no rows behind for the next one.
    limpa();
    exibirLog(e.what(), kCorVermelho);
  }
}

// Picks the duplicata statement from the current row. No rows, or a company whose branch is
// neither FRIG nor SOAP, gives the standard one. For those two branches the marchant test comes
// first, then the agents' count: 0 agents gives the MetodoC statement, 1 or more the SemTitulo
// one.
std::string TF_eDoc::sqlImpressaoDuplicata(data::Query& financeiros) {
  namespace dup = prints::duplicatas;
  if (financeiros.IsEmpty()) return dup::kSqlImpressaoDuplicata;
  const std::string ramo =
      RamoAtividadeEmpresa(conn_, financeiros.FieldByName("CODIGO_EMPRESA").AsFloat());
  if (ramo != "FRIG" && ramo != "SOAP") return dup::kSqlImpressaoDuplicata;
  // Either sign is enough: an order of the load list counted as MARCHANT, or a load list whose
  // DISTRIBUIR is "C". Both spare the extra query below.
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
    // The routine is resolved before list key 0 is touched. If its library cannot be loaded, the
    // user gets a message and the method returns normally, so btnDocumentosClick goes on to the
    // boletos.
    chamada =
        reinterpret_cast<ExportaNotaSaida>(ResolveRotina(TipoRotina::ImpressaoDuplicata, rotina));
  } catch (const ErroCarregandoDll&) {
    Erro(MensagemFalhaRotina(TipoRotina::ImpressaoDuplicata));
    return;
  }
  // The duplicata routines read the invoices of list key 0 through the billed-invoice form's
  // contract: the duplicatas of key 8 go there for the call.
  struct Limpa {
    // Clears key 0 on every way out, an exception in the routine included. It is declared before
    // the form, so it is destroyed after it and the list lasts as long as the form does.
    db::Connection& conn;
    ~Limpa() { LimpaClausulaIn(conn, 0); }
  } limpa{conn_};
  // Rows left in key 0 would be taken as part of this selection and printed with it.
  LimpaClausulaIn(conn_, 0);
  conn_.ExecSQL(
      "INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) SELECT 0, NUMERO FROM KAPRO.CLAUSULA_IN "
      "WHERE CHAVE = 8");
  prints::saida::NotasFaturadas form(conn_, print::DefaultTextPrinterServices(), notaAtual);
  form.sql_impressao_duplicata = sql_impressao_duplicata;
  form.VerificouCondEspeciais = false;
  // The routine receives the address of a local form, so it must not keep it after returning.
  chamada(&form);
}

// A company without a parameters row, or with a null or different value, counts as not issuing
// boletos for returns.
bool TF_eDoc::devolucaoEntradaBoleto(const Variant& empresa) {
  const Variant v = conn_.SelectValue(
      "SELECT DEVOLUCAO_ENTRADA_BOLETO FROM KAPRO_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA "
      "= :E",
      {empresa});
  return !v.IsNullOrEmpty() && v.AsFloat() == 1;
}

// Prints for the row q is on, not for the whole selection. Failures are swallowed, so the command
// that calls it ends normally even when the voucher cannot be printed.
void TF_eDoc::imprimeValePallet(data::Query& selecao) {
  try {
    if (selecao.IsEmpty()) return;
    edoc::ValePallet pallet(conn_);
    pallet.LogoDoFormulario(logos_.ValePallet);
    pallet.Imprime(selecao.FieldByName("ID_NOTA_FISCAL").AsFloat());
  } catch (const std::exception&) {
  }
}

// The whole selection must pass the authorisation check before the first certificate is shown.
void TF_eDoc::BtnCertificadosClick() {
  data::Query& q = selecionarNFe();
  try {
    verificaSelecaoAutorizada(q);
  } catch (const EAbort&) {
    return;
  }
  for (q.First(); !q.Eof(); q.Next()) {
    // A new form for each note, shown modally: the next certificate opens when the current one is
    // closed.
    TF_Rel_Nota_Avulsa_Certificado_Inspecao certificado(
        conn_, NotaDaChave(conn_, q.FieldByName("SEQUENCIAL_NOTA").AsFloat()), this);
    certificado.ShowModal();
  }
}
}  // namespace kapro
