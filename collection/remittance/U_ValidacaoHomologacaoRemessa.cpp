/*
 * Checks the setup a remittance is written with against the one approved for each account and kind
 * of charge. The setup's columns are joined with "|" into one key, in the order of a single table
 * that also gives the captions for messages and the columns to query. MudancasRemessa picks the
 * instructions worth checking and ValidaHomologacaoRemessa builds a key for each. Where the pair
 * is still under homologation the key is enciphered and queued, and GravaChavesHomologacao stores
 * it later. Where it is already homologated the stored key is deciphered and compared field by
 * field, and each difference becomes a divergence row tied to a title of the remittance.
 */
#include "collection/remittance/U_ValidacaoHomologacaoRemessa.h"

#include "collection/remittance/sql_remessa.h"
#include "core/cifra.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/kapro_util.h"
#include "framework/app/session_setup.h"

namespace kapro {

namespace {

// One position of the key: the column that supplies its value, and the caption that names it in
// messages and divergence rows.
struct ItemChave {
  bool DoBanco;  // from Q_Banco, else from qryRemessaCNAB400
  const char* Coluna;
  const char* Legenda;
};

// The order here is the format of the keys already stored. Moving an entry makes a homologated
// account show differences under the wrong captions, and adding or removing one changes the item
// count, so the comparison stops before looking at single fields. The last entry is special: it is
// the one that may be absent from a key, so a new entry placed after it would take over that role.
constexpr ItemChave kItens[] = {
    {false, "CODIGO_CEDENTE", "Código Cedente"},
    {false, "DIGITO_CEDENTE", "Dígito Cedente"},
    {false, "TIPO_INSCRICAO_EMPRESA", "Tipo Inscrição Empresa"},
    {false, "TIPO_INSCRICAO_AGENCIA", "Tipo Inscrição Agência"},
    {false, "INSCRICAO_EMPRESA", "TI.E. Empresa"},
    {false, "INSCRICAO_EMPRESA_SACADOR", "I.E. Sacador"},
    {false, "INSCRICAO_AGENCIA", "Inscrição Agência"},
    {false, "NOME_EMPRESA", "Razão Social Empresa"},
    {false, "NOME_EMPRESA_MAE", "Nome Empresa Mãe"},
    {false, "NOME_BANCO", "Nome Banco"},
    {false, "TIPO_INSCRICAO_SACADOR", "Tipo Inscrição Sacador"},
    {false, "TIPO_INSCRICAO_SACADOR2", "Tipo Inscrição Sacador2"},
    {false, "LOGRADOURO_SACADOR", "Logradouro Sacador"},
    {false, "BAIRRO_SACADOR", "Bairro Sacador"},
    {false, "CEP_SACADOR", "Cep Sacador"},
    {false, "CIDADE_SACADOR", "Cidade Sacador"},
    {false, "ESTADO_SACADOR", "UF Sacador"},
    {false, "PREFIXO_AGENCIA", "Prefixo Agencia"},
    {false, "DIGITO_AGENCIA", "Dígito Agência"},
    {false, "CONTA_CORRENTE", "Conta Corrente"},
    {false, "DIGITO_CONTA_CORRENTE", "Dígito Conta Corrente"},
    {false, "IDENTIFICACAO_EMPRESA_COBRANCA", "Identificação Empresa"},
    {false, "CODIGO_EMPRESA_BANCO", "Código Empresa Banco"},
    {false, "ACEITE_COBRANCA", "Aceite"},
    {false, "IMPRIME_SACADOR_AVALISTA", "Imprime Sacador/Avalista"},
    {false, "SACADOR_AVALISTA", "Sacador/Avalista"},
    {false, "TIPO_PESSOA_AVALISTA", "Tipo Pessoa Sacador/Avalista"},
    {false, "TIPO_INSCRICAO_SAC_AVALISTA", "Tipo Inscrição Sacador/Avalista"},
    {false, "CPF_CNPJ_AVALISTA", "CPF/CNPJ Sacador/Avalista"},
    {false, "CODIGO_CARTEIRA", "Carteira"},
    {false, "CARTEIRA_IMPRESSAO", "Carteira Impressão"},
    {false, "CARTEIRA_REMESSA", "Carteira Remessa"},
    {false, "TIPO_CARTEIRA", "Tipo Carteira"},
    {false, "INSTRUCAO_1", "Instrução 1"},
    {false, "INSTRUCAO_2", "Instrução 2"},
    {false, "VARIACAO_CARTEIRA", "Variação"},
    {false, "ESPECIE_BOLETO", "Espécie Boleto"},
    {false, "TIPO_COBRANCA", "Tipo Cobrança"},
    {false, "IMPRIME_BOLETO", "Imprime Boleto"},
    {false, "DIAS_PROTESTO", "Dias Protesto"},
    {false, "IMPRESSAO_VENCIMENTO_FAT", "Impressão Vencimento"},
    {false, "CALCULO_MORA", "Cálculo Mora"},
    {false, "CALCULO_MULTA", "Cálculo Multa"},
    {false, "USO_BANCO_COBRANCA", "Uso Banco"},
    {false, "CODIGO_AGENCIA_PBX", "Código Agência PBX"},
    {false, "DIGITO_AGENCIAA_PBX", "Dígito Agência PBX"},
    {false, "CONTA_CORRENTEA_PBX", "Número Conta PBX"},
    {false, "DIGITO_CONTA_CORRENTEA_PBX", "Dígito Conta PBX"},
    {false, "PREFIXO_BOLETO", "Prefixo Boleto"},
    {false, "DESC_BANCO", "Nome Banco Desc"},
    {false, "COBRANCA_REGISTRADA", "Cobrança Registrada"},
    {false, "TIPO_CNPJ_REMESSA", "Tipo CNPJ Remessa"},
    {false, "DIAS_DEVOLUCAO", "Dias Devolução"},
    {false, "CODIGO_BANCO_REMESSA", "Banco Remessa"},
    {false, "NOME_BANCO_REMESSA", "Nome Banco Remessa"},
    {false, "DENSIDADE_GRAVACAO", "Densidade Gravação"},
    {false, "VERSAO_LEIAUTE_ARQUIVO", "Versão Leiaute Arquivo"},
    {false, "VERSAO_LEIAUTE_LOTE", "Versão Leiaute Lote"},
    {false, "NOME_BENEFICIARIO", "Nome Beneficiário"},
    {false, "LAYOUT_REMESSA", "Leiaute Remessa"},
    {false, "DIAS_RECEB_APOS_VENCIMENTO", "Dias Para Recebimento Após Vencimento"},
    {true, "LAYOUT_ARQUIVO_REMESSA", "Leiaute Remessa Arquivo"},
    {true, "REMESSA_COBRANCA_ELETRONICA", "Comando Remessa"},
    {true, "PREFIXO_REMESSA", "Prefixo Remessa"},
    {true, "IGNORAR_PREFIXO_REMESSA", "Ignorar Padrões do Sistema Prefixo Remessa"},
    {true, "EXTENSAO_REMESSA", "Extensão Remessa"},
    {true, "IGNORAR_EXTENSAO_REMESSA", "Ignorar Padrões do Sistema Extensão Remessa"},
    {false, "NUMERACAO_REMESSA_ANUAL", "Reinicia Numeração Remessa Anualmente"},
    {true, "SEQ_CONTA_CREDITO", "Conta Crédito"},
    {true, "COBRANCA_CAUCIONADA", "Cobrança Caucionada"},
    {true, "RETORNO_DATA_BAIXA_TITULO", "Baixar o Título Com"},
    {true, "DIAS_CREDITO_CAUCIONADA", "Dias Crédito Caucionada"},
    {true, "RETORNO_COBRANCA_ELETRONICA", "Comando Retorno"},
    {true, "VALIDA_PREFIXO_EXT_RETORNO", "Validar Prefixo e Extensão do Arquivo"},
    {true, "PREFIXO_RETORNO", "Prefixo Retorno"},
    {true, "EXTENSAO_RETORNO", "Extensão Retorno"},
    {true, "VALOR_LIQUIDAR_RETORNO", "Valor a Liquidar"},
};
// Number of entries that go into every key, filled or not. The table has 77, so 76 are fixed and
// index 76 is the optional one.
constexpr size_t kItensFixos = std::size(kItens) - 1;

// The row carries account, kind and title but no remittance key. The remittance is found again
// through its titles, which is why Sequencial_titulo_receber must be set in atual before this is
// called.
void InsereDivergenciaHomologacao(db::Connection& conn, const THomologacaoBoleto& atual,
                                  const std::string& Campo, const std::string& ValorAntigo,
                                  const std::string& ValorNovo) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO (SEQUENCIAL_CONTA_CORRENTE, "
      "ID_ESPECIE_COBRANCA, SEQUENCIAL_TITULO_RECEBER, CAMPO_ALTERADO, VALOR_ANTIGO, VALOR_NOVO) "
      "VALUES (:CONTA, :ESPECIE, :TITULO, :CAMPO, :ANTIGO, :NOVO)",
      {Variant(atual.Sequencial_conta_corrente), Variant(atual.Id_especie_cobranca),
       Variant(atual.Sequencial_titulo_receber), Variant(Campo), Variant(ValorAntigo),
       Variant(ValorNovo)});
}

// Stores an already enciphered key on the homologation row and logs the event as type 'R' in the
// history. Both statements take the same database time, so the two records agree.
void GravaChaveHomologacao(db::Connection& conn, const THomologacaoBoleto& atual,
                           const std::string& chave) {
  const TDateTime agora = conn.SysDate();
  int versao = 1;
  try {
    // Text that does not start with a number, or is out of int range, makes stoi throw and the
    // version falls back to 1.
    versao = std::stoi(atual.Versao_chave_remessa);
  } catch (const std::exception&) {
    versao = 1;
  }
  // NVL turns a missing HOMOLOGADO into '0' and keeps an existing value, so storing a key never
  // changes a status already given.
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.HOMOLOGACAO_BOLETO SET CHAVE_REMESSA_RETORNO = :CHAVE, "
      "HOMOLOGADO = NVL(HOMOLOGADO, '0'), DATA_CHAVE_REMESSA_RET = :DATA, "
      "USUARIO_CHAVE_REMESSA_RET = USER, VERSAO_CHAVE_REMESSA_RET = :VERSAO "
      "WHERE ID_HOMOLOGACAO_BOLETO = :ID",
      {Variant(chave), Variant(agora), Variant(versao), Variant(atual.Id_homologacao_boleto)});
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_HOMOLOGACAO (ID_HISTORICO_HOMOLOGACAO, "
      "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, TIPO, SEQUENCIAL_TITULO_RECEBER, "
      "SEQUENCIAL_REMESSA, USUARIO, DATA) VALUES (KAPRO_FIN.SQ_HISTORICO_HOMOLOGACAO.NEXTVAL, "
      ":CONTA, :ESPECIE, 'R', :TITULO, :REMESSA, USER, :DATA)",
      {Variant(atual.Sequencial_conta_corrente), Variant(atual.Id_especie_cobranca),
       Variant(atual.Sequencial_titulo_receber), Variant(atual.Sequencial_remessa),
       Variant(agora)});
}

