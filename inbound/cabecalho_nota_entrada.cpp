/*
 * Completes the header of an inbound invoice as its fields are left: each exit reads the key just
 * typed, looks it up in the database and writes the related names, states and defaults into the
 * same dataset, or refuses the value with ERecusaNota. The dataset is the state they share, and
 * its Edit or Insert state decides whether header fields may be written. SaidaCategoria comes
 * first among the category steps: its EfeitosCategoria feeds NumeracaoPropria, which may replace
 * the origin "M" it set by "D". That "D" is what later makes NumeroPropriaNaGravacao draw the
 * number at storing time. Supplier, client and category exits end in ClassificaParte, since the
 * party's tax framing depends on all three.
 */
#include "inbound/cabecalho_nota_entrada.h"

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/modelo_documento_nota_entrada.h"
#include "inbound/nota_entrada.h"

namespace kapro::entrada {
namespace {

// Gate of the exits: outside Edit and Insert they leave the header's values as they are, though
// some still answer what the form should show.
bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

// A field the dataset does not have is skipped, so an exit also works on a dataset that lacks some
// of the descriptive columns.
void Poe(data::DataSet& q, const char* campo, const Variant& v) {
  if (data::Field* f = q.FindField(campo)) f->SetValue(v);
}

// Sets the fields to null, not to zero or empty text, and skips absent ones as Poe does.
void Limpa(data::DataSet& q, std::initializer_list<const char*> campos) {
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->Clear();
}

// The issuer of `tabela` by code or CNPJ into the header's fields of that kind.
void LeParte(db::Connection& conn, data::DataSet& nota, bool porCnpj, bool cliente,
             const EscolheFornecedor& escolhe) {
  // One body serves both kinds of issuer. The name in `codigo` is at once the table's column and
  // the header's field, so the two must stay equal.
  const char* codigo = cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR";
  const char* cgc = cliente ? "CGC_CLIENTE" : "CGC_FORNECEDOR";
  const char* nome = cliente ? "RAZAO_SOCIAL_CLIENTE" : "RAZAO_SOCIAL_FORNECEDOR";
  // Just the fixed names above are joined into the text; the typed value is bound. The ordering by
  // code makes the first row the lowest code: with 12 and 40 under one CNPJ and no picker, 12 is
  // taken.
  const std::string sql =
      std::string("SELECT ") + codigo + ", RAZAO_SOCIAL, UF, CGC, ID_ENTIDADE FROM " +
      (cliente ? "KAPRO_FIN.CLIENTE" : "KAPRO_MAT.FORNECEDOR") + " WHERE " +
      (porCnpj ? "CGC = :VALOR" : std::string(codigo) + " = :VALOR") + " ORDER BY 1";
  // Read before the clearing below, which empties this very field along with the rest of the
  // issuer.
  const Variant valor = nota.FieldByName(porCnpj ? cgc : codigo).Value();
  // The other kind of issuer and the expense contract do not go with this one.
  if (cliente)
    Limpa(nota, {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "CGC_FORNECEDOR"});
  else
    Limpa(nota, {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "CGC_CLIENTE", "ID_CONTRATO",
                 "NUMERO_TITULO", "VALOR_TITULO", "VENCIMENTO_PARCELA"});
  // This kind's own fields go too, so an empty key, an unknown one or a cancelled choice leaves no
  // trace of the previous issuer.
  Limpa(nota, {codigo, nome, cgc, "CODIGO_CLIENTE_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR",
               "UF_CLIENTE_FORNECEDOR"});
  // An emptied key ends here: the issuer has been removed and there is nothing to look up.
  if (valor.IsNullOrEmpty()) return;
  auto st = conn.Prepare(sql);
  st->SetParam("VALOR", ValorChave(valor));
  st->Execute();
  if (!st->Next()) return;
  // The first row is copied out because the loop below moves the cursor on and Close ends it.
  const Variant c = st->Value(0), n = st->Value(1), uf = st->Value(2), g = st->Value(3),
                entidade = st->Value(4);
  // pesquisaFornecedorCNPJ: suppliers sharing the CNPJ are picked by the user.
  std::string codigos;
  // Collects the codes from the second row on, each with its leading comma: rows 12, 40 and 57
  // give ", 40, 57", which the list query completes to "12, 40, 57". An empty text therefore means
  // a single match, or no picker to ask.
  if (porCnpj && escolhe)
    while (st->Next()) codigos += ", " + FloatToStr(st->Value(0).AsFloat());
  st->Close();
  if (!codigos.empty()) {
    // The list reads the supplier table whatever `cliente` says, which holds because
    // CarregaCliente passes no picker.
    const Variant escolhido = escolhe(
        "SELECT CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\", ENDERECO "
        "\"Endereço\", UF \"UF\" FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR IN (" +
        FloatToStr(c.AsFloat()) + codigos + ") ORDER BY 2");
    // Nothing picked: the issuer stays cleared, the typed CNPJ included.
    if (escolhido.IsNullOrEmpty()) return;
    nota.FieldByName(codigo).SetValue(escolhido);
    // The picked code is read again as if typed, so it goes through the same active-entity check.
    // The search by code and the empty picker keep this to one level of recursion.
    LeParte(conn, nota, false, cliente, {});
    return;
  }
  // Tested after the clearing and before the filling, so a refused party is not left in the
  // header. A party without an entity is not tested.
  if (!entidade.IsNullOrEmpty() && EntidadeAtiva(conn, entidade.AsFloat()) == 0)
    throw ERecusaNota(cliente ? "Atenção! Esse Cliente encontra-se inativado no Sistema. "
                                "Verificar o Cadastro de Entidades! "
                              : "Atenção! Esse Fornecedor encontra-se inativado no Sistema. "
                                "Verificar o Cadastro de Entidades! ",
                      TipoRecusa::Erro);
  // The values go both to the fields of this kind and to the common CLIENTE_FORNECEDOR ones, which
  // hold the issuer whichever kind it is.
  Poe(nota, codigo, c);
  Poe(nota, "CODIGO_CLIENTE_FORNECEDOR", c);
  Poe(nota, nome, n);
  Poe(nota, "NOME_CLIENTE_FORNECEDOR", n);
  Poe(nota, "UF_CLIENTE_FORNECEDOR", uf);
  Poe(nota, cgc, g);
}

// Key of a header field for a query parameter; an absent field counts as null, which in the joins
// of ClassificaParte simply matches no row.
Variant Chave(const data::DataSet& nota, const char* campo) {
  const data::Field* f = nota.FindField(campo);
  return f == nullptr ? Variant::Null() : ValorChave(f->Value());
}

// The party's tax framing and establishment nature, as the list reads them, so that a header
// being typed finds the entry-tax rules of its party before it is read again.
void ClassificaParte(db::Connection& conn, data::DataSet& nota) {
  // Starting from DUAL with left joins, the query gives a row even with no category or party, and
  // the nature falls back to 0. That nature comes from the supplier's entity, so a header with
  // just a client gets 0. The framing expression is pasted in as text: any alias it refers to must
  // keep its name here.
  auto st = conn.Prepare(
      "SELECT " KAPRO_ENQUADRAMENTO_NOTA
      ", NVL(EF.NATUREZA_ESTABELECIMENTO, 0) FROM DUAL LEFT JOIN "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA LEFT JOIN "
      "KAPRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = :FORNECEDOR LEFT JOIN KAPRO_FIN.CLIENTE C "
      "ON C.CODIGO_CLIENTE = :CLIENTE LEFT JOIN KAPRO_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = "
      "F.ID_ENTIDADE LEFT JOIN KAPRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE");
  st->SetParam("CATEGORIA", Chave(nota, "SEQUENCIAL_CATEGORIA_ENTRADA"));
  st->SetParam("FORNECEDOR", Chave(nota, "CODIGO_FORNECEDOR"));
  st->SetParam("CLIENTE", Chave(nota, "CODIGO_CLIENTE"));
  st->Execute();
  if (st->Next()) {
    Poe(nota, "ENQUADRAMENTO", st->Value(0));
    Poe(nota, "NATUREZA_ESTABELECIMENTO", st->Value(1));
  }
  st->Close();
}

// The issuer, then its framing.
void CarregaParte(db::Connection& conn, data::DataSet& nota, bool porCnpj, bool cliente,
                  const EscolheFornecedor& escolhe) {
  // The one state check for both kinds; LeParte and ClassificaParte write without testing it
  // again.
  if (!Editando(nota)) return;
  LeParte(conn, nota, porCnpj, cliente, escolhe);
  // Also runs when LeParte came back early with the issuer emptied, so that the framing of the
  // former party does not stay behind.
  ClassificaParte(conn, nota);
}

}  // namespace

void CarregaFornecedor(db::Connection& conn, data::DataSet& nota, bool porCnpj,
                       const EscolheFornecedor& escolhe) {
  CarregaParte(conn, nota, porCnpj, false, escolhe);
}

// With no picker, clients sharing a CNPJ are not offered: the one of lowest code is taken.
void CarregaCliente(db::Connection& conn, data::DataSet& nota, bool porCnpj) {
  CarregaParte(conn, nota, porCnpj, true, {});
}

void SaidaEmpresa(db::Connection& conn, data::DataSet& nota) {
  if (!Editando(nota)) return;
  // An unknown company and one outside EMPRESAS_PERMITIDAS both give no row and hence the same
  // refusal.
  auto st = conn.Prepare(
      "SELECT RAZAO_SOCIAL, UF FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA AND "
      "CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAPRO.EMPRESAS_PERMITIDAS)");
  st->SetParam("EMPRESA", ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value()));
  st->Execute();
  if (!st->Next()) {
    // The code is cleared before the exception leaves, so the refused company does not stay in the
    // header.
    nota.FieldByName("CODIGO_EMPRESA").Clear();
    throw ERecusaNota("Empresa não permitida ou não cadastrada!", TipoRecusa::Erro);
  }
  Poe(nota, "RAZAO_SOCIAL_EMPRESA", st->Value(0));
  Poe(nota, "UF_EMPRESA", st->Value(1));
}

