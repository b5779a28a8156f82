/*
 * Closes and reopens inbound invoices, and writes off the divergences that keep one from closing.
 * A close reads the header once, asks the tax authority about the access key, runs the refusals
 * shared with reopening and then, in one transaction, checks returns and inventories, validates
 * the invoice and stores its new situation: "F" closed, "V" warnings left, "D" mandatory
 * divergences left. Reopening goes back to "A" after its own checks on assessments and approved
 * titles. Refusals are raised as ERecusaNota before the Commit, whereas divergences are no
 * refusal: they come back in the ResultadoFechamento. The query to the tax authority has to stay
 * ahead of the transaction, because what it records must survive a refused close.
 */
#include "inbound/fechamento_nota_entrada.h"

#include <cmath>
#include <pugixml.hpp>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fiscal/calculo_fiscal.h"
#include "inbound/nota_entrada.h"
#include "inbound/recalculo_itens_nota.h"
#include "servicos/retornos_sefaz.h"

namespace kapro::entrada {
namespace {

// A snapshot taken before the transaction starts and not read again. Later steps still see the old
// values after an UPDATE: Situacao is the situation before the command, and Importada stays true
// even when VerificaNotaDevolucao has just cleared the column.
struct Cabecalho {
  double Empresa = 0;
  std::string Numero, Especie, Chave, Origem, Situacao, Api, Regra;
  bool TemEmissao = false, Importada = false, TemBoletim = false;
};

Cabecalho LeCabecalho(db::Connection& conn, double nota) {
  auto st = conn.Prepare(
      "SELECT N.CODIGO_EMPRESA, N.NOTA_ENTRADA, UPPER(N.ESPECIE), N.CHAVE_ACESSO_NFE, N.ORIGEM, "
      "N.SITUACAO, N.IMPORTACAO_QUORVANE_API, N.REGRA_FINANCEIRA_DEVOLUCAO, N.DATA_EMISSAO, "
      "NVL(N.IMPORTADA, 0), (SELECT COUNT(*) FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B WHERE "
      "B.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) FROM KAPRO_MAT.NOTA_ENTRADA N "
      "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  Cabecalho c;
  // A missing invoice is a plain Exception, not an ERecusaNota, so a caller that handles only
  // refusals will not catch it.
  if (!st->Next()) throw Exception("Nota de entrada " + FloatToStr(nota) + " não encontrada.");
  c.Empresa = st->IsNull(0) ? 0 : st->AsFloat(0);
  c.Numero = st->AsString(1);
  c.Especie = st->AsString(2);
  // Here and for the rule below, a value of blanks must count as empty, since VerificaChaveSefaz
  // and VerificacoesComuns decide by empty() alone.
  c.Chave = RetiraEspacos(st->AsString(3));
  c.Origem = st->AsString(4);
  c.Situacao = st->AsString(5);
  c.Api = st->AsString(6);
  c.Regra = RetiraEspacos(st->AsString(7));
  c.TemEmissao = !st->IsNull(8);
  // Only the value 1 counts as imported; the query turns a null into 0.
  c.Importada = st->AsFloat(9) == 1;
  c.TemBoletim = st->AsFloat(10) > 0;
  st->Close();
  return c;
}

// The checks both commands run (B1 to B3, B6).
void VerificacoesComuns(const Cabecalho& c, const ContextoFechamento& ctx) {
  // The checks run in this order and the first that fails is the one the user sees. Any text in
  // the API column is enough to refuse, whatever it says.
  if (!c.Api.empty())
    throw ERecusaNota(
        "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para "
        "manutenção utilizar o cadastro de Manutenção Nota Entrada! ",
        TipoRecusa::Erro);
  // The financial rule is demanded only when a return occurrence report points at the invoice;
  // without one an empty rule passes.
  if (c.TemBoletim && c.Regra.empty())
    throw ERecusaNota("Atenção! Para continuar escolha a Regra Financeira na aba Dados!",
                      TipoRecusa::Advertencia);
  // An import may go on without an issue date; a user at the screen may not.
  if (!c.TemEmissao && !ctx.Importacao)
    throw ERecusaNota("Data de Emissão deve ser preenchida! ", TipoRecusa::Erro);
  if (c.Origem == "A")
    throw ERecusaNota(
        "Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser "
        "reaberta. Por favor Verifique.",
        TipoRecusa::Advertencia);
}

// B7.1: the outgoing return invoice that returns this one.
void VerificaNotaDevolucao(db::Connection& conn, double nota, const Cabecalho& c) {
  // The joins run from the return through its outgoing invoice to the electronic one, so a return
  // that has no electronic invoice yet gives Null and holds nothing back.
  const Variant situacao = conn.SelectValue(
      "SELECT NFE.SITUACAO FROM KAPRO_MAT.ENTRADA_NOTA_DEVOLUCAO E JOIN KAPRO_MAT.NOTA_DEVOLUCAO "
      "D ON D.ID_NOTA_DEVOLUCAO = E.ID_NOTA_DEVOLUCAO JOIN KAPRO_MAT.NOTA_SAIDA S ON "
      "S.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA JOIN KAPRO_NFE.NOTA_FISCAL NFE ON "
      "NFE.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE E.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(nota)});
  if (situacao.IsNull()) return;
  // Only an invoice that was closed when the command began is refused here. An open one tied to a
  // live return can therefore still be closed.
  if (situacao.AsString() != "C" && c.Situacao == "F")
    throw ERecusaNota(
        "Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a uma Nota de "
        "Devolução. \r\nPor favor, verifique!",
        TipoRecusa::Erro);
  // A cancelled return releases the invoice from its imported mark. The change belongs to the
  // caller's transaction and lasts only if that commits.
  if (situacao.AsString() == "C")
    conn.ExecSQL(
        "UPDATE KAPRO_MAT.NOTA_ENTRADA SET IMPORTADA = 0 WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
        {Variant(nota)});
}

// VerificaInventario: a finished inventory of the invoice's products, in a warehouse of its
// company, dated after the entry ("Fechar") or not before it ("Reabrir"), for a category that
// does not move stock, forbids the action.
void VerificaInventario(db::Connection& conn, double nota, const std::string& acao) {
  // The exact text "Fechar" selects the closing rule; any other takes the reopening rule, and the
  // same text is printed in the refusal. With a base date of 10 March 00:00 and an entry on 10
  // March, closing passes (10 < 10 is false) but reopening is refused (10 <= 10). Without base
  // dates, a same-day entry blocks reopening only if the invoice was also created that day, no
  // later than the end of the count: created at 09:00 with a count ended at 18:00 refuses, created
  // at 19:00 passes.
  const char* data =
      acao == "Fechar"
          ? "(P.UTILIZA_DATA_BASE_INVENTARIO = 1 AND NE.DATA_ENTRADA < "
            "TRUNC(I.DATA_BASE_ESTOQUE)) OR (P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND "
            "NE.DATA_ENTRADA < TRUNC(I.DATA_FIM_CONTAGEM))"
          : "(P.UTILIZA_DATA_BASE_INVENTARIO = 1 AND NE.DATA_ENTRADA <= I.DATA_BASE_ESTOQUE) OR "
            "(P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND NE.DATA_ENTRADA < "
            "TRUNC(I.DATA_FIM_CONTAGEM)) OR (P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND "
            "NE.DATA_ENTRADA = TRUNC(NE.DATA_CRIACAO) AND NE.DATA_CRIACAO <= I.DATA_FIM_CONTAGEM)";
  // MIN yields a row even when nothing matches, so Null means no inventory and otherwise the
  // lowest number goes into the message. The date rule is a chain of ORs and needs the parentheses
  // around it: without them its later branches would escape the filter on the invoice.
  const Variant inventario = conn.SelectValue(
      std::string(
          "SELECT MIN(I.ID_INVENTARIO) FROM KAPRO_MAT.NOTA_ENTRADA NE JOIN KAPRO_MAT.ITEM_ENTRADA "
          "IE ON IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA JOIN KAPRO_VEN.PRODUTO PR "
          "ON PR.CODIGO_MATERIAL = IE.CODIGO_MATERIAL JOIN KAPRO_MAT.MATERIAL M ON "
          "M.CODIGO_MATERIAL = IE.CODIGO_MATERIAL JOIN KAPRO_PCP.INVENTARIO_PRODUTO IP ON "
          "IP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO JOIN KAPRO_PCP.INVENTARIO I ON "
          "I.ID_INVENTARIO = IP.ID_INVENTARIO JOIN KAPRO_PCP.PARAMETROS P ON P.CODIGO_EMPRESA = "
          "NE.CODIGO_EMPRESA JOIN KAPRO_MAT.ALMOXARIFADO AL ON AL.CODIGO_ALMOXARIFADO = "
          "I.CODIGO_ALMOXARIFADO AND AL.CODIGO_EMPRESA = NE.CODIGO_EMPRESA JOIN "
          "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = "
          "NE.SEQUENCIAL_CATEGORIA_ENTRADA WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND "
          "C.ATUALIZA_ESTOQUE_ENTRADA = 'N' AND I.SITUACAO = 2 AND (") +
          data + ")",
      {Variant(nota)});
  if (!inventario.IsNullOrEmpty())
    throw ERecusaNota("Atenção! Não é possível " + acao + " a Nota pois existe o Inventário " +
                          FloatToStr(inventario.AsFloat()) +
                          " finalizado com data posterior a data de Entrada da Nota.",
                      TipoRecusa::Erro);
}

// VerificaApuracaoFechada: the invoice's items booked by a closed ICMS/IPI or PIS/COFINS
// assessment of its company whose period holds the entry date.
void VerificaApuracaoFechada(db::Connection& conn, double nota) {
  // Builds one counting subquery per tax book; both correlate with alias N of the outer statement,
  // so they work only inside it. An assessment with no closing date is still open and does not
  // count. Closed for 1 to 31 March, it catches an entry of 15 March, but only if an item of the
  // invoice is in that book.
  const auto escriturados = [](const char* livro, const char* apuracao) {
    return std::string("(SELECT COUNT(*) FROM KAPRO_MAT.ITEM_ENTRADA I JOIN KAPRO_FIS.") + livro +
           " V ON V.ID_ITEM_NOTA = I.SEQUENCIAL_ITEM_ENTRADA WHERE I.SEQUENCIAL_NOTA_ENTRADA = "
           "N.SEQUENCIAL_NOTA_ENTRADA AND EXISTS (SELECT 1 FROM KAPRO_FIS." +
           apuracao +
           " A WHERE A.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND A.DATA_FECHAMENTO IS NOT NULL AND "
           "N.DATA_ENTRADA BETWEEN A.DATA_INICIAL AND A.DATA_FINAL))";
  };
  auto st = conn.Prepare("SELECT " + escriturados("V_NOTA_ENTRADA_ICMS", "APURACAO_ICMS") + ", " +
                         escriturados("V_NOTA_ENTRADA_PIS_COFINS", "APURACAO_PIS_COFINS") +
                         " FROM KAPRO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  bool icms = false, pisCofins = false;
  if (st->Next()) {
    icms = st->AsFloat(0) > 0;
    pisCofins = st->AsFloat(1) > 0;
  }
  st->Close();
  // The case of both must be tested first; otherwise the user would be told of one assessment,
  // reopen it and then be stopped by the other.
  if (icms && pisCofins)
    throw ERecusaNota(
        "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste período "
        "já estão fechadas. Por favor, reabra as apurações para prosseguir com a reabertura da "
        "Nota!",
        TipoRecusa::Erro);
  if (icms)
    throw ERecusaNota(
        "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está "
        "fechada. Por favor, reabra a apuração para prosseguir com a reabertura da Nota!",
        TipoRecusa::Erro);
  if (pisCofins)
    throw ERecusaNota(
        "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está "
        "fechada. Por favor, reabra a apuração para prosseguir com a reabertura da Nota!",
        TipoRecusa::Erro);
}

// C1.1: the situation code of the key at the tax authority, through the component.
std::string ConsultaSituacaoChave(db::Connection& conn, const Cabecalho& c,
                                  const ContextoFechamento& ctx) {
  // The species picks the component, and the caller lets only "NFE" and "CTE" through. A CT-e is
  // queried directly, while an NF-e is looked up through the document distribution service, which
  // needs the authority code of the state and the company's CNPJ.
  const std::unique_ptr<IComponenteFiscal> comp = ctx.Componentes(c.Empresa, c.Especie);
  TRetornoManager r;
  if (c.Especie == "CTE") {
    lerRetornoConsultaSituacao(comp->ConsultarCT(c.Chave), r);
    return r.situacao;
  }
  const Variant orgao = conn.SelectValue(
      "SELECT CODIGO_ORGAO_SEFAZ FROM KAPRO_MAT.ESTADO WHERE UF = :UF", {Variant(comp->GetUF())});
  // A state without a code is sent as 0.
  const std::string resposta = comp->ConsultarDistribuicaoDFeChave(
      orgao.IsNullOrEmpty() ? 0 : static_cast<int>(orgao.AsInteger()), comp->GetCNPJ(), c.Chave);
  pugi::xml_document doc;
  // An answer that is not XML gives an empty situation, which VerificaChaveSefaz treats as not
  // verified and refuses; it never passes as authorised.
  if (!doc.load_string(resposta.c_str())) return {};
  // The last docZip of the answer holds the document; without one the answer itself is read.
  std::string zip;
  for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='docZip']"))
    zip = n.node().text().get();
  // The content of docZip is compressed and has to be unpacked before the same reader can take the
  // situation from it.
  lerRetornoConsultaSituacao(zip.empty() ? resposta : comp->DescompactarXMLZip(zip), r);
  return r.situacao;
}

// C1.4: the recipient's confirmation of an authorised NF-e of the inbox, once per key.
void ManifestaDestinatario(db::Connection& conn, const Cabecalho& c,
                           const ContextoFechamento& ctx) {
  // A history row of event '1' for the key ends the work before anything is sent. The INSERT at
  // the end writes that same event value, and the two must stay equal or each close would send the
  // confirmation again.
  if (!conn.SelectValue("SELECT 1 FROM KAPRO_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = :C AND "
                        "EVENTO = '1'",
                        {Variant(c.Chave)})
           .IsNull())
    return;
  // The event time comes from the database server, not from the workstation clock, and is written
  // like 2024-03-05T14:30:00. The time zone is not part of it and goes to the component as a
  // separate argument.
  const TDateTime servidor = DataServidor(conn);
  const std::string agora =
      FormatDateTime("yyyy-mm-dd", servidor) + "T" + FormatDateTime("hh:nn:ss", servidor);
  // The CNPJ given in the context wins; the company's registered one is read only when that is
  // empty.
  std::string cnpj = ctx.CnpjEmpresa;
  if (cnpj.empty())
    cnpj =
        BuscaValorCampo(conn, "KAPRO_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "", Variant(c.Empresa))
            .AsString();
  const std::unique_ptr<IComponenteFiscal> comp = ctx.Componentes(c.Empresa, "NFE");
  const std::string resposta =
      comp->EnviarManifestacaoDestinatario(1, c.Chave, "91", obterFusoHorario(conn, comp->GetUF()),
                                           1, agora, "Confirmação Manifesto", SoNumeros(cnpj));
  TRetornoManager r;
  lerRetornoSefaz(resposta, r);
  // A refused confirmation also refuses the close. Since the history row is written only after
  // this test, the next attempt sends the event again.
  if (!ManifestacaoAceita(r.situacao))
    throw ERecusaNota("Nota de Entrada " + c.Numero + ", Chave de Acesso " + c.Chave +
                          " não pode ser manifestada pelo seguinte motivo: " + r.descricaoSituacao +
                          "!",
                      TipoRecusa::Erro);
  conn.ExecSQL(
      "BEGIN INSERT INTO KAPRO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, "
      "DATA_EVENTO, EVENTO, JUSTIFICATIVA, USUARIO, WEBSERVICE_RETORNO) VALUES "
      "(KAPRO_NFE.SQ_HISTORICO_MANIFESTO.NEXTVAL, :PV_CHAVE, SYSDATE, :PV_MANIFESTO_TIPO, NULL, "
      "USER, :VV_WEBSERVICE_RETORNO); END;",
      {Variant(c.Chave), Variant("1"), Variant(resposta)});
}

// C1: the access key at the tax authority. The manifestation and the inbox's situation are
// written at once and stay, also when the close is refused.
void VerificaChaveSefaz(db::Connection& conn, const Cabecalho& c, const ContextoFechamento& ctx) {
  // The query is made only when the parameter is 1, the invoice has a key, its species is NF-e or
  // CT-e and no import is running. In all other cases the close goes on without asking the tax
  // authority.
  if (Configuracao(conn, "VALIDA_SITUACAO_NE_FECHAMENTO") != 1 || c.Chave.empty() ||
      (c.Especie != "NFE" && c.Especie != "CTE") || ctx.Importacao)
    return;
  const std::string situacao = RetiraEspacos(ConsultaSituacaoChave(conn, c, ctx));
  const bool cancelada = SituacaoSefazCancelada(situacao);
  // Only an authorised answer lets the close go on; an empty or unknown one is not a check.
  if (!cancelada && !SituacaoSefazAutorizada(situacao))
    throw ERecusaNota("Nota de Entrada " + c.Numero + ", Chave de Acesso " + c.Chave +
                          ": a situação na sefaz não pôde ser verificada. Tente novamente!",
                      TipoRecusa::Erro);
  const bool naCaixa =
      !conn.SelectValue(
               "SELECT ID_MDECONSULTARETORNO FROM KAPRO_FIS.MDE_CONSULTARETORNO WHERE "
               "CHAVE = :CHAVE",
               {Variant(c.Chave)})
           .IsNull();
  // The confirmation is sent only for an NF-e whose key is in the inbox; a CT-e, or an NF-e that
  // is not there, passes on its authorised situation alone.
  if (!cancelada) {
    if (naCaixa && c.Especie == "NFE") ManifestaDestinatario(conn, c, ctx);
    return;
  }
  // The inbox is marked before the refusal is raised, so that the cancellation stays on record
  // although the invoice remains open. For a key that is not in the inbox the UPDATE touches no
  // row.
  conn.ExecSQL(
      "UPDATE KAPRO_FIS.MDE_CONSULTARETORNO SET SITUACAO_NFE = 'CANCELADA' WHERE CHAVE = :CHAVE",
      {Variant(c.Chave)});
  throw ERecusaNota("Nota de Entrada " + c.Numero + ", Chave de Acesso " + c.Chave +
                        " não pode ser fechada, pois encontra-se com a situação na sefaz de "
                        "CANCELADA!",
                    TipoRecusa::Erro);
}

// Runs a count whose only parameter is the invoice; a Null result reads as 0.
int Conta(db::Connection& conn, const char* sql, double nota) {
  const Variant v = conn.SelectValue(sql, {Variant(nota)});
  return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

void GravaSituacao(db::Connection& conn, double nota, const std::string& situacao) {
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = :S WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(situacao), Variant(nota)});
}

void GravaRessarcimento(db::Connection& conn, double nota, const ContextoFechamento& ctx) {
  // In mode "N" the stored amount is left as it is. In the other modes it is overwritten, also
  // with 0 when nothing is left or the user declines.
  if (ctx.RessarcimentoAutomatico == "N") return;
  const double valor =
      CalculaValorRessarcimento(conn, nota, ctx.RessarcimentoAutomatico, ctx.Confirma);
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET VALOR_RESSARCIMENTO = :V WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(valor), Variant(nota)});
}

// Verifica_Divergencia inside the caller's transaction.
ResultadoFechamento VerificaDivergencia(db::Connection& conn, double nota,
                                        const ContextoFechamento& ctx, bool importada) {
  // The validation must run before the counts, which read the divergence table it works with.
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:NOTA); END;", {Variant(nota)});
  ResultadoFechamento r;
  // A null SITUACAO counts as pending. Without the NVL, the comparison with 'R' would be unknown
  // for such a row and the divergence would drop out of the count.
  r.Obrigatorias = Conta(conn,
                         "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE "
                         "SEQUENCIAL_NOTA_ENTRADA = :NOTA AND TIPO = 'O' AND NVL(SITUACAO, 'P') "
                         "<> 'R'",
                         nota);
  r.Advertencias = Conta(conn,
                         "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE "
                         "SEQUENCIAL_NOTA_ENTRADA = :NOTA AND TIPO = 'A' AND NVL(SITUACAO, 'P') "
                         "<> 'R'",
                         nota);
  bool advertencia = r.Advertencias > 0;
  // An imported invoice's unit costs again; a failure only leaves the invoice with warnings.
  if (importada) {
    // The failure is not added to Advertencias: an invoice may end as "V" with both counts at 0,
    // and callers must go by Situacao rather than by the numbers.
    try {
      AtualizaCustoMedioUnitario(conn, nota);
    } catch (const std::exception&) {
      advertencia = true;
    }
  }
  // Mandatory divergences outrank warnings: 1 mandatory and 5 warnings give "D", 0 and 2 give "V",
  // 0 and 0 give "F". Web hooks are requested only for "F".
  if (r.Obrigatorias > 0) {
    r.Situacao = "D";
  } else if (advertencia) {
    r.Situacao = "V";
  } else {
    r.Situacao = "F";
    r.EnviaWebHooks = "S";
  }
  r.Descricao = DescricaoSituacao(r.Situacao);
  // Set only during an import; at the screen it stays off even for "D" or "V".
  r.EncontrouDivergencia = ctx.Importacao && r.Situacao != "F";
  GravaSituacao(conn, nota, r.Situacao);
  GravaRessarcimento(conn, nota, ctx);
  return r;
}

}  // namespace