// The key enciphered; an item with a character the cipher cannot hold (above U+00FF) is refused
// naming its field.
std::string CifraChave(const std::string& chave) {
  // An empty key stays empty instead of becoming cipher text; ValidaHomologacaoRemessa in turn
  // skips deciphering when the stored key is empty.
  if (chave.empty()) return chave;
  const std::vector<std::string> itens = SeparaTexto(chave, "|");
  const std::vector<std::string>& legendas = LegendasChaveHomologacao();
  // Captions and key items share the table's order, so index i of one names index i of the other.
  // The second bound keeps the caption lookup in range if the key splits into more items than
  // there are captions.
  for (size_t i = 0; i < itens.size() && i < legendas.size(); ++i) {
    // The text is decoded to code points first because a byte-wise test on UTF-8 could not tell:
    // "ç" is two bytes but one code point, U+00E7, and passes, while "€" is U+20AC and is refused.
    for (char32_t c : Utf8ToU32(itens[i])) {
      if (c > 0xFF) {
        throw Exception("Chave de homologação: o campo " + legendas[i] + " (\"" + itens[i] +
                        "\") contém o caractere \"" + U32ToUtf8(std::u32string_view(&c, 1)) +
                        "\", que a chave não comporta. Por favor verifique o cadastro.");
      }
    }
  }
  return CifraTexto("E", chave, "", ChaveCifra());
}