void SaidaMoeda(db::Connection& conn, data::DataSet& nota) {
  if (!Editando(nota)) return;
  Poe(nota, "DESCRICAO_INDICE",
      BuscaValorCampo(conn, "KAPRO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", "",
                      nota.FieldByName("CODIGO_INDICE").Value()));
}

void SaidaTransportadora(db::Connection& conn, data::DataSet& nota) {
  if (!Editando(nota)) return;
  const data::Field& codigo = nota.FieldByName("SEQUENCIAL_TRANSPORTADORA");
  // Null, zero and negative codes all mean no carrier; the plate and its state are left as typed.
  if (codigo.IsNull() || codigo.AsFloat() <= 0) {
    Limpa(nota, {"RAZAO_SOCIAL"});
    return;
  }
  auto st = conn.Prepare(
      "SELECT PLACA_VEICULO, RAZAO_SOCIAL, ID_ENTIDADE, UF_PLACA FROM KAPRO_VEN.TRANSPORTADORA "
      "WHERE SEQUENCIAL_TRANSPORTADORA = :T");
  st->SetParam("T", Variant(codigo.AsFloat()));
  st->Execute();
  // An unknown carrier is refused before any field is written, as a warning; the inactive entity
  // further down is an error.
  if (!st->Next())
    throw ERecusaNota("Tranportadora não encontrada ou não cadastrada!", TipoRecusa::Advertencia);
  Poe(nota, "PLACA_VEICULO", st->IsNull(0) ? Variant::Null() : Variant(st->AsString(0)));
  Poe(nota, "RAZAO_SOCIAL", st->IsNull(1) ? Variant::Null() : Variant(st->AsString(1)));
  Poe(nota, "UF_PLACA", st->IsNull(3) ? Variant::Null() : Variant(st->AsString(3)));
  // Whether the entity is null is kept apart from its number, because the 0 standing in for null
  // must not be looked up as an entity. Both are read before Close.
  const bool semEntidade = st->IsNull(2);
  const double entidade = semEntidade ? 0 : st->AsFloat(2);
  st->Close();
  if (!semEntidade && EntidadeAtiva(conn, entidade) == 0)
    throw ERecusaNota(
        "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
        "Entidades! ",
        TipoRecusa::Erro);
}