// The code "135" means acceptance here but cancellation in SituacaoSefazCancelada: one reads the
// reply to an event sent, the other the situation of a document. The two lists must not be merged
// or swapped.
bool ManifestacaoAceita(const std::string& situacao) {
  return situacao == "135" || situacao == "573";
}

bool SituacaoSefazCancelada(const std::string& codigo) {
  for (const char* c : {"653", "101", "135", "151", "2", "3"})
    if (RetiraEspacos(codigo) == c) return true;
  return false;
}

// A code in neither list, such as an empty one, is neither authorised nor cancelled, and
// VerificaChaveSefaz then refuses the close.
bool SituacaoSefazAutorizada(const std::string& codigo) {
  const std::string c = RetiraEspacos(codigo);
  return c == "100" || c == "150" || c == "1";
}

ResultadoFechamento FechaNota(db::Connection& conn, double nota, const ContextoFechamento& ctx) {
  const Cabecalho c = LeCabecalho(conn, nota);
  // Runs before the transaction is opened, so that a later refusal does not undo the confirmation
  // or the inbox mark.
  VerificaChaveSefaz(conn, c, ctx);
  VerificacoesComuns(c, ctx);
  db::Transaction t(conn);
  // The item taxes are generated before the divergences are checked, inside the transaction, so a
  // refusal further down does not commit them.
  if (c.Importada)
    conn.ExecSQL("BEGIN KAPRO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:N); END;",
                 {Variant(nota)});
  VerificaNotaDevolucao(conn, nota, c);
  VerificaInventario(conn, nota, "Fechar");
  // Returning "D" or "V" is still a completed command: the situation is committed and the invoice
  // simply is not closed.
  ResultadoFechamento r = VerificaDivergencia(conn, nota, ctx, c.Importada);
  r.TipoOperacao = "I";
  t.Commit();
  return r;
}