std::vector<std::string> Itens(const std::string& texto) {
  std::vector<std::string> itens = SeparaTexto(texto, "|");
  if (itens.empty()) itens.emplace_back();  // an empty key still counts one empty item
  return itens;
}

// Records the differences between the stored key and the current one. It does not fail on them:
// the rows it inserts are the result, and ExisteDivergenciaHomologacao tells whether there are
// any.
void ComparaCamposHomologacao(TInterfaceRemessa& form, const THomologacaoBoleto& atual,
                              const std::vector<std::string>& antigos,
                              const std::vector<std::string>& novos) {
  db::Connection& conn = form.Q_Banco.CheckedConnection();
  // With different counts the positions can no longer be paired reliably, so one row about the
  // quantity replaces the field comparison. The quantities are written less one, that is, as the
  // number of separators: a 76-item key is shown as 75 and an empty key as 0.
  if (antigos.size() != novos.size()) {
    InsereDivergenciaHomologacao(conn, atual,
                                 "ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE",
                                 std::to_string(static_cast<int>(antigos.size()) - 1),
                                 std::to_string(static_cast<int>(novos.size()) - 1));
    form.ExibeMensagem(
        "Houve Alteração na quantidade de registro que compõem a chave de homologação!",
        TtipoMensagem::erro);
    return;
  }
  const std::vector<std::string>& legendas = LegendasChaveHomologacao();
  for (size_t i = 0; i < antigos.size() && i < legendas.size(); ++i) {
    if (antigos[i] != novos[i]) {
      InsereDivergenciaHomologacao(conn, atual, legendas[i], antigos[i], novos[i]);
    }
  }
}