// The caller names the field pair, city id and description, so origin and destination share this
// one exit.
void SaidaCidadeFrete(db::Connection& conn, data::DataSet& nota, const char* cidade,
                      const char* descricao) {
  if (!Editando(nota)) return;
  Poe(nota, descricao,
      BuscaValorCampo(conn, "KAPRO_FIN.CIDADE", "DESCRICAO", "ID_CIDADE", "",
                      nota.FieldByName(cidade).Value()));
}

// Answers in any state, so that a form merely showing an invoice learns its groups and pages; the
// header is written in Edit or Insert only.
EfeitosCategoria SaidaCategoria(db::Connection& conn, data::DataSet& nota) {
  EfeitosCategoria e;
  // An inactive category is accepted on an invoice that already exists and not on a new one
  // (INSERINDO 1). One that uses user permission must also list the database user. The columns are
  // read by position below, from DESCRICAO at 0 to PORTARIA_CAT108_2013 at 23, so a new one
  // belongs at the end.
  auto st = conn.Prepare(
      "SELECT C.DESCRICAO, NVL(C.DEVOLUCAO, 0), NVL(C.FRETE, 0), NVL(C.LIVRO_FISCAL, 0), "
      "C.CONTA_DEBITO, NVL(C.IMPORTACAO, 0), NVL(C.IMPRIME_NOTA_DEVOLUCAO, 0), "
      "NVL(C.CREDITO_ICMS_ATIVO_PERMANENTE, 0), C.CODIGO_MODELO_DOCUMENTO, "
      "C.ID_MODELO_DOCUMENTO_EFD, NVL(C.EXIGE_ORDEM_COMPRA_ANIMAIS, 0), "
      "NVL(C.NOTA_COMPLEMENTO, 0), NVL(C.INFORMAR_EQUIPAMENTO_ITEM, 0), NVL(C.VALIDA_COMISSAO, "
      "0), NVL(C.VALIDA_COMISSAO_COMPRA, 0), NVL(C.VALIDA_FECHAMENTO_FRETE_COMPRA, 0), "
      "NVL(C.CONTRATO_DESPESA, 0), NVL(C.RELACIONAR_DOCUMENTOS, 0), NVL(C.UTILIZA_INVOICE, 0), "
      "NVL(C.SOLICITA_NUMERO_RECEPCAO, 0), NVL(C.SOLICITAR_BOLETIM_OCORRENCIA, 0), "
      "NVL(C.EXIGE_ORDEM_ABASTECIMENTO, 0), NVL(C.NFE_PRODUTOR_RURAL, 0), "
      "NVL(C.PORTARIA_CAT108_2013, 0) FROM "
      "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA C WHERE "
      "C.SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA AND (NVL(C.ATIVA, 1) = 1 OR :INSERINDO = 0) "
      "AND (NVL(C.UTILIZA_PERMISSAO_USUARIO, 0) = 0 OR EXISTS (SELECT 1 FROM "
      "KAPRO_MAT.CATEGORIA_ENTRADA_USUARIO U WHERE U.SEQUENCIAL_CATEGORIA_ENTRADA = "
      "C.SEQUENCIAL_CATEGORIA_ENTRADA AND U.USUARIO = USER))");
  const bool inserindo = nota.State() == data::DataSetState::Insert;
  st->SetParam("CATEGORIA", ValorChave(nota.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value()));
  st->SetParam("INSERINDO", Variant(inserindo ? 1 : 0));
  st->Execute();
  if (!st->Next()) {
    // Without a row the flags keep their defaults, Encontrada false and Impostos true, and the
    // typed category code stays; just its name goes.
    if (Editando(nota)) Limpa(nota, {"NOME_CATEGORIA"});
    return e;
  }
  e.Encontrada = true;
  e.Devolucao = st->AsFloat(1) == 1;
  e.Frete = st->AsFloat(2) == 1;
  // Either the tax book flag or a debit account is enough: LIVRO_FISCAL 0 with account 15 gives
  // true, LIVRO_FISCAL 0 with a null or zero account gives false.
  e.Impostos = st->AsFloat(3) == 1 || (!st->IsNull(4) && st->AsFloat(4) != 0);
  const bool importacao = st->AsFloat(5) == 1;
  e.ImprimeNota = st->AsFloat(6) == 1;
  e.CreditoAtivo = st->AsFloat(7) == 1;
  e.Equipamento = st->AsFloat(12) == 1;
  e.ValidaComissao = st->AsFloat(13) == 1;
  e.ValidaComissaoCompra = st->AsFloat(14) == 1;
  e.ValidaFreteCompra = st->AsFloat(15) == 1;
  e.ContratoDespesa = st->AsFloat(16) == 1;
  e.RelacionarDocumentos = st->AsFloat(17) == 1;
  e.Invoices = st->AsFloat(18) == 1;
  e.SolicitaRecepcao = st->AsFloat(19) == 1;
  e.SolicitarBoletim = st->AsFloat(20) == 1;
  e.ExigeAbastecimento = st->AsFloat(21) == 1;
  e.ExigeAnimais = st->AsFloat(10) == 1;
  // The return flag wins over the producer's; the query in NumeroDoContador applies the same rule,
  // and the two must agree or series and counter would part.
  e.ProdutorRural = !e.Devolucao && st->AsFloat(22) == 1;
  e.ImportacaoCat108 = importacao && st->AsFloat(23) == 1;
  // Copied out before Close, because the header is filled after the cursor has ended.
  const Variant nome = st->Value(0), modelo = st->Value(8), idModelo = st->Value(9),
                animais = st->Value(10), complemento = st->Value(11);
  const Variant devolucao(st->AsFloat(1)), frete(st->AsFloat(2)), imprime(st->AsFloat(6)),
      impo(st->AsFloat(5));
  st->Close();
  // On a new invoice the category's model is written to the header further down, so it already
  // decides here: header "55" with category model "57" counts as 57 and Transporte is true. An
  // existing invoice keeps its own model, and so does a new one whose category has none.
  const std::string modeloNota = Editando(nota) && inserindo && !modelo.IsNullOrEmpty()
                                     ? modelo.AsString()
                                     : nota.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString();
  e.Transporte = importacao || modeloNota == "57" || modeloNota == "63" || modeloNota == "67";
  if (!Editando(nota)) return e;
  Poe(nota, "NOME_CATEGORIA", Variant(std::string(Utf8Prefix(nome.AsString(), 40))));
  Poe(nota, "DEVOLUCAO", devolucao);
  Poe(nota, "IMPRIME_NOTA", imprime);
  Poe(nota, "IMPORTACAO", impo);
  Poe(nota, "EXIGE_ORDEM_COMPRA_ANIMAIS", animais);
  Poe(nota, "CATEGORIA_NOTA_COMPLEMENTO", complemento);
  // Defaults for a new invoice only; applied to an existing one they would overwrite its stored
  // origin, model and species.
  if (inserindo) {
    Poe(nota, "EH_FRETE", frete);
    Poe(nota, "ORIGEM", Variant("M"));
    if (!modelo.IsNullOrEmpty()) Poe(nota, "CODIGO_MODELO_DOCUMENTO", modelo);
    if (!idModelo.IsNullOrEmpty()) Poe(nota, "ID_MODELO_DOCUMENTO_EFD", idModelo);
    if (modeloNota == "55") Poe(nota, "ESPECIE", Variant("NFe"));
  }
  // A rural producer's NF-e takes the producer's species and series.
  if (e.ProdutorRural) {
    // Placed after the "NFe" default so that the producer's species replaces it; an empty
    // parameter leaves the header's value. Unlike the defaults above, this also applies to an
    // invoice being edited.
    auto p = conn.Prepare(
        "SELECT ESPECIE_NFE_ENT_PRODUTOR_RURAL, SERIE_NFE_ENT_PRODUTOR_RURAL FROM "
        "KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
    p->SetParam("EMPRESA", ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value()));
    p->Execute();
    if (p->Next()) {
      if (!p->Value(0).IsNullOrEmpty()) Poe(nota, "ESPECIE", p->Value(0));
      if (!p->Value(1).IsNullOrEmpty()) Poe(nota, "SERIE", p->Value(1));
    }
    p->Close();
  }
  // Only a freight invoice has a destination state; the fixed-asset credit has no totals.
  if (!e.Frete) Limpa(nota, {"UF_DESTINO"});
  if (e.CreditoAtivo)
    for (const char* c :
         {"TOTAL_PRODUTOS", "DESCONTOS", "DESPESAS_ACESSORIAS", "VALOR_SERVICO", "VALOR_TOTAL"})
      Poe(nota, c, Variant(0.0));
  // The issuer kind follows the return flag: the other kind's code goes.
  if (e.Devolucao)
    Limpa(nota, {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "CGC_FORNECEDOR"});
  else
    Limpa(nota, {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "CGC_CLIENTE"});
  // Last, because the framing is read from the category and from the party codes, one of which may
  // just have been cleared.
  ClassificaParte(conn, nota);
  return e;
}