ResultadoFechamento ReabreNota(db::Connection& conn, double nota, const ContextoFechamento& ctx) {
  const Cabecalho c = LeCabecalho(conn, nota);
  VerificacoesComuns(c, ctx);
  db::Transaction t(conn);
  VerificaNotaDevolucao(conn, nota, c);
  VerificaInventario(conn, nota, "Reabrir");
  VerificaApuracaoFechada(conn, nota);
  // Approved titles matter only when payment approval is in use and the invoice has one of these
  // three origins; otherwise it reopens whatever its titles say.
  if (Configuracao(conn, "APROVACAO_PAGAMENTO") == 1 &&
      (c.Origem == "M" || c.Origem == "D" || c.Origem == "R")) {
    // The invoice's titles: linked through VENCIMENTOS_NOTA, else its own; neither cancelled
    // approvals nor advances. Both checks below look at these titles only.
    const std::string titulosDaNota =
        " WHERE NVL(T.SITUACAO_APROVACAO, 'N') <> 'C' AND NVL(T.ORIGEM, 'M') NOT IN ('A', 'T') "
        "AND (T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM "
        "KAPRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :NOTA) OR "
        "(T.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NOT EXISTS (SELECT 1 FROM "
        "KAPRO_MAT.VENCIMENTOS_NOTA X WHERE X.SEQUENCIAL_NOTA_ENTRADA = :NOTA)))";
    // The LEFT JOIN keeps titles that have no species; they count as needing no approval.
    auto st = conn.Prepare(
        "SELECT T.SITUACAO_APROVACAO, NVL(E.NECESSITA_APROVACAO, 0) FROM KAPRO_FIN.TITULO_PAGAR "
        "T LEFT JOIN KAPRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "
        "T.SEQUENCIAL_ESPECIE_TITULO" +
        titulosDaNota);
    st->SetParam("NOTA", Variant(nota));
    st->Execute();
    // One title is enough to set each flag: with one title at "A" and another still undecided, the
    // invoice counts as approved.
    bool titulos = false, aprovados = false, necessita = false;
    while (st->Next()) {
      titulos = true;
      const std::string a = st->AsString(0);
      aprovados = aprovados || a == "V" || a == "A";
      necessita = necessita || st->AsFloat(1) == 1;
    }
    st->Close();
    // A parameter that is not filled in reads as 0, that is, as switched off.
    auto parametro = [&](const char* coluna) {
      const Variant v = BuscaValorCampo(conn, "KAPRO_FIN.PARAMETROS", coluna, "CODIGO_EMPRESA", "",
                                        Variant(c.Empresa));
      return v.IsNullOrEmpty() ? 0 : v.AsInteger();
    };
    // Example: a title at "V", both parameters at 0 and no species that needs approval refuses the
    // reopening. With APROVA_TITULO_FECHAMENTO_NOTA at another value, neither this check nor the
    // next one refuses.
    if (titulos && aprovados && parametro("APROVA_TITULO_FECHAMENTO_NOTA") == 0 &&
        parametro("PERMITE_APROVACAO_CRIADOR") == 0 && !necessita)
      throw ERecusaNota(
          "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue "
          "o cancelamento da aprovação para depois reabrir a nota!",
          TipoRecusa::Erro);
    // The creator may reopen only with an endorsing or approving level over the titles.
    if (titulos && aprovados && parametro("APROVA_TITULO_FECHAMENTO_NOTA") == 0 &&
        parametro("PERMITE_APROVACAO_CRIADOR") == 1 && necessita &&
        Conta(conn,
              ("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_PAGAR T JOIN KAPRO_FIN.ESPECIE_TITULO E ON "
               "E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO JOIN KAPRO_GER.ALCADA "
               "A ON A.ID_TIPO_ALCADA = E.ID_TIPO_ALCADA JOIN KAPRO_GER.ALCADA_HIERARQUIA H ON "
               "H.ID_ALCADA = A.ID_ALCADA JOIN KAPRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = "
               "H.CODIGO_FUNCIONARIO" +
               titulosDaNota + " AND F.USERNAME = USER AND H.TIPO IN ('V', 'A')")
                  .c_str(),
              nota) == 0)
      throw ERecusaNota(
          "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue "
          "o cancelamento da aprovação para depois reabrir a nota!",
          TipoRecusa::Erro);
  }
  // The traces of a write-off go together with the situation. Setting the reimbursement to 0 also
  // matters for the next close: in mode "P", CalculaValorRessarcimento asks the user again only
  // when the stored amount is 0.
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SITUACAO = 'A', USUARIO_BAIXA_DIVERGENCIA = NULL, "
      "DATA_BAIXA_DIVERGENCIA = NULL, JUSTIFICATIVA_BAIXA_DIVERGEN = NULL, "
      "VALOR_RESSARCIMENTO = 0 WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(nota)});
  t.Commit();
  ResultadoFechamento r;
  r.Situacao = "A";
  r.Descricao = "Aberta";
  r.TipoOperacao = "D";
  r.EnviaWebHooks = "S";
  return r;
}