// The columns of the writer query the check reads.
const std::vector<std::string>& ColunasHomologacao() {
  static const std::vector<std::string> kColunas = [] {
    // These four identify the account, kind, title and remittance. ValidaHomologacaoRemessa reads
    // them by name from the query, but they are not part of the key.
    std::vector<std::string> c = {"SEQUENCIAL_CONTA_CORRENTE", "ID_ESPECIE_COBRANCA",
                                  "SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_REMESSA"};
    // Entries marked DoBanco are left out because MontaChaveHomologacao reads them from the bank
    // dataset instead.
    for (size_t i = 0; i < kItensFixos; ++i)
      if (!kItens[i].DoBanco) c.emplace_back(kItens[i].Coluna);
    return c;
  }();
  return kColunas;
}

}  // namespace

// The titles a remittance's check covers: its rows are these titles' rows, so the checks of
// other remittances and the boleto issuing of other titles keep theirs.
#define KAPRO_TITULOS_DA_REMESSA                                           \
  "SEQUENCIAL_TITULO_RECEBER IN (SELECT I.SEQUENCIAL_TITULO_RECEBER FROM " \
  "KAPRO_FIN.INSTRUCAO_TITULO I WHERE I.SEQUENCIAL_REMESSA = :SEQUENCIAL_REMESSA)"

// Takes the remittance key as the bind SEQUENCIAL_REMESSA, which comes from the shared title
// filter.
const char* const kSqlDivergenciaHomologacaoBoleto =
    "SELECT * FROM KAPRO_FIN.V_DIVERGENCIA_HOMOLOGACAO_BOLETO WHERE " KAPRO_TITULOS_DA_REMESSA
    " ORDER BY CAMPO_ALTERADO";

// Built once, on the first call, with one caption per table entry including the optional last one,
// so it also covers the longest key.
const std::vector<std::string>& LegendasChaveHomologacao() {
  static const std::vector<std::string> kLegendas = [] {
    std::vector<std::string> l;
    for (const ItemChave& item : kItens) l.emplace_back(item.Legenda);
    return l;
  }();
  return kLegendas;
}