namespace {

// The next number (`rotina` draws it or only tells it) of the company's NF-e counter of the
// invoice's series and species: the model-55 one the outgoing invoices share ("NS"), or a rural
// producer's ("NSP"), so no number of a series is given twice.
Variant NumeroDoContador(db::Connection& conn, data::DataSet& nota, const char* rotina) {
  // The product is 1 only for a producer category that is not a return: 1 * (1 - 0) = 1, while a
  // return gives 1 * (1 - 1) = 0. It is read from the category again because
  // NumeroPropriaNaGravacao has no EfeitosCategoria to pass.
  const bool produtor =
      conn.SelectValue(
              "SELECT NVL(NFE_PRODUTOR_RURAL, 0) * (1 - NVL(DEVOLUCAO, 0)) FROM "
              "KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
              {ValorChave(nota.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value())})
          .AsString() == "1";
  // A function name cannot be bound, so `rotina` is joined in and must be one of the callers'
  // constants. Company, counter type, series and species select the counter, and are taken from
  // the header at the moment of the call.
  const Variant numero = conn.SelectValue(
      std::string("SELECT KAPRO_MAT.") + rotina + "(:E, :T, :S, :P) FROM DUAL",
      {ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value()), Variant(produtor ? "NSP" : "NS"),
       nota.FieldByName("SERIE").Value(), nota.FieldByName("ESPECIE").Value()});
  // The number becomes text without decimals, 1234 giving "1234".
  return Variant(FormatFloat("0", numero.AsFloat()));
}

}  // namespace

