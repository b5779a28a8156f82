/*
 * Decides whether an inbound invoice may be saved, by running numbered steps over the record being
 * edited and stopping at the first refusal. A refusal shows its message and aborts, so a normal
 * return from ValidaNotaEntrada means the save may go on. The steps are not pure tests: some write
 * to the record (key, origin, cost object, status, entry date), and flags read early, such as
 * those of the category, steer later steps, so their order matters. AvisoChaveNotaImportada
 * applies just the access key check to a stored invoice and hands its text back instead of
 * stopping. BuscaNFOrigem follows complements back to the first invoice, for the reception step.
 */
#include "inbound/validacao_nota_entrada.h"

#include <cmath>
#include <set>
#include <utility>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "inbound/documentos_relacionados.h"
#include "platform/data/query.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

using ui::ModalResult;

// The run time's Trim: blanks and control characters go at both ends.
std::string Trim(std::string_view texto) {
  // A text made up only of these four characters gives an empty string, and Vazio depends on that
  // to treat a blank field as not filled in.
  const size_t inicio = texto.find_first_not_of(" \t\r\n");
  if (inicio == std::string_view::npos) return {};
  return std::string(texto.substr(inicio, texto.find_last_not_of(" \t\r\n") - inicio + 1));
}
using ui::MsgDlgType;

// Marked noreturn because Abort leaves by exception: the steps after a call may take the refused
// condition as false. Cases that must move the focus between the message and the abort do not use
// it and spell out both calls.
[[noreturn]] void Recusa(const std::string& texto, MsgDlgType tipo = MsgDlgType::Error) {
  ui::MessageDlg(texto, tipo, {ModalResult::Ok});
  Abort();
}

// A column the dataset does not have reads as empty text instead of raising, so the same helpers
// serve both the form's dataset and the narrower query of AvisoChaveNotaImportada.
std::string Texto(data::DataSet& q, const char* campo) {
  data::Field* f = q.FindField(campo);
  return f == nullptr ? std::string() : f->AsString();
}

// A missing column, a null and a stored 0 all come back as 0. Where the difference matters the
// caller tests Vazio as well.
double Numero(data::DataSet& q, const char* campo) {
  data::Field* f = q.FindField(campo);
  return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat();
}

// Works on the text of the field, so a field of blanks is empty but a numeric 0 is not: its text
// is "0". That is why VerificaEntidade tests for zero separately.
bool Vazio(data::DataSet& q, const char* campo) {
  data::Field* f = q.FindField(campo);
  return f == nullptr || f->IsNull() || Trim(f->AsString()).empty();
}

// The number a text stands for; nullopt when it is not a whole number.
std::optional<long long> Inteiro(const std::string& texto) {
  // The text must come through SoNumeros unchanged, so a sign or a separator makes it nullopt,
  // while leading zeros are accepted: " 007 " gives 7. The limit of 18 digits keeps stoll from
  // overflowing, since the largest long long has 19.
  const std::string t = Trim(texto);
  if (t.empty() || SoNumeros(t) != t || t.size() > 18) return std::nullopt;
  return std::stoll(t);
}

// Steps 6 to 9: a party whose entity is inactive.
void VerificaEntidade(db::Connection& conn, data::DataSet& nota, const char* codigo,
                      const char* nome, const char* tabela, const char* chave,
                      const std::string& mensagem) {
  // An absent party is not an error here: a blank or zero code, or a party whose name did not come
  // with the record, skips the test. Whether a party is required at all is decided by steps 4 and
  // 11.
  if (Vazio(nota, codigo) || Numero(nota, codigo) == 0 || Vazio(nota, nome)) return;
  const Variant entidade = BuscaValorCampo(conn, tabela, "ID_ENTIDADE", chave, "",
                                           ValorChave(Variant(Numero(nota, codigo))));
  // A party without an entity cannot be tested: it passes.
  if (entidade.IsNullOrEmpty()) return;
  // The party's own table gives only the entity's key; the active state belongs to the entity, so
  // one inactive entity blocks the invoice in whichever of the four roles it appears.
  if (EntidadeAtiva(conn, entidade.AsFloat()) == 0) Recusa(mensagem);
}

// Step 12, the emitter's document (a rural property issues under its own), and the key
// checked by ValidaChaveAcesso (14.4) against the record.
std::string ProblemasChave(db::Connection& conn, data::DataSet& nota, const std::string& chave,
                           int orgao, const std::string& cnpjEmpresa) {
  // The presence of a supplier code decides whose document is expected in the key, so an invoice
  // with no supplier, such as a return, is checked against its client.
  std::string emitente =
      Vazio(nota, "CODIGO_FORNECEDOR") ? Texto(nota, "CGC_CLIENTE") : Texto(nota, "CGC_FORNECEDOR");
  // A rural property overrides the choice above. When the property has no document the emitter
  // becomes empty text; the supplier's or client's document is not used in its place.
  if (!Vazio(nota, "ID_PROPRIEDADE_RURAL")) {
    const Variant documento =
        conn.SelectValue(std::string("SELECT ") + entrada::kSqlDocumentoPropriedade +
                             " FROM KAPRO_PEC.PROPRIEDADE_RURAL P WHERE "
                             "P.ID_PROPRIEDADE_RURAL = :P",
                         {nota.FieldByName("ID_PROPRIEDADE_RURAL").AsVariant()});
    emitente = documento.IsNullOrEmpty() ? std::string() : documento.AsString();
  }
  // The series is dereferenced without a test, so a caller must first make sure that Inteiro
  // accepts it, as both callers do. A model or an invoice number that is not a whole number is
  // passed as 0 instead.
  return ValidaChaveAcesso(
      chave, orgao, SoNumeros(emitente), nota.FieldByName("DATA_EMISSAO").AsDateTime(),
      static_cast<int>(Inteiro(Texto(nota, "CODIGO_MODELO_DOCUMENTO")).value_or(0)),
      static_cast<int>(*Inteiro(Texto(nota, "SERIE"))),
      static_cast<int>(Inteiro(Texto(nota, "NOTA_ENTRADA")).value_or(0)), cnpjEmpresa);
}

}  // namespace