bool ExisteDivergenciaHomologacao(db::Connection& conn, double sequencialRemessa) {
  return conn.SelectValue(
                 "SELECT COUNT(*) FROM KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO "
                 "WHERE " KAPRO_TITULOS_DA_REMESSA,
                 {Variant(sequencialRemessa)})
             .AsInteger() > 0;
}

// Removes the rows of all titles in the remittance, so a new check does not add to the results of
// an earlier one.
void LimpaDivergenciasHomologacao(db::Connection& conn, double sequencialRemessa) {
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO WHERE " KAPRO_TITULOS_DA_REMESSA,
      {Variant(sequencialRemessa)});
}

// Returns the homologation of one kind and account pair. Without a row the result keeps its
// default values, which the caller recognises by Id_homologacao_boleto being 0. Title and
// remittance are not filled here; the caller sets them.
THomologacaoBoleto CarregaHomologacao(db::Connection& conn, double IdEspecieCobranca,
                                      double SequencialContaCorrente) {
  THomologacaoBoleto h;
  auto st = conn.Prepare(
      "SELECT ID_HOMOLOGACAO_BOLETO, HOMOLOGADO, CHAVE_REMESSA_RETORNO, DATA_CHAVE_REMESSA_RET, "
      "USUARIO_CHAVE_REMESSA_RET, VERSAO_CHAVE_REMESSA_RET FROM KAPRO_FIN.HOMOLOGACAO_BOLETO "
      "WHERE ID_ESPECIE_COBRANCA = :ESPECIE AND SEQUENCIAL_CONTA_CORRENTE = :CONTA");
  st->SetParam("ESPECIE", Variant(IdEspecieCobranca));
  st->SetParam("CONTA", Variant(SequencialContaCorrente));
  st->Execute();
  if (st->Next()) {
    // The indexes follow the column order of the SELECT above, so both must change together.
    h.Id_homologacao_boleto = st->AsFloat(0);
    h.Homologado = st->Value(1);
    h.Chave_remessa = st->AsString(2);
    h.Data_chave_remessa = st->AsString(3);
    h.Usuario_chave_remessa = st->AsString(4);
    h.Versao_chave_remessa = st->AsString(5);
    h.Id_especie_cobranca = IdEspecieCobranca;
    h.Sequencial_conta_corrente = SequencialContaCorrente;
  }
  st->Close();
  return h;
}

// Both datasets must be open on the row to describe. An empty fixed field still takes its place
// between separators, so "A", "" and "B" give "A||B" and later items keep their positions.
std::string MontaChaveHomologacao(const data::DataSet& remessa, const data::DataSet& banco) {
  std::string chave;
  for (size_t i = 0; i < kItensFixos; ++i) {
    const data::DataSet& origem = kItens[i].DoBanco ? banco : remessa;
    if (i > 0) chave.push_back('|');
    chave.append(origem.FieldByName(kItens[i].Coluna).AsString());
  }
  const std::string liquidar = banco.FieldByName(kItens[kItensFixos].Coluna).AsString();
  // The last item is added together with its separator only when it has a value. An empty one
  // leaves a key of 76 items with 75 separators, and a filled one gives 77 with 76.
  if (!liquidar.empty()) chave.append(1, '|').append(liquidar);
  return chave;
}

// Feeds the remittance's rows, in the order the query returns them, to MudancasHomologacao and
// returns the instruction keys it picked. ValidaHomologacaoRemessa then checks these instead of
// every instruction.
std::vector<double> MudancasRemessa(db::Connection& conn, double sequencialRemessa, int banco) {
  auto st = conn.Prepare(SqlParesRemessa());
  st->SetParam("SEQUENCIAL_REMESSA", Variant(sequencialRemessa));
  st->SetParam("CODIGO_BANCO", Variant(banco));
  st->Execute();
  MudancasHomologacao mudancas;
  while (st->Next()) mudancas.Linha(st->AsFloat(0), st->AsFloat(1), st->AsFloat(2));
  st->Close();
  return mudancas.Instrucoes();
}