bool NumeracaoPropria(db::Connection& conn, data::DataSet& nota, const EfeitosCategoria& e,
                      bool utilizaNfe) {
  // Flags of a category that was not found say nothing, so they end here like a category that does
  // not print its note.
  if (!e.Encontrada || !e.ImprimeNota) return false;
  auto st = conn.Prepare(
      "SELECT NVL(CONTROLA_NUMERACAO_NOTA, 0), SERIE_MATERIA_PRIMA, ESPECIE_MATERIA_PRIMA, "
      "SERIE_DEVOLUCAO_SAIDA, ESPECIE_DEVOLUCAO_SAIDA, SERIE_NFE_ENT_PRODUTOR_RURAL, "
      "ESPECIE_NFE_ENT_PRODUTOR_RURAL FROM KAPRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
  st->SetParam("EMPRESA", ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value()));
  st->Execute();
  const bool achou = st->Next();
  const bool controla = achou && st->AsFloat(0) == 1;
  const bool devolucaoSaida = utilizaNfe && e.Devolucao;
  // Each series is followed by its species, so the pairs are columns 3 and 4 for a return under
  // NF-e, 5 and 6 for a rural producer, 1 and 2 otherwise. A return without NF-e also takes 1 and
  // 2.
  const int coluna = devolucaoSaida ? 3 : e.ProdutorRural ? 5 : 1;
  const Variant serie = achou ? st->Value(coluna) : Variant::Null();
  const Variant especie = achou ? st->Value(coluna + 1) : Variant::Null();
  st->Close();
  // Without NF-e just one case is left: a customer's return in a company that controls its
  // numbers. A company with no parameter row counts as not controlling them.
  if (!utilizaNfe && !(e.Devolucao && controla)) return false;
  // An existing invoice keeps its series, species and number; the answer still tells the form that
  // they are not typed.
  if (nota.State() != data::DataSetState::Insert) return true;
  // Series and species must be in the header before the number is asked for, since
  // NumeroDoContador reads them from there.
  if (!serie.IsNullOrEmpty()) Poe(nota, "SERIE", serie);
  if (!especie.IsNullOrEmpty()) Poe(nota, "ESPECIE", especie);
  Poe(nota, "ORIGEM", Variant("D"));
  // A preview: the number that NumeroPropriaNaGravacao puts in its place at storing time may
  // differ from it.
  Poe(nota, "NOTA_ENTRADA", NumeroDoContador(conn, nota, "PROXIMO_NUMERO_NFE"));
  return true;
}