// Returns the problems found in the key as text, or an empty string when there is nothing to warn
// about, including when the invoice does not exist, its model is not electronic or it has no key.
// It shows no dialog and changes nothing.
std::string AvisoChaveNotaImportada(db::Connection& conn, double sequencial) {
  data::Query nota(&conn);
  // The aliases must keep the names ProblemasChave reads, because a misspelt one would silently
  // read as empty. The model code stored on the invoice wins over that of its linked model, and
  // the state is the supplier's unless the supplier has no document, in which case it is the
  // client's.
  nota.SQL.SetText(
      "SELECT N.CHAVE_ACESSO_NFE, N.SERIE, N.NOTA_ENTRADA, N.DATA_EMISSAO, "
      "NVL(N.CODIGO_MODELO_DOCUMENTO, MD.CODIGO_MODELO) CODIGO_MODELO_DOCUMENTO, "
      "N.CODIGO_FORNECEDOR, N.ID_PROPRIEDADE_RURAL, F.CGC "
      "CGC_FORNECEDOR, C.CGC CGC_CLIENTE, ES.CODIGO_ORGAO_SEFAZ, E.CGC CGC_EMPRESA, "
      "MD.ELETRONICO FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA "
      "= N.CODIGO_EMPRESA LEFT JOIN KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = "
      "N.CODIGO_FORNECEDOR LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
      "LEFT JOIN KAPRO_MAT.ESTADO ES ON ES.UF = CASE WHEN F.CGC IS NULL THEN C.UF ELSE F.UF END "
      "LEFT JOIN KAPRO_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = "
      "N.ID_MODELO_DOCUMENTO_EFD WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N");
  nota.ParamByName("N").SetAsFloat(sequencial);
  nota.Open();
  const std::string chave = Trim(Texto(nota, "CHAVE_ACESSO_NFE"));
  // Only the key's own check warns here: what the other steps refuse is theirs.
  if (nota.IsEmpty() || Texto(nota, "ELETRONICO") != "1" || chave.empty() ||
      !Inteiro(Texto(nota, "SERIE")) || nota.FieldByName("DATA_EMISSAO").IsNull())
    return {};
  // A state without its code at the tax authority leaves the key's length and digit.
  if (Numero(nota, "CODIGO_ORGAO_SEFAZ") == 0)
    return ValidaChaveAcesso(chave, 0, "", nota.FieldByName("DATA_EMISSAO").AsDateTime(), 0, 0, 0,
                             "");
  // The company's document comes from the invoice's own company here, whereas ValidaNotaEntrada
  // takes it from the list's parameters.
  return ProblemasChave(conn, nota, chave, static_cast<int>(Numero(nota, "CODIGO_ORGAO_SEFAZ")),
                        SoNumeros(Texto(nota, "CGC_EMPRESA")));
}

// Asks before saving an invoice that matches a stored one in company, party, number, series,
// origin and species, the species compared without regard to case. It returns quietly when there
// is no match or the user answers yes; another answer aborts the save.
void ConfirmaNotaSemelhante(db::Connection& conn, const DadosNotaSemelhante& n) {
  const std::optional<long long> numero = Inteiro(n.Numero);
  // Supplier and client codes are separate numberings folded into one by NVL. The null test on the
  // supplier keeps them apart: without it, client 50 would match an invoice of supplier 50. The
  // last condition keeps a stored invoice from matching itself when it is edited.
  std::string sql =
      "SELECT COUNT(*) FROM KAPRO_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = :EMPRESA AND " +
      std::string(n.SemFornecedor ? "CODIGO_FORNECEDOR IS NULL" : "CODIGO_FORNECEDOR IS NOT NULL") +
      " AND NVL(CODIGO_FORNECEDOR, CODIGO_CLIENTE) = :PARTE AND NOTA_ENTRADA = :NUMERO "
      "AND SERIE = :SERIE AND UPPER(ESPECIE) = UPPER(:ESPECIE) AND ORIGEM = :ORIGEM "
      "AND SEQUENCIAL_NOTA_ENTRADA <> :SEQUENCIAL";
  // The values stand in the order of the names in the SQL, so a new condition needs its value at
  // the same position. A numeric invoice number is rewritten without leading zeros, "000123"
  // becoming "123"; one that is not numeric is searched as typed.
  std::vector<Variant> p = {ValorChave(Variant(n.Empresa)),
                            ValorChave(Variant(n.Parte)),
                            Variant(numero ? std::to_string(*numero) : n.Numero),
                            Variant(n.Serie),
                            Variant(n.Especie),
                            Variant(n.Origem),
                            ValorChave(Variant(n.Sequencial))};
  // The property narrows the search only when there is one. Without it, an invoice of the same
  // party for whichever property counts as similar.
  if (n.Propriedade != 0) {
    sql += " AND ID_PROPRIEDADE_RURAL = :PROPRIEDADE";
    p.push_back(ValorChave(Variant(n.Propriedade)));
  }
  if (conn.SelectValue(sql, p).AsFloat() > 0 &&
      ui::MessageDlg("Já existe uma Nota Fiscal lançada com os dados informados, divergindo "
                     "apenas caracteres em maiúsculo ou minúsculo no campo \"Espécie\".\rDeseja "
                     "realmente gravar essa Nota Fiscal?",
                     MsgDlgType::Confirmation,
                     {ModalResult::Yes, ModalResult::No}) != ModalResult::Yes)
    Abort();
}