// Adds up what remains of each linked advance. An advance of 1000 with 600 paid against invoices
// leaves 400; with 100 already claimed back and still open, 300 counts. Mode "N" gives 0, "P" may
// need the user's consent, and any other mode returns the balance without asking.
double CalculaValorRessarcimento(db::Connection& conn, double nota, const std::string& modo,
                                 const std::function<bool(const std::string&)>& confirma) {
  if (modo == "N") return 0;
  // The advances linked to the invoice, what is left of them beyond it and what their open
  // reimbursement receivables already claim back.
  auto st = conn.Prepare(
      "SELECT NVL(T.VALOR, T.VALOR_TITULO), NVL(T.VALOR, T.VALOR_TITULO) - NVL((SELECT "
      "SUM(V.VALOR_PAGO) FROM KAPRO_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = "
      "T.SEQUENCIAL_TITULO_PAGAR), 0), NVL((SELECT "
      "SUM(KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(AR.SEQUENCIAL_TITULO_RECEBER)) FROM "
      "KAPRO_FIN.ADIANTAMENTO_FORNECEDOR A JOIN KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO AR ON "
      "AR.ID_ADIANTAMENTO_FORNECEDOR = A.ID_ADIANTAMENTO_FORNECEDOR WHERE "
      "A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0) FROM KAPRO_FIN.TITULO_PAGAR T "
      "WHERE T.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND T.ORIGEM IN ('A', 'T') ORDER BY "
      "T.SEQUENCIAL_TITULO_PAGAR");
  st->SetParam("NOTA", Variant(nota));
  st->Execute();
  double saldo = 0, primeiro = 0;
  bool linhas = false;
  while (st->Next()) {
    const double ressarcimentoAberto = st->AsFloat(2);
    const double s = st->AsFloat(1) - ressarcimentoAberto;
    // An advance that is used up or overclaimed is skipped, so its negative balance does not
    // reduce what the others leave.
    if (s <= 0) continue;
    if (!linhas) primeiro = st->AsFloat(0) - ressarcimentoAberto;
    linhas = true;
    saldo += s;
  }
  st->Close();
  if (!linhas) return 0;
  saldo = fiscal::ArredondaFiscal(saldo);
  if (modo == "P") {
    const Variant atual = conn.SelectValue(
        "SELECT NVL(VALOR_RESSARCIMENTO, 0) FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
        "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
        {Variant(nota)});
    // A stored amount other than 0 counts as consent already given: the question is skipped and
    // the newly computed balance is returned, not the stored one.
    if (atual.IsNullOrEmpty() || atual.AsFloat() == 0) {
      const double total = conn.SelectValue(
                                   "SELECT NVL(VALOR_TOTAL, 0) FROM "
                                   "KAPRO_MAT.NOTA_ENTRADA WHERE "
                                   "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                                   {Variant(nota)})
                               .AsFloat();
      const std::string pergunta =
          "O(s) adiantamentos(s) selecionados(s) de (R$ " + FormatFloat("#,###,##0.00", primeiro) +
          ") ultrapassam o Valor do Acerto (R$ " + FormatFloat("#,###,##0.00", total) +
          "), restando um Saldo a Compensar de (R$ " + FormatFloat("#,###,##0.00", saldo) +
          ").  Deseja gerar um ressarcimento neste valor?";
      // Without a callback to ask, the answer is taken as no and the reimbursement is 0.
      if (!confirma || !confirma(pergunta)) return 0;
    }
  }
  return saldo;
}

// Gives 0 when the company has no value for the parameter.
int FormaBaixarDivergencia(db::Connection& conn, double empresa) {
  const Variant v =
      BuscaValorCampo(conn, "KAPRO_MAT.NOTA_ENTRADA_PARAMETROS", "FORMA_BAIXAR_DIVERGENCIA",
                      "CODIGO_EMPRESA", "", Variant(empresa));
  return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

namespace {

// The write-off's justification keeps its first 250 characters, whatever their bytes.
constexpr size_t kTamanhoJustificativa = 250;

// Unlike VerificaDivergencia, this also counts mandatory divergences at 'R', so an invoice may
// have none pending there and still be refused a write-off here.
int ObrigatoriasQuaisquer(db::Connection& conn, double nota) {
  conn.ExecSQL("BEGIN KAPRO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:NOTA); END;", {Variant(nota)});
  return Conta(conn,
               "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE "
               "SEQUENCIAL_NOTA_ENTRADA = :NOTA AND TIPO = 'O'",
               nota);
}

}  // namespace

ResultadoFechamento BaixaDivergencias(db::Connection& conn, double nota,
                                      const std::string& justificativa,
                                      const ContextoFechamento& ctx) {
  db::Transaction t(conn);
  if (ObrigatoriasQuaisquer(conn, nota) > 0)
    throw ERecusaNota("É necessário resolver todas as divergências do tipo \"Obrigatório!\"",
                      TipoRecusa::Informacao);
  // The invoice is closed directly, without another pass through VerificaDivergencia; remaining
  // warnings are accepted under the user's name, the date and the justification.
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET USUARIO_BAIXA_DIVERGENCIA = USER, "
      "DATA_BAIXA_DIVERGENCIA = SYSDATE, JUSTIFICATIVA_BAIXA_DIVERGEN = :J, SITUACAO = 'F' "
      "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(std::string(Utf8Prefix(justificativa, kTamanhoJustificativa))), Variant(nota)});
  // In mode "P" the user is asked here only if the earlier close left the stored amount at 0; if
  // it was accepted then, the balance is just computed again.
  GravaRessarcimento(conn, nota, ctx);
  t.Commit();
  ResultadoFechamento r;
  r.Situacao = "F";
  r.Descricao = "FECHADA";
  r.TipoOperacao = "I";
  r.EnviaWebHooks = "S";
  return r;
}

// Only files a request: the invoice keeps its situation, and neither the write-off user nor its
// date is set. Returns true when a request was created, false when there was no warning to
// approve.
bool SolicitaBaixaWorkflow(db::Connection& conn, double nota, const std::string& justificativa) {
  db::Transaction t(conn);
  if (ObrigatoriasQuaisquer(conn, nota) > 0)
    throw ERecusaNota(
        "Para baixar divergências pelo workflow é necessário resolver todas as divergências do "
        "tipo \"Obrigatório!\"",
        TipoRecusa::Informacao);
  if (Conta(conn,
            "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE "
            "SEQUENCIAL_NOTA_ENTRADA = :NOTA AND TIPO = 'A'",
            nota) == 0) {
    // The commit keeps what the validation wrote, although no request is made.
    t.Commit();
    return false;
  }
  conn.ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET JUSTIFICATIVA_BAIXA_DIVERGEN = :J WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = :NOTA",
      {Variant(std::string(Utf8Prefix(justificativa, kTamanhoJustificativa))), Variant(nota)});
  // The request starts at 'P' and shares the transaction with the justification, so neither is
  // stored without the other.
  conn.ExecSQL(
      "INSERT INTO KAPRO_MAT.APROVACAO_DIVERGENCIA_WORKFLOW (ID_APROVACAO_DIVERG_WORKFLOW, "
      "SEQUENCIAL_NOTA_ENTRADA, DATA, USUARIO, SITUACAO) VALUES (:ID, :NOTA, SYSDATE, USER, "
      "'P')",
      {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_APROVACAO_DIVERG_WORKFLOW")), Variant(nota)});
  t.Commit();
  return true;
}

}  // namespace kapro::entrada