void NumeroPropriaNaGravacao(db::Connection& conn, data::DataSet& nota) {
  // ORIGEM is the only link to NumeracaoPropria: a new invoice still of origin "M" keeps the
  // number typed, and an existing one is never renumbered.
  if (nota.State() != data::DataSetState::Insert || nota.FieldByName("ORIGEM").AsString() != "D")
    return;
  // Replaces the previewed number, using the series and species the header has now, even if they
  // changed since the preview.
  Poe(nota, "NOTA_ENTRADA", NumeroDoContador(conn, nota, "GERAR_NUMERO_NFE"));
}

bool ConfiguraAbaEnergia(db::Connection& conn, data::DataSet& nota) {
  const std::string modelo = nota.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString();
  const bool energia = modelo == "06" || modelo == "28" || modelo == "29" || modelo == "66";
  // Outside editing just the answer about the page is given; neither defaults nor zeros are
  // written.
  if (!Editando(nota)) return energia;
  const char* const campos[] = {"CODIGO_TIPO_LIGACAO", "CODIGO_GRUPO_TENSAO"};
  if (!energia) {
    // A null already means none: the row is not changed for it.
    for (const char* c : campos)
      if (nota.FieldByName(c).AsFloat() != 0) nota.FieldByName(c).SetAsFloat(0);
    return false;
  }
  // The column order matches `campos`, as the loop below pairs them by index.
  auto st = conn.Prepare(
      "SELECT CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO FROM KAPRO_MAT.PARAMETRO_MATERIAIS "
      "WHERE CODIGO_EMPRESA = :EMPRESA");
  st->SetParam("EMPRESA", ValorChave(nota.FieldByName("CODIGO_EMPRESA").Value()));
  st->Execute();
  // The page depends on the model alone, so a company without parameters still shows it, with no
  // defaults.
  if (!st->Next()) return true;
  // A value already chosen stays; each default applies on its own.
  for (int i = 0; i < 2; ++i) {
    data::Field& f = nota.FieldByName(campos[i]);
    const Variant padrao = st->Value(i);
    // With a default of 3, a header of 0 becomes 3 and a header of 2 stays 2; a null, zero or
    // negative default is ignored.
    if (f.AsFloat() == 0 && !padrao.IsNullOrEmpty() && padrao.AsFloat() > 0) f.SetValue(padrao);
  }
  return true;
}