// Runs the steps in order on the record in `nota`, with what the detail form knows in `detalhe`
// and what the list knows in `lista`. Values written by one step are seen by later steps that read
// the record again, but not by those using locals taken earlier, so moving a step can change its
// outcome.
void ValidaNotaEntrada(db::Connection& conn, data::DataSet& nota, const EstadoDetalheNota& detalhe,
                       const ParametrosListaNota& lista) {
  const bool inserindo = nota.State() == data::DataSetState::Insert;
  const double sequencial = Numero(nota, "SEQUENCIAL_NOTA_ENTRADA");
  // The callback is optional: without one, a step still shows its message and aborts, and only the
  // move to the control is lost.
  auto foca = [&](const std::string& controle) {
    if (detalhe.Foca) detalhe.Foca(controle);
  };
  // 1. Documents of the accounting API.
  if (!Vazio(nota, "IMPORTACAO_QUORVANE_API"))
    Recusa(
        "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção "
        "utilizar o cadastro de Manutenção Nota Entrada! ");
  // 2. A key the tax authority reports cancelled or not found.
  const std::string erroChave = Trim(detalhe.ErroChaveAcessoSefaz);
  // Read once here and used by steps 2 and 12 to 14. It keeps the typed key even after the field
  // is cleared for a document that is not electronic.
  const std::string chave = Trim(Texto(nota, "CHAVE_ACESSO_NFE"));
  if ((erroChave == "CANCELADA" || erroChave == "NÃO LOCALIZADA") && !chave.empty())
    Recusa("Não é permitido gravar essa Nota com a Chave de acesso " + chave +
           " pois ela se encontra com a situação " + detalhe.ErroChaveAcessoSefaz +
           ", na SEFAZ! Por favor,verifique! ");
  // 3. Series of a rural producer's NF-e.
  if (detalhe.vNFE_Produtor_Rural == 1 && !Vazio(nota, "SERIE")) {
    // Both ends are allowed: 920 and 969 pass, 919 and 970 are refused, and so is a series with
    // letters. A blank series is not tested here.
    const std::optional<long long> serie = Inteiro(Texto(nota, "SERIE"));
    if (!serie || *serie < 920 || *serie > 969)
      Recusa(
          "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, "
          "verifique configuração nos Parametros Comerciais, aba Faturamento!");
  }
  // 4. The party.
  if (!lista.NotaImportada && Vazio(nota, detalhe.CampoParte.c_str()))
    Recusa("Informe o " + detalhe.LegendaParte +
           " para prosseguir com o cadastro da Nota de Entrada");
  // 5. The same invoice already entered, but for the case of the species.
  {
    // The supplier takes precedence over the client as the party, and SemFornecedor records which
    // of the two Parte holds, so that the search looks in the right numbering.
    DadosNotaSemelhante n;
    n.Empresa = Numero(nota, "CODIGO_EMPRESA");
    n.SemFornecedor = Vazio(nota, "CODIGO_FORNECEDOR");
    n.Parte = n.SemFornecedor ? Numero(nota, "CODIGO_CLIENTE") : Numero(nota, "CODIGO_FORNECEDOR");
    n.Numero = Texto(nota, "NOTA_ENTRADA");
    n.Serie = Texto(nota, "SERIE");
    n.Especie = Texto(nota, "ESPECIE");
    n.Origem = Texto(nota, "ORIGEM");
    n.Sequencial = sequencial;
    n.Propriedade = Vazio(nota, "ID_PROPRIEDADE_RURAL") ? 0 : Numero(nota, "ID_PROPRIEDADE_RURAL");
    ConfirmaNotaSemelhante(conn, n);
  }
  // 6 to 9. Parties whose entity is inactive.
  VerificaEntidade(
      conn, nota, "CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "KAPRO_MAT.FORNECEDOR",
      "CODIGO_FORNECEDOR",
      "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro "
      "de Entidades! ");
  VerificaEntidade(
      conn, nota, "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE",
      "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
      "Entidades! ");
  VerificaEntidade(conn, nota, "SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL",
                   "KAPRO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
                   "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o "
                   "Cadastro de Entidades! ");
  VerificaEntidade(conn, nota, "CODIGO_FUNCIONARIO", "NOME", "KAPRO_RH.FUNCIONARIO",
                   "CODIGO_FUNCIONARIO",
                   "Atenção! Esse Solicitante encontra-se inativado no Sistema. Verificar o "
                   "Cadastro de Entidades! ");
  // 10. The document model, while the invoice is open.
  if (!detalhe.NotaFechada && Vazio(nota, "CODIGO_MODELO_DOCUMENTO")) {
    // The items are brought up before the focus moves, and both must happen before Abort, since
    // nothing after it runs.
    ui::MessageDlg("É necessário informar o Modelo do Documento na Aba Dados! ", MsgDlgType::Error,
                   {ModalResult::Ok});
    if (detalhe.MostraItens) detalhe.MostraItens();
    if (detalhe.Visivel) foca("DBEdtModeloDocumento");
    Abort();
  }
  // 11. Category and supplier.
  const Variant categoria = ValorChave(Variant(Numero(nota, "SEQUENCIAL_CATEGORIA_ENTRADA")));
  // One read collects the category flags that steps 11 to 30 use, with nulls turned into 0 except
  // for the stock flag. They are copied to locals so that the statement can be closed before the
  // other queries run.
  auto cat = conn.Prepare(
      "SELECT NVL(DEVOLUCAO, 0), NVL(ATIVA, 0), NVL(NOTA_COMPLEMENTO, 0), "
      "NVL(IMPRIME_NOTA_DEVOLUCAO, 0), DESCRICAO, NVL(UTILIZA_PERMISSAO_USUARIO, 0), "
      "ATUALIZA_ESTOQUE_ENTRADA, NVL(SOLICITA_NUMERO_RECEPCAO, 0), "
      "NVL(POSSUI_RECEPCAO_FISICA, 0) FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA");
  cat->SetParam("CATEGORIA", categoria);
  cat->Execute();
  // An unknown category does not stop here: its flags stay 0 and its texts empty, and step 29 is
  // where it is refused at the latest.
  const bool temCategoria = cat->Next();
  const int devolucao = temCategoria ? static_cast<int>(cat->AsInteger(0)) : 0;
  const int ativa = temCategoria ? static_cast<int>(cat->AsInteger(1)) : 0;
  const int complemento = temCategoria ? static_cast<int>(cat->AsInteger(2)) : 0;
  const int imprimeDevolucao = temCategoria ? static_cast<int>(cat->AsInteger(3)) : 0;
  const std::string nomeCategoria = temCategoria ? cat->AsString(4) : std::string();
  const int permissaoUsuario = temCategoria ? static_cast<int>(cat->AsInteger(5)) : 0;
  const std::string atualizaEstoque =
      temCategoria && !cat->IsNull(6) ? cat->AsString(6) : std::string();
  const bool pedeRecepcao = temCategoria && cat->AsInteger(7) == 1;
  const bool recepcaoFisica = temCategoria && cat->AsInteger(8) == 1;
  cat->Close();
  if (temCategoria) {
    // Every category other than a return needs an active supplier, and a null SITUACAO counts as
    // active. A return may have a client only, so it skips both this test and the copy of the
    // supplier's calculation form.
    if (devolucao != 1) {
      auto forn = conn.Prepare(
          "SELECT FORMA_CALCULO_DIFAL FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F "
          "AND NVL(SITUACAO, 'A') = 'A'");
      forn->SetParam("F", ValorChave(Variant(Numero(nota, "CODIGO_FORNECEDOR"))));
      forn->Execute();
      if (!forn->Next()) {
        forn->Close();
        ui::MessageDlg("Fornecedor inexistente ou inativo!", MsgDlgType::Error, {ModalResult::Ok});
        if (detalhe.Visivel) foca("DBEdit1");
        Abort();
      }
      const std::string difal = forn->IsNull(0) ? std::string() : Trim(forn->AsString(0));
      forn->Close();
      // A supplier without a calculation form leaves the value on the invoice as it is; one that
      // has a form overwrites it at each save.
      if (!difal.empty())
        if (data::Field* f = nota.FindField("FORMA_CALCULO_DIFAL")) f->SetAsString(difal);
    }
    // An existing invoice passes this line, but step 29 requires an active category in both
    // states; here a new one gets the more exact message.
    if (ativa == 0 && inserindo) Recusa("Categoria informada não está ativa!");
  }
  // 12 to 14. The access key of an electronic document.
  const bool eletronico =
      detalhe.ChaveHabilitada &&
      BuscaValorCampo(conn, "KAPRO_FIS.MODELO_DOCUMENTO_EFD", "ELETRONICO",
                      "ID_MODELO_DOCUMENTO_EFD", "",
                      ValorChave(Variant(Numero(nota, "ID_MODELO_DOCUMENTO_EFD"))))
              .AsString() == "1";
  if (eletronico) {
    if (chave.empty()) {
      ui::MessageDlg(
          "Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!",
          MsgDlgType::Warning, {ModalResult::Ok});
      foca("DBEdit_ChaveAcessoNFe");
      Abort();
    }
    // This test must come before ProblemasChave, which reads the series as a number without
    // checking it.
    if (!Inteiro(Texto(nota, "SERIE"))) {
      ui::MessageDlg(
          "Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!",
          MsgDlgType::Warning, {ModalResult::Ok});
      foca("DBEdit3");
      Abort();
    }
    const std::string uf = Texto(nota, "UF_CLIENTE_FORNECEDOR");
    auto estado = conn.Prepare("SELECT CODIGO_ORGAO_SEFAZ FROM KAPRO_MAT.ESTADO WHERE UF = :UF");
    estado->SetParam("UF", Variant(uf));
    estado->Execute();
    if (!estado->Next())
      Recusa("Estado (" + uf +
                 ") Informado no Cadastro do fornecedor, Não Informado no Cadastro "
                 "de Estado, Por Favor Verifique o Cadastro!",
             MsgDlgType::Warning);
    const int orgao = estado->IsNull(0) ? 0 : static_cast<int>(estado->AsInteger(0));
    estado->Close();
    // A null code was turned into 0 above, so both are refused here. AvisoChaveNotaImportada is
    // more lenient: for such a state it still checks the key, with zeros and empty text in place
    // of the invoice's data.
    if (orgao == 0)
      Recusa("É Necessário informar o Código do Orgão Sefaz para o Estado " + uf +
                 ", Esse Código deve ser informado no Cadastro de estado!",
             MsgDlgType::Warning);
    const std::string problemas =
        ProblemasChave(conn, nota, chave, orgao, SoNumeros(lista.CnpjEmpresaLista));
    if (!problemas.empty()) {
      ui::MessageDlg(problemas, MsgDlgType::Warning, {ModalResult::Ok});
      // Problems in the key stop the save only while the detail form is visible. Otherwise the
      // warning is shown and the remaining steps go on.
      if (detalhe.Visivel) {
        foca("DBEdit_ChaveAcessoNFe");
        Abort();
      }
    }
  } else if (data::Field* f = nota.FindField("CHAVE_ACESSO_NFE")) {
    // Reached when the key is not enabled on the form or the model is not electronic: a key left
    // over from an earlier model is removed. The null test avoids touching a field that is already
    // empty.
    if (!f->IsNull()) f->Clear();
  }
  // 15. An invoice may not complement itself.
  if (Inteiro(Texto(nota, "NOTA_COMPLEMENTO")).value_or(0) ==
          Inteiro(Texto(nota, "NOTA_ENTRADA")).value_or(0) &&
      Texto(nota, "SERIE") == Texto(nota, "SERIE_COMPLEMENTO")) {
    // Numbers are compared by value and series as text, so 0012 and 12 in series "1" are the same
    // invoice, while series "1" and "01" differ. An empty complement number reads as 0 and does
    // not match a positive invoice number.
    ui::MessageBox("O N° da NF(" + Texto(nota, "NOTA_ENTRADA") + "/" + Texto(nota, "SERIE") + ")" +
                       " não pode ser igual ao N° da NF Complementar(" +
                       Texto(nota, "NOTA_COMPLEMENTO") + "/" + Texto(nota, "SERIE_COMPLEMENTO") +
                       ")",
                   ".:: Advertência ::.", ui::MsgIcon::Warning);
    Abort();
  }
  // 16. Purchase orders issued after the invoice.
  if (detalhe.ValidarEmissaoCompra && !nota.FieldByName("DATA_EMISSAO").IsNull() &&
      !conn.SelectValue("SELECT 1 FROM KAPRO_MAT.ORDEM_COMPRA_ENTREGUE WHERE "
                        "SEQUENCIAL_NOTA_ENTRADA = :NOTA AND TRUNC(DATA_EMISSAO) > TRUNC(:EMISSAO)",
                        {ValorChave(Variant(sequencial)),
                         Variant(nota.FieldByName("DATA_EMISSAO").AsDateTime())})
           .IsNullOrEmpty())
    Recusa("ATENÇÃO: Há orden(s) de compra(s) com a emissão maior que a emissão da nota !");
  // 17. Origin of a return.
  if (inserindo && devolucao == 1)
    nota.FieldByName("ORIGEM").SetAsString(imprimeDevolucao == 1 ? "D" : "M");
  // 18. In the entry flow, the physical reception announced for the invoice (for a complement,
  // for the first invoice of its chain) by the supplier's entity.
  const bool semRecepcao = Vazio(nota, "ID_RECEPCAO_PRODUTO");
  // Returns are left out because their goods come from a client, while the reception is looked up
  // through the supplier's entity.
  if (lista.vFluxoEntrada == "EN" && devolucao != 1) {
    TRetornoNFOrigem nf;
    nf.codigo_empresa = Numero(nota, "CODIGO_EMPRESA");
    nf.sequencial_nota_entrada = sequencial;
    nf.cod_cli_for = Numero(nota, "CODIGO_FORNECEDOR");
    nf.devolucao = devolucao;
    nf.Nota_Entrada = static_cast<double>(Inteiro(Texto(nota, "NOTA_ENTRADA")).value_or(0));
    nf.Serie = Texto(nota, "SERIE");
    nf.Nota_Complemento = static_cast<double>(Inteiro(Texto(nota, "NOTA_COMPLEMENTO")).value_or(0));
    nf.Serie_Complemento = Texto(nota, "SERIE_COMPLEMENTO");
    // A complement's goods were received under the first invoice, so the number, series and party
    // to search are replaced by those at the start of its chain. If no origin is found, the
    // invoice's own data are used.
    if (complemento == 1) nf = BuscaNFOrigem(conn, nf);
    const bool recebida =
        !conn.SelectValue(
                 "SELECT 1 FROM KAPRO_VEN.RECEPCAO_PRODUTO R JOIN KAPRO_MAT.FORNECEDOR F ON "
                 "F.ID_ENTIDADE = R.ID_ENTIDADE WHERE R.NUMERO_NOTA_ENTRADA = :NUMERO AND "
                 "R.SERIE = :SERIE AND F.CODIGO_FORNECEDOR = :FORNECEDOR",
                 {Variant(nf.Nota_Entrada), Variant(nf.Serie), ValorChave(Variant(nf.cod_cli_for))})
             .IsNullOrEmpty();
    if (atualizaEstoque == "S") {
      if (recebida && pedeRecepcao && semRecepcao)
        Recusa("Não existe recepção para esta nota. É necessário recepcionar a mercadoria.");
    } else if (recebida) {
      Recusa(
          "A categoria usada é do tipo \"não atualiza estoque entrada\", porém existe recepção "
          "para esta nota.\rNão é possível gravar a nota.");
    }
  }
  // 19. A category that asks for the reception.
  if (pedeRecepcao && semRecepcao)
    Recusa(
        "A categoria usada esta marcada que Solicita Recepção , porém não existe recepção para "
        "esta nota.\rInforme uma Recepção!");
  // 20. With the unified chart of accounts the commitment is a postable account of the company
  // (or of a company it is a branch of); an account with cost objects takes only one of them,
  // and an account without cost centres none.
  const Variant unificado = LeConfiguracao(conn, "plano_contas_unificado");
  if (!unificado.IsNullOrEmpty() && unificado.AsFloat() == 1 && !Vazio(nota, "CODIGO_EMPENHO")) {
    const Variant empenho = Variant(Numero(nota, "CODIGO_EMPENHO"));
    const Variant empresa = Variant(Numero(nota, "CODIGO_EMPRESA"));
    // Shared by both queries below, which must therefore name the account table CC and supply
    // :EMPRESA.
    const std::string daEmpresa =
        "(CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM "
        "KAPRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))";
    auto conta = conn.Prepare(
        "SELECT CC.CODIGO_CONTA_CONTABIL, NVL(CC.POSSUI_CENTRO_CUSTO, 0), (SELECT COUNT(*) FROM "
        "KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = "
        "CC.CODIGO_CONTA_CONTABIL) FROM KAPRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :EMPENHO "
        "AND " +
        daEmpresa + " ORDER BY CC.CODIGO_CONTA_CONTABIL");
    // The company appears twice in the condition but is bound once by name. Should several
    // accounts match, the ordering makes the one with the lowest code decide.
    conta->SetParam("EMPENHO", empenho);
    conta->SetParam("EMPRESA", empresa);
    conta->Execute();
    if (conta->Next()) {
      // Taken before the statement is closed, because the object query and the clearing below
      // still need them.
      const Variant codigo = conta->Value(0);
      const bool centroCusto = conta->AsInteger(1) != 0, objetos = conta->AsInteger(2) >= 1;
      conta->Close();
      if (objetos &&
          conn.SelectValue(
                  "SELECT 1 FROM KAPRO_GER.OBJETO_CUSTO O JOIN "
                  "KAPRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X ON X.CODIGO_OBJETO_CUSTO = "
                  "O.CODIGO_OBJETO_CUSTO WHERE O.CODIGO_OBJETO_CUSTO = :OBJETO AND O.ATIVO = 1 "
                  "AND X.CODIGO_CONTA_CONTABIL = :CONTA",
                  {Variant(Numero(nota, "CODIGO_OBJETO_CUSTO")), codigo})
              .IsNullOrEmpty())
        Recusa(
            "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de "
            "Rateio! ");
      // Runs after the object test, so an account that has cost objects but no cost centre first
      // demands a permitted object and then has it cleared.
      if (!centroCusto) nota.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
    } else {
      conta->Close();
    }
    // Looks at the account again from the commitment's side: the commitment must be active and of
    // financial type 1, and the account must have no children. It also refuses a commitment for
    // which the first query found no account.
    if (conn.SelectValue("SELECT 1 FROM KAPRO_GER.EMPENHO E JOIN KAPRO_FIS.CONTA_CONTABIL CC ON "
                         "CC.CONTA = E.CODIGO_EMPENHO WHERE E.CODIGO_EMPENHO = :EMPENHO AND "
                         "E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND "
                         "KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0 "
                         "AND " +
                             daEmpresa,
                         {empenho, empresa})
            .IsNullOrEmpty())
      Recusa(
          "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
          "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");
  }
  // 21. A return complement needs its origin invoice when it is closed.
  const std::string situacao = Texto(nota, "SITUACAO");
  // The status before this edit. A new invoice has none, so one inserted directly with status F
  // counts as being closed now.
  const std::string situacaoAnterior =
      inserindo ? std::string() : nota.FieldByName("SITUACAO").OldValue().AsString();
  // True only on the change to F; saving an invoice already at F again does not repeat the closing
  // tests. It is worked out before step 23 may write C to the record, so step 31 still goes by the
  // status the user asked for.
  const bool fechandoAgora = situacao == "F" && situacaoAnterior != "F";
  if (complemento == 1 && devolucao == 1 && fechandoAgora &&
      conn.SelectValue(
              "SELECT SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE "
              "NOTA_ENTRADA = :NUMERO AND SERIE = :SERIE AND "
              "NVL(CODIGO_CLIENTE, CODIGO_FORNECEDOR) = :CLIENTE",
              {Variant(Texto(nota, "NOTA_COMPLEMENTO")), Variant(Texto(nota, "SERIE_COMPLEMENTO")),
               ValorChave(Variant(Numero(nota, "CODIGO_CLIENTE")))})
          .IsNullOrEmpty()) {
    ui::MessageBox("A categoria Informada (" + nomeCategoria +
                       ") é do tipo \"Nota de Complemento\" e necessita da NF de Origem. \r"
                       "A NF informada (" +
                       Texto(nota, "NOTA_COMPLEMENTO") + "-" + Texto(nota, "SERIE_COMPLEMENTO") +
                       ") não existe.",
                   ".:: Advertência ::.", ui::MsgIcon::Warning);
    Abort();
  }
  // 23. The invoice's own e-document was cancelled.
  if (detalhe.SituacaoNfe && detalhe.SituacaoNfe(sequencial) == "C" && situacao != "C")
    nota.FieldByName("SITUACAO").SetAsString("C");
  // 25. Animal purchase orders.
  if (detalhe.valida_ordem_compra_animais && detalhe.OrdensCompraAnimaisVazias &&
      conn.SelectValue("SELECT NVL(EXIGE_ORDEM_COMPRA_ANIMAIS, 0) FROM "
                       "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                       {categoria})
              .AsString() == "1")
    Recusa(
        "A Categoria informada exige que seja informada ao menos uma ordem de compra de "
        "animais!!");
  // 26. A negative total.
  if (Numero(nota, "VALOR_TOTAL") < 0)
    Recusa(
        "O valor total não pode ser negativo! Por favor, verifique se já foi informado o valor "
        "total dos Produtos ou dos Serviços ou se o valor do desconto não está deixando o total "
        "da nota com valor Negativo!",
        MsgDlgType::Warning);
  // 28. Entry after the contract instalment's due date.
  if (detalhe.contrato_despesa == 1 && !Vazio(nota, "ID_CONTRATO") &&
      !nota.FieldByName("VENCIMENTO_PARCELA").IsNull() &&
      !nota.FieldByName("DATA_ENTRADA").IsNull() &&
      std::floor(nota.FieldByName("VENCIMENTO_PARCELA").AsDateTime().Value) <
          std::floor(nota.FieldByName("DATA_ENTRADA").AsDateTime().Value))
    Recusa(
        "Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da "
        "parcela do título do contrato!");
  // 29. The category is active and granted to the user.
  const bool permitida =
      temCategoria && ativa == 1 &&
      (permissaoUsuario == 0 ||
       !conn.SelectValue("SELECT 1 FROM KAPRO_MAT.CATEGORIA_ENTRADA_USUARIO WHERE "
                         "SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA AND USUARIO = USER",
                         {categoria})
            .IsNullOrEmpty());
  // This also catches a category code without a row. A category that does not use permissions is
  // open to everyone; otherwise a row for the connected database user is needed.
  if (!permitida)
    Recusa("Usuário não possui permissão para a Categoria escolhida! Por favor, verifique!");
  // 30.1. The physical reception of the goods gives an open invoice its entry day.
  if (!detalhe.NotaFechada && recepcaoFisica) {
    // A null reception type counts as N. The rows are ordered by key and only the first is read,
    // so with several receptions of the same invoice the earliest key sets the date.
    auto r = conn.Prepare(
        "SELECT R.ID_RECEPCAO_PRODUTO, R.DATA_RECEPCAO FROM KAPRO_VEN.RECEPCAO_PRODUTO R JOIN "
        "KAPRO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = R.ID_ENTIDADE WHERE R.NUMERO_NOTA_ENTRADA = "
        ":NUMERO AND R.SERIE = :SERIE AND R.CODIGO_EMPRESA = :EMPRESA AND F.CODIGO_FORNECEDOR = "
        ":FORNECEDOR AND NVL(R.TIPO_RECEPCAO, 'N') = 'N' ORDER BY R.ID_RECEPCAO_PRODUTO");
    r->SetParam("NUMERO",
                Variant(static_cast<double>(Inteiro(Texto(nota, "NOTA_ENTRADA")).value_or(0))));
    r->SetParam("SERIE", Variant(Texto(nota, "SERIE")));
    r->SetParam("EMPRESA", Variant(Numero(nota, "CODIGO_EMPRESA")));
    r->SetParam("FORNECEDOR", ValorChave(Variant(Numero(nota, "CODIGO_FORNECEDOR"))));
    r->Execute();
    // A reception whose date is null counts as none, which leaves the entry date untouched and
    // asks nothing.
    const bool recebida = r->Next() && !r->IsNull(1);
    const std::string id = recebida ? FormatFloat("0", r->AsFloat(0)) : std::string();
    const TDateTime recepcao = recebida ? r->AsDateTime(1) : TDateTime();
    r->Close();
    // A TDateTime holds the day in its whole part and the time in its fraction, so the floor
    // compares days only: 45000.75 and 45000.25 are the same day.
    auto dia = [&](const char* campo) {
      return std::floor(nota.FieldByName(campo).AsDateTime().Value);
    };
    if (recebida && dia("DATA_ENTRADA") != std::floor(recepcao.Value)) {
      const std::string quando = FormatDateTime("dd/mm/yyyy", recepcao);
      // Goods cannot arrive before their invoice is issued, so this is refused outright and not
      // offered as a correction. With the reception on the 8th and entry on the 10th, an emission
      // on the 9th is refused, while one on the 7th leads to the question below.
      if (dia("DATA_EMISSAO") > std::floor(recepcao.Value))
        Recusa(
            "Atenção! Existem problemas com a Data Emissão e Entrada da Nota. A Data Emissão da "
            "Nota está maior que a Data da Recepção Física das mercadorias! Recepção Física "
            "no. " +
                id + " feita na data: " + quando + "! Verifique!",
            MsgDlgType::Warning);
      // Declining does not keep the typed date: the save is aborted, so an open invoice goes on
      // only with the reception's day as its entry date.
      if (ui::MessageDlg("Atenção! A Data Entrada da Nota está diferente da Data da Recepção "
                         "Física das mercadorias! Recepção Física no. " +
                             id + " feita na data: " + quando +
                             "! Deseja atualizar a Data Entrada da Nota? (S/N)",
                         MsgDlgType::Information,
                         {ModalResult::Yes, ModalResult::No}) != ModalResult::Yes)
        Abort();
      // Stored without the time of day, so the next save finds the same day and does not ask
      // again.
      nota.FieldByName("DATA_ENTRADA").SetValue(Variant(TDateTime(std::floor(recepcao.Value))));
    }
  }
  // 30.2. Freight documents name their municipalities.
  const std::string modelo = Texto(nota, "CODIGO_MODELO_DOCUMENTO");
  if (!detalhe.NotaFechada && (modelo == "57" || modelo == "63" || modelo == "67") &&
      (inserindo || situacaoAnterior != "F")) {
    // Origin and destination are tested apart so that the message names the one to fill in. An
    // invoice already stored as F is exempt, unlike a new one.
    if (Vazio(nota, "ORIGEM_FRETE"))
      Recusa(
          "Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo "
          "Município Origem. Por favor, verifique!");
    if (Vazio(nota, "DESTINO_FRETE"))
      Recusa(
          "Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo "
          "Município Destino. Por favor, verifique!");
  }
  // 31. Closing an invoice whose stored category asks for the equipment: every distribution
  // line names its asset, and a fuel's line its quantity and odometer.
  if (fechandoAgora &&
      conn.SelectValue("SELECT NVL(C.INFORMAR_EQUIPAMENTO_ITEM, 0) FROM KAPRO_MAT.NOTA_ENTRADA N "
                       "JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C ON "
                       "C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA WHERE "
                       "N.SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                       {ValorChave(Variant(sequencial))})
              .AsString() == "1") {
    // Reads the distribution lines stored in the database, so they must be written before the
    // closing save. A single line with a null or zero asset is enough to refuse; an invoice
    // without lines passes.
    if (!conn.SelectValue("SELECT 1 FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = :NOTA AND NVL(ID_BEM, 0) = 0",
                          {ValorChave(Variant(sequencial))})
             .IsNullOrEmpty())
      Recusa(
          "Atenção! Na Distribuição Financeira, o Patrimônio não foi informado!\r\nPor favor, "
          "verifique!");
    // A line counts as fuel when its material's group and family are both those set in the fleet
    // parameters of the invoice's company. Quantity and odometer are both required: 40 litres with
    // an odometer of 0 is refused.
    if (!conn.SelectValue(
                 "SELECT 1 FROM KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O JOIN KAPRO_MAT.MATERIAL M "
                 "ON M.CODIGO_MATERIAL = O.CODIGO_MATERIAL JOIN KAPRO_FRO.PARAMETRO_EMPRESA P ON "
                 "P.CODIGO_GRUPO_COMBUSTIVEL = M.CODIGO_GRUPO AND P.CODIGO_FAMILIA_COMBUSTIVEL = "
                 "M.CODIGO_FAMILIA WHERE O.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND P.CODIGO_EMPRESA = "
                 ":EMPRESA AND (NVL(O.QUANTIDADE_COMBUSTIVEL, 0) = 0 OR NVL(O.KM_ATUAL, 0) = 0)",
                 {ValorChave(Variant(sequencial)),
                  ValorChave(Variant(Numero(nota, "CODIGO_EMPRESA")))})
             .IsNullOrEmpty())
      Recusa(
          "Atenção! Na Distribuição Financeira, Favor informar em Frotas - Quantidade e KM Atual "
          "!\r\nPor favor, verifique!");
  }
}

// Follows the complement number and series from invoice to invoice and returns the last one found.
// If 30 complements 20 and 20 complements 10, the result is 10. The argument is a copy, and it
// comes back unchanged when its first lookup finds nothing.
TRetornoNFOrigem BuscaNFOrigem(db::Connection& conn, TRetornoNFOrigem NF) {
  // Holds the keys already visited, starting with the invoice itself, so that invoices
  // complementing each other cannot keep the loop running for ever.
  std::set<double> vistas{NF.sequencial_nota_entrada};
  auto q = conn.Prepare(
      "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_EMPRESA, N.NOTA_ENTRADA, N.SERIE, "
      "N.NOTA_COMPLEMENTO, N.SERIE_COMPLEMENTO, CASE WHEN NVL(T.DEVOLUCAO, 0) = 1 THEN "
      "N.CODIGO_CLIENTE ELSE N.CODIGO_FORNECEDOR END, NVL(T.DEVOLUCAO, 0) "
      "FROM KAPRO_MAT.NOTA_ENTRADA N JOIN KAPRO_MAT.CATEGORIA_NOTA_ENTRADA T ON "
      "T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA "
      "WHERE N.CODIGO_EMPRESA = :EMPRESA AND N.NOTA_ENTRADA = :NUMERO AND N.SERIE = :SERIE "
      "AND ((:DEVOLUCAO = 0 AND N.CODIGO_FORNECEDOR = :PARTE) OR "
      "(:DEVOLUCAO <> 0 AND N.CODIGO_CLIENTE = :PARTE))");
  // The statement is prepared once and bound again on each turn with the data of the invoice just
  // reached. The number goes as text without decimals, 123 as "123", and the return flag decides
  // whether the party is matched as client or as supplier.
  for (;;) {
    q->SetParam("EMPRESA", ValorChave(Variant(NF.codigo_empresa)));
    q->SetParam("NUMERO", Variant(FormatFloat("0", NF.Nota_Complemento)));
    q->SetParam("SERIE", Variant(NF.Serie_Complemento));
    q->SetParam("DEVOLUCAO", Variant(static_cast<int64_t>(NF.devolucao)));
    q->SetParam("PARTE", ValorChave(Variant(NF.cod_cli_for)));
    q->Execute();
    // No row means that NF names no stored origin, so it is the start of the chain.
    if (!q->Next()) return NF;
    TRetornoNFOrigem origem;
    origem.sequencial_nota_entrada = q->AsFloat(0);
    origem.codigo_empresa = q->AsFloat(1);
    origem.Nota_Entrada = Inteiro(q->AsString(2)).value_or(0);
    origem.Serie = q->AsString(3);
    origem.Nota_Complemento = q->IsNull(4) ? 0 : q->AsFloat(4);
    origem.Serie_Complemento = q->AsString(5);
    // The query already picked the client for a return and the supplier otherwise. This value and
    // the flag on the next line must stay paired, since together they say where the next turn
    // searches for the party.
    origem.cod_cli_for = q->IsNull(6) ? 0 : q->AsFloat(6);
    origem.devolucao = static_cast<int>(q->AsInteger(7));
    q->Close();
    // A key seen before closes a circle, and the invoice reached just before it is returned: with
    // 30 pointing to 20 and 20 back to 30, the result is 20.
    if (!vistas.insert(origem.sequencial_nota_entrada).second) return NF;
    NF = origem;
  }
}

}  // namespace kapro