// Kept apart from the check, which only collects the keys, so the caller decides when they are
// written.
void GravaChavesHomologacao(db::Connection& conn,
                            const std::vector<ChaveHomologacaoPendente>& pendentes) {
  for (const ChaveHomologacaoPendente& p : pendentes) GravaChaveHomologacao(conn, p.Atual, p.Chave);
}

// A true result means the check ran to its end, not that the keys matched; differences are found
// with ExisteDivergenciaHomologacao. False follows an error message shown for a key that could not
// be built, enciphered or compared, and pendentes may then already hold entries from earlier
// instructions.
bool ValidaHomologacaoRemessa(TInterfaceRemessa& form, double sequencialRemessa, int banco,
                              const std::vector<double>& mudancas,
                              std::vector<ChaveHomologacaoPendente>& pendentes) {
  // With nothing to check it returns before touching the database, so divergence rows already
  // there stay as they are.
  if (mudancas.empty()) return true;
  db::Connection& conn = form.Q_Banco.CheckedConnection();
  LimpaDivergenciasHomologacao(conn, sequencialRemessa);
  data::Query q(&conn);
  q.SQL.SetText(SqlInstrucaoRemessa(ColunasHomologacao()));
  q.UniDirectional = true;
  THomologacaoBoleto atual;
  for (const double instrucao : mudancas) {
    // The same query object serves each instruction, so it is closed before its parameters change
    // and opened again.
    q.Close();
    q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(sequencialRemessa));
    q.ParamByName("CODIGO_BANCO").SetValue(Variant(banco));
    q.ParamByName("SEQUENCIAL_INSTRUCAO_RECEBER").SetValue(Variant(instrucao));
    q.Open();
    // Replaces the whole of atual, so nothing of the previous instruction carries over. Title and
    // remittance therefore have to be set after this call.
    atual = CarregaHomologacao(conn, q.FieldByName("ID_ESPECIE_COBRANCA").AsFloat(),
                               q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat());
    if (atual.Id_homologacao_boleto == 0) continue;  // this pair is not under homologation
    atual.Sequencial_titulo_receber = q.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
    atual.Sequencial_remessa = q.FieldByName("SEQUENCIAL_REMESSA").AsFloat();
    // A missing or zero version counts as version 1, the only one for which a key is composed
    // below. For another version chave stays empty.
    if (atual.Versao_chave_remessa.empty() || atual.Versao_chave_remessa == "0") {
      atual.Versao_chave_remessa.assign(1, '1');
    }
    std::string chave;
    const std::string homologado =
        atual.Homologado.IsNullOrEmpty() ? "" : atual.Homologado.AsString();
    // An empty status or "0" means still under homologation; any other value counts as homologated
    // and leads to the comparison.
    const bool emHomologacao = homologado.empty() || homologado == "0";
    try {
      if (atual.Versao_chave_remessa == "1") chave = MontaChaveHomologacao(q, form.Q_Banco);
      // The key is enciphered inside the try, so a character the cipher cannot hold is reported to
      // the user and ends the check with false.
      if (emHomologacao) pendentes.push_back({atual, CifraChave(chave)});
    } catch (const std::exception& e) {
      form.ExibeMensagem(e.what(), TtipoMensagem::erro);
      return false;
    }
    // Under homologation there is no approved key to compare with: the user is warned and the loop
    // goes on to the next instruction.
    if (emHomologacao) {
      form.ExibeMensagem("ATENÇÃO! Conta Corrente em Homologação!", TtipoMensagem::alerta);
      continue;
    }
    const std::string guardada = atual.Chave_remessa.empty()
                                     ? std::string()
                                     : CifraTexto("D", atual.Chave_remessa, "", ChaveCifra());
    if (atual.Versao_chave_remessa != "1") continue;
    try {
      // Itens turns an empty stored key into one empty item, so a homologated pair without a key
      // is reported as a change in quantity from 0.
      ComparaCamposHomologacao(form, atual, Itens(guardada), Itens(chave));
    } catch (const std::exception& e) {
      form.ExibeMensagem(e.what(), TtipoMensagem::erro);
      return false;
    }
  }
  return true;
}

}  // namespace kapro