void SaidaModalidadeTransporte(db::Connection& conn, data::DataSet& nota) {
  if (!Editando(nota)) return;
  // Blanks are removed first, so a code made of spaces counts as empty and the search is not
  // misled by padding.
  const std::string codigo =
      RetiraEspacos(nota.FieldByName("CODIGO_MODALIDADE_TRANSPORTE").AsString());
  if (codigo.empty()) {
    Limpa(nota, {"ID_MODALIDADE_TRANSPORTE"});
    Poe(nota, "DESCRICAO_MODALIDADE_TRANSP", Variant(std::string()));
    Poe(nota, "UTILIZA_PLACA", Variant(0));
    return;
  }
  auto st = conn.Prepare(
      "SELECT ID_MODALIDADE_TRANSPORTE, DESCRICAO_MODALIDADE_TRANSP, NVL(UTILIZA_PLACA, 0) FROM "
      "KAPRO_MAT.MODALIDADE_TRANSPORTE WHERE CODIGO_MODALIDADE_TRANSPORTE = :CODIGO");
  // The trimmed text is searched, not the field's raw value.
  st->SetParam("CODIGO", Variant(codigo));
  st->Execute();
  if (!st->Next())
    throw ERecusaNota("Modalidade de Transporte não encontrada!", TipoRecusa::Advertencia);
  Poe(nota, "ID_MODALIDADE_TRANSPORTE", st->Value(0));
  Poe(nota, "DESCRICAO_MODALIDADE_TRANSP", st->Value(1));
  Poe(nota, "UTILIZA_PLACA", st->Value(2));
}

// The column is put in upper case and the parameter is not, so WordSearch must come in upper case
// and carry its own wildcards.
const char* const kSqlPesquisaTransportadoras =
    "SELECT /*PRG#4407*/ RAZAO_SOCIAL \"Razão Social\", SEQUENCIAL_TRANSPORTADORA \"Código\" "
    "FROM KAPRO_VEN.TRANSPORTADORA WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch ORDER BY "
    "RAZAO_SOCIAL";

// WordSearch follows the same rule as in the carrier search; here the order is by code.
const char* const kSqlPesquisaModalidadesTransporte =
    "SELECT /*PRG#4407*/ CODIGO_MODALIDADE_TRANSPORTE \"Código\", DESCRICAO_MODALIDADE_TRANSP "
    "\"Descrição\" FROM KAPRO_MAT.MODALIDADE_TRANSPORTE WHERE UPPER(DESCRICAO_MODALIDADE_TRANSP) "
    "LIKE :WordSearch ORDER BY CODIGO_MODALIDADE_TRANSPORTE";

const char* const kSqlPesquisaCidadesFrete =
    "SELECT ID_CIDADE \"Código\", DESCRICAO \"Cidade\", UF FROM KAPRO_FIN.CIDADE";

const char* const kSqlPesquisaFornecedoresFrete =
    "SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_FORNECEDOR \"Código\", CGC \"CGC\", "
    "NOME_FANTASIA \"Fantasia\" FROM KAPRO_MAT.FORNECEDOR";

const char* const kSqlPesquisaNotasFrete =
    "SELECT NOTA_ENTRADA \"Nota Entrada\", SERIE \"Série\", ESPECIE \"Espécie\", "
    "DATA_ENTRADA \"Data Entrada\" FROM KAPRO_MAT.NOTA_ENTRADA WHERE CODIGO_FORNECEDOR = "
    ":FORNECEDOR AND CODIGO_EMPRESA = :EMPRESA ORDER BY DATA_EMISSAO DESC";

// One number may exist under several series or species of the same supplier, so the key is listed
// to tell the invoices apart.
const char* const kSqlPesquisaNotasDoNumero =
    "SELECT NOTA_ENTRADA \"Nota Entrada\", SERIE \"Série\", ESPECIE \"Espécie\", "
    "DATA_ENTRADA \"Data Entrada\", DATA_EMISSAO \"Data Emissão\", SEQUENCIAL_NOTA_ENTRADA "
    "\"Sequencial\" FROM KAPRO_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :NUMERO AND "
    "CODIGO_FORNECEDOR = :FORNECEDOR AND CODIGO_EMPRESA = :EMPRESA ORDER BY DATA_EMISSAO DESC";

// Series and species are not part of the search, so more than one key may come back, in no set
// order; an empty vector means there is no such invoice.
std::vector<double> NotasDoFornecedor(db::Connection& conn, const std::string& numero,
                                      const Variant& fornecedor, const Variant& empresa) {
  auto st = conn.Prepare(
      "SELECT SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = :NUMERO "
      "AND CODIGO_FORNECEDOR = :FORNECEDOR AND CODIGO_EMPRESA = :EMPRESA");
  st->SetParam("NUMERO", Variant(numero));
  st->SetParam("FORNECEDOR", ValorChave(fornecedor));
  st->SetParam("EMPRESA", ValorChave(empresa));
  st->Execute();
  std::vector<double> notas;
  while (st->Next()) notas.push_back(st->AsFloat(0));
  return notas;
}

std::string SqlModalidadesFrete() {
  static const std::pair<int, const char*> kModalidades[] = {
      {0, "Contratação do Frete por conta do Remetente (CIF)"},
      {1, "Contratação do Frete por conta do Destinatário (FOB)"},
      {2, "Contratação do Frete por conta de Terceiros"},
      {3, "Transporte Próprio por conta do Remetente"},
      {4, "Transporte Próprio por conta do Destinatário"},
      {9, "Sem Ocorrência de Transporte"}};
  // Each modality becomes one SELECT from DUAL. Code 0 gives the row 0, "0 - Contratação do Frete
  // por conta do Remetente (CIF)", "C"; code 9 gives 9, "9 - Sem Ocorrência de Transporte", "9".
  std::string sql;
  for (const auto& [codigo, texto] : kModalidades) {
    const std::string c = std::to_string(codigo);
    // An empty text marks the first SELECT, which takes no UNION ALL before it.
    sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT " + c +
           " CODIGO_MODALIDADE_FRETE, '" + c + " - " + texto + "' DESCRICAO, '" +
           (codigo == 0   ? "C"
            : codigo == 1 ? "F"
                          : c) +
           "' CODIGO FROM DUAL";
  }
  // The final ORDER BY sorts the whole union by the numeric code.
  return sql + " ORDER BY 1";
}

ConfiguracaoTransporte ConfiguraTransporte(db::Connection& conn, data::DataSet& nota, bool mudou) {
  ConfiguracaoTransporte c;
  c.Aplica = true;
  // Free is the starting point, returned unchanged for models that are not transport documents,
  // whatever the dataset's state.
  c.Livre = c.TipoFreteLivre = true;
  if (!ModeloTransporte(nota.FieldByName("CODIGO_MODELO_DOCUMENTO").AsString())) return c;
  // A fresh result has Aplica false, telling the form to leave the page as it is; the free
  // defaults set above must not be returned here.
  if (!Editando(nota)) return ConfiguracaoTransporte();
  const std::string situacao = nota.FieldByName("SITUACAO").AsString();
  // The filter drops a category with neither freight type nor modality, so a missing row means
  // that the category imposes nothing.
  auto st = conn.Prepare(
      "SELECT TIPO_FRETE, ID_MODALIDADE_TRANSPORTE FROM KAPRO_MAT.CATEGORIA_NOTA_ENTRADA WHERE "
      "SEQUENCIAL_CATEGORIA_ENTRADA = :CATEGORIA AND (TIPO_FRETE IS NOT NULL OR "
      "ID_MODALIDADE_TRANSPORTE IS NOT NULL)");
  st->SetParam("CATEGORIA", ValorChave(nota.FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA").Value()));
  st->Execute();
  if (!st->Next()) {
    // With nothing imposed only the situation "F" locks the page; the cancelled and denied ones
    // matter just in the modality case below.
    c.Livre = c.TipoFreteLivre = situacao != "F";
    return c;
  }
  const std::string tipoFrete = RetiraEspacos(st->AsString(0));
  const Variant modalidade = st->Value(1);
  st->Close();
  // From here the category imposes something, so the page starts locked and the freight type opens
  // only if the category leaves it blank.
  c.Livre = false;
  c.TipoFreteLivre = tipoFrete.empty();
  // Written only on a change of category or model; on other calls the header's current value
  // stays.
  if (!tipoFrete.empty() && mudou) nota.FieldByName("TIPO_FRETE").SetAsString(tipoFrete);
  if (!modalidade.IsNullOrEmpty()) {
    if (mudou) {
      nota.FieldByName("ID_MODALIDADE_TRANSPORTE").SetValue(modalidade);
      // The category stores the modality's id while the exit works from its code, so the id is
      // translated first. If no code is found, just the id is set.
      const Variant codigo =
          BuscaValorCampo(conn, "KAPRO_MAT.MODALIDADE_TRANSPORTE", "CODIGO_MODALIDADE_TRANSPORTE",
                          "ID_MODALIDADE_TRANSPORTE", "", modalidade);
      if (!codigo.IsNullOrEmpty()) {
        Poe(nota, "CODIGO_MODALIDADE_TRANSPORTE", codigo);
        // Runs the same exit as typing the code, which brings the description and the plate flag
        // along with the id.
        SaidaModalidadeTransporte(conn, nota);
      }
    }
    // Only the first letter counts. With "F", "C" or "R" the lock set above stays; an empty or
    // other situation opens the whole page, including a freight type the category has just filled.
    if (situacao.empty() || std::string_view("CFR").find(situacao[0]) == std::string_view::npos)
      c.Livre = c.TipoFreteLivre = true;
  } else {
    // The row had no modality, so it came for its freight type: the page stays locked and only the
    // modality can be typed.
    c.ModalidadeLivre = true;
  }
  return c;
}

}  // namespace kapro::entrada
