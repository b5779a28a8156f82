/*
 * Turns the boleto set-up of a title's account into one text of values joined by "|", then either
 * stores it enciphered as the pair's key or compares it with the stored one.
 * ValidaHomologacaoBoleto drives the work: it clears the title's earlier rows, loads the pair's
 * row and branches on its flag and version. The table kItens ties the parts together, since both
 * the key and the labels are made from it in the same order. That shared order lets a difference
 * at position i of the split keys be reported under label i.
 */
#include "boleto/issuing/homologacao_boleto.h"

#include "core/cifra.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/session_setup.h"
#include "framework/db/helpers.h"

namespace kapro {

namespace {

// Item sources: a column of the title query, or one of the pieces.
enum class Peca { Coluna, Observacao, Posto, DadosAgencia, Comprovante, DescontoAbatimento };

// For Peca::Coluna the value comes from the column named in coluna; for the other sources coluna
// is null and the value comes from PecasChaveBoleto, so coluna must not be read there.
struct Item {
  Peca peca;
  const char* coluna;
  const char* legenda;
};

// The order of this table is the layout of the stored keys. Swapping two items makes keys already
// stored compare one value with another's, and adding or removing one changes the count, which
// ends the comparison of such keys before any single item is looked at.
constexpr Item kItens[] = {
    {Peca::Coluna, "NUMERO_DOCUMENTO_BOLETO", "Número Documento"},
    {Peca::Coluna, "IMPRESSAO_VENCIMENTO_FAT", "Impressão Vencimento"},
    {Peca::Coluna, "COMPLEMENTO_CEDENTE", "Complemento Cedente"},
    {Peca::Coluna, "VALOR_MINIMO_BOLETO", "Valor Mínimo Boleto"},
    {Peca::Coluna, "NAO_EMITE_BOLETO_FATURAMENTO", "Não Imprimir/Enviar Boleto no Faturamento"},
    {Peca::Coluna, "TAXA_ADICIONAL", "Taxa Adicional"},
    {Peca::Coluna, "PERCENTUAL_MORA_DIARIA", "Mora Diária"},
    {Peca::Coluna, "LOCAL_PAGAMENTO", "Local Pagamento"},
    {Peca::Coluna, "CARTEIRA", "Carteira"},
    {Peca::Coluna, "CARTEIRA_IMPRESSAO", "Carteira Boleto"},
    {Peca::Coluna, "ESPECIE_BOLETO", "Espécie Boleto"},
    {Peca::Coluna, "NOME_CEDENTE", "Nome Cedente"},
    {Peca::Coluna, "IMPRIME_ENDERECO_CEDENTE", "Imprime Endereço Cedente"},
    {Peca::Coluna, "ENDERECO_CEDENTE", "Endereço Cedente"},
    {Peca::Coluna, "IMPRIME_SACADOR_AVALISTA", "Imprime Sacador Avalista"},
    {Peca::Coluna, "USO_BANCO_COBRANCA", "Uso Banco"},
    {Peca::Coluna, "IMPRIME_DIGITO_VERIFICADOR", "Imprime Dígito Verificador"},
    {Peca::Coluna, "NOSSO_NUMERO_REGRA_PADRAO", "Seguir Regra Padrão para o Nosso Número"},
    {Peca::Coluna, "ACEITE_COBRANCA", "Aceite"},
    {Peca::Coluna, "CODIGO_CEDENTE_FORMATADO", "Código Cedente Formatado"},
    {Peca::Coluna, "CODIGO_CEDENTE", "Código Cedente"},
    {Peca::Coluna, "DIGITO_CEDENTE", "Dígito Cedente"},
    {Peca::Coluna, "CODIGO_EMPRESA_BANCO", "Código Empresa Banco"},
    {Peca::Coluna, "IDENTIFICACAO_EMPRESA_COBRANCA", "Identificação Empresa"},
    {Peca::Coluna, "SEQ_CONTA_CORRENTE_DEFAULT", "Sequencial Conta Corrente Default"},
    {Peca::Coluna, "CONTA_CORRENTE_DEFAULT", "Conta Corrente Default"},
    {Peca::Coluna, "DIGITO_CONTA_CORRENTE_DEFAULT", "Dígito Conta Corrente Default"},
    {Peca::Coluna, "TIPO_CONTA", "Tipo Conta"},
    {Peca::Coluna, "MULTA", "Multa"},
    {Peca::Coluna, "TIPO_IDENTIFICADOR_BOLETO", "Tipo Identificador Boleto"},
    {Peca::Coluna, "COBRANCA_REGISTRADA", "Cobrança Registrada"},
    {Peca::Coluna, "TIPO_COBRANCA_CARTEIRA", "Tipo Cobrança"},
    {Peca::Coluna, "CIP", "CIP"},
    {Peca::Coluna, "BOLETO_RESPONSABILIDADE", "Responsabilidade Boleto"},
    {Peca::Coluna, "DIAS_PROTESTO", "Dias Protesto"},
    {Peca::Coluna, "CODIGO_CONVENIO_PAGAMENTO", "Convênio Pagamento"},
    {Peca::Coluna, "LINHA_DIGITAVEL_RECIB_PAGADOR", "Imprime Linha Digitável no Recibo do Pagador"},
    {Peca::Coluna, "OPERACAO_DAYCOVAL", "Operação DAYCOVAL"},
    {Peca::Coluna, "CODIGO_CEDENTE_DAYCOVAL", "Código Cedente DAYCOVAL"},
    {Peca::Coluna, "DIGITO_CEDENTE_DAYCOVAL", "Dígito Cedente DAYCOVAL"},
    {Peca::Coluna, "NOME_BENEFICIARIO", "Nome Beneficiário"},
    {Peca::Comprovante, nullptr, "Imprime Comprovante Entrega"},
    {Peca::Observacao, nullptr, "Observação"},
    {Peca::Posto, nullptr, "Posto Agência"},
    {Peca::Coluna, "SEQ_CONTA_CORRESPONDENTE", "Conta Correspondente"},
    {Peca::Coluna, "BANCO_CORRESPONDENTE", "Banco Correspondente"},
    {Peca::DadosAgencia, nullptr, "Agencia Default"},
    {Peca::DadosAgencia, nullptr, "Dígito Agência Default"},
    {Peca::DadosAgencia, nullptr, "Agência Correspondente"},
    {Peca::DadosAgencia, nullptr, "Dígito Agência Correspondente"},
    {Peca::DadosAgencia, nullptr, "Conta Correspondente"},
    {Peca::DadosAgencia, nullptr, "Dígito Conta Correspondente"},
    {Peca::DescontoAbatimento, nullptr, "Desconto Abatimento Boleto"},
    {Peca::Coluna, "NOSSO_NUMERO_INI", "Início Faixa"},
    {Peca::Coluna, "NOSSO_NUMERO_FIM", "Fim Faixa"},
    {Peca::Coluna, "PREFIXO_BOLETO", "Prefixo/Código Convenio"},
    {Peca::Coluna, "QUANTIDADE_RESTA_MSG", "Quantidade para Aviso"},
    {Peca::Coluna, "FLAG_MENSAGEM", "Exibir Aviso de Término da Faixa"},
};

// Id stays 0 when the pair has no row. Titulo is not part of the row: the check fills it in
// afterwards, before any divergence or history row is written.
struct Homologacao {
  double Id = 0;
  std::string Homologado, Chave, Versao;
  double Conta = 0, Especie = 0, Titulo = 0;
};

// Gives the row of one account and species, taking the first if the query yields several. The
// parameters are bound by name because the SQL mentions the species before the account, the
// reverse of the argument order.
Homologacao LeHomologacao(db::Connection& conn, double conta, double especie) {
  Homologacao h;
  auto s = conn.Prepare(
      "SELECT ID_HOMOLOGACAO_BOLETO, HOMOLOGADO, CHAVE_BOLETO, VERSAO_CHAVE_BOLETO "
      "FROM KAPRO_FIN.HOMOLOGACAO_BOLETO WHERE ID_ESPECIE_COBRANCA = :ESPECIE "
      "AND SEQUENCIAL_CONTA_CORRENTE = :CONTA");
  s->SetParam(s->FindParam("ESPECIE"), Variant(especie));
  s->SetParam(s->FindParam("CONTA"), Variant(conta));
  s->Execute();
  if (s->Next()) {
    h.Id = s->AsFloat(0);
    h.Homologado = s->AsString(1);
    h.Chave = s->AsString(2);
    h.Versao = s->AsString(3);
    h.Conta = conta;
    h.Especie = especie;
  }
  s->Close();
  return h;
}

// The values are listed in the order of the names in the SQL; a change to one list needs the same
// change in the other.
void InsereDivergencia(db::Connection& conn, const Homologacao& h, const std::string& campo,
                       const std::string& antigo, const std::string& novo) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO (SEQUENCIAL_CONTA_CORRENTE, "
      "ID_ESPECIE_COBRANCA, SEQUENCIAL_TITULO_RECEBER, CAMPO_ALTERADO, VALOR_ANTIGO, VALOR_NOVO) "
      "VALUES (:CONTA, :ESPECIE, :TITULO, :CAMPO, :ANTIGO, :NOVO)",
      {Variant(h.Conta), Variant(h.Especie), Variant(h.Titulo), Variant(campo), Variant(antigo),
       Variant(novo)});
}

// Overwrites the pair's key and adds a history row of type 'B' for the title. A null HOMOLOGADO
// becomes '0' here, while a value already there is kept.
void GravaChave(db::Connection& conn, const Homologacao& h, const std::string& chave) {
  // Read once so that the key's row and its history row carry the same moment.
  const TDateTime agora = DataServidor(conn);
  int64_t versao = 1;
  // Text that is no whole number counts as version 1; the assignment is repeated because the
  // failed conversion may have changed the variable.
  if (!TryStrToInt(h.Versao, versao)) versao = 1;
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.HOMOLOGACAO_BOLETO SET CHAVE_BOLETO = :CHAVE, "
      "HOMOLOGADO = NVL(HOMOLOGADO, '0'), DATA_CHAVE_BOLETO = :DATA, "
      "USUARIO_CHAVE_BOLETO = USER, VERSAO_CHAVE_BOLETO = :VERSAO "
      "WHERE ID_HOMOLOGACAO_BOLETO = :ID",
      {Variant(chave), Variant(agora), Variant(versao), Variant(h.Id)});
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.HISTORICO_HOMOLOGACAO (ID_HISTORICO_HOMOLOGACAO, "
      "SEQUENCIAL_CONTA_CORRENTE, ID_ESPECIE_COBRANCA, TIPO, SEQUENCIAL_TITULO_RECEBER, USUARIO, "
      "DATA) VALUES (KAPRO_FIN.SQ_HISTORICO_HOMOLOGACAO.NEXTVAL, :CONTA, :ESPECIE, 'B', "
      ":TITULO, USER, :DATA)",
      {Variant(h.Conta), Variant(h.Especie), Variant(h.Titulo), Variant(agora)});
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid for
// callers. The agency items have a label each, although they share one value in the key.
const std::vector<std::string>& LegendasChaveBoleto() {
  static const std::vector<std::string> kLegendas = [] {
    std::vector<std::string> l;
    for (const Item& i : kItens) l.emplace_back(i.legenda);
    return l;
  }();
  return kLegendas;
}

std::string MontaChaveHomologacaoBoleto(const data::DataSet& titulo, const PecasChaveBoleto& p) {
  std::string chave;
  // A flag is needed because chave.empty() can't tell the first item from later ones: with a first
  // value "" and a second "A" the key must be "|A", and testing for emptiness would give "A" and
  // shift every later position.
  bool primeiro = true;
  for (const Item& i : kItens) {
    std::string valor;
    switch (i.peca) {
      case Peca::Coluna:
        valor = titulo.FieldByName(i.coluna).AsString();
        break;
      case Peca::Observacao:
        valor = p.ObservacaoBoleto;
        break;
      case Peca::Posto:
        valor = p.PostoAgencia;
        break;
      case Peca::Comprovante:
        valor = p.ImprimeComprovanteEntrega;
        break;
      case Peca::DescontoAbatimento:
        valor = p.DescontoAbatimentoBoleto;
        break;
      // The continue goes to the next item of the loop, past the code that adds the separator, so
      // the agency items after the first leave no empty place in the key.
      case Peca::DadosAgencia:
        // The six agency items are one value of six parts.
        if (std::string_view(i.legenda) != "Agencia Default") continue;
        // This value must bring its own inner "|" signs, five for six parts, or the values after
        // it would fall under the wrong labels once the key is split.
        valor = p.DadosAgenciaBoleto;
        break;
    }
    if (!primeiro) chave.push_back('|');
    chave += valor;
    primeiro = false;
  }
  return chave;
}

// Opens no transaction of its own, so whether the delete and the later inserts stand or fall
// together depends on the caller.
void ValidaHomologacaoBoleto(db::Connection& conn, const data::DataSet& titulo,
                             const PecasChaveBoleto& pecas,
                             const std::function<void(const std::string&)>& aviso) {
  const double seqTitulo = titulo.FieldByName("SEQUENCIAL_TITULO_RECEBER").AsFloat();
  // Comes before every early return, so a title that no longer has a pair to check, or whose pair
  // went back into homologation, does not keep rows of an earlier check.
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {Variant(seqTitulo)});
  // The correspondent account takes precedence; the default account counts only when that column
  // is null.
  const data::Field& correspondente = titulo.FieldByName("SEQ_CONTA_CORRESPONDENTE");
  const double conta = correspondente.IsNull()
                           ? titulo.FieldByName("SEQ_CONTA_CORRENTE_DEFAULT").AsFloat()
                           : correspondente.AsFloat();
  Homologacao h = LeHomologacao(conn, conta, titulo.FieldByName("ID_ESPECIE_COBRANCA").AsFloat());
  // A pair without a row is simply not checked: no key is written and no notice is given.
  if (h.Id == 0) return;
  h.Titulo = seqTitulo;
  // A missing version or "0" is treated as "1", and GravaChave then writes that 1 to the row.
  if (h.Versao.empty() || h.Versao == "0") h.Versao = "1";
  // Only the version "1" layout is built here. Such a key always holds separators and so is never
  // empty, which is why an empty text below means another version.
  const std::string chave = h.Versao == "1" ? MontaChaveHomologacaoBoleto(titulo, pecas) : "";
  // In homologation nothing is compared: each check replaces the stored key with the present
  // set-up and adds a history row. An empty key is written as it is, without enciphering.
  if (h.Homologado.empty() || h.Homologado == "0") {
    GravaChave(conn, h, chave.empty() ? chave : CifraTexto("E", chave, "", ChaveCifra()));
    aviso("ATENÇÃO! Conta Corrente em Homologação!");
    return;
  }
  // A homologated key of another version ends here without a comparison, its title already cleared
  // of old divergences.
  if (h.Versao != "1") return;
  const std::string guardada = h.Chave.empty() ? "" : CifraTexto("D", h.Chave, "", ChaveCifra());
  const std::vector<std::string> antigos = SeparaTexto(guardada, "|");
  const std::vector<std::string> novos = SeparaTexto(chave, "|");
  // With different counts the positions no longer correspond, so one row about the count replaces
  // the comparison by item. The figures are one less than the parts, so 58 parts are recorded as
  // 57; the cast to int comes first so that an empty list gives -1 instead of wrapping round.
  if (antigos.size() != novos.size()) {
    InsereDivergencia(conn, h, "ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE",
                      std::to_string(static_cast<int>(antigos.size()) - 1),
                      std::to_string(static_cast<int>(novos.size()) - 1));
    aviso("Houve Alteração na quantidade de registro que compõem a chave de homologação!");
    return;
  }
  const std::vector<std::string>& legendas = LegendasChaveBoleto();
  // antigos needs no bound of its own because the sizes were found equal above. The bound on
  // legendas stops at the last label, so parts beyond it would not be compared.
  for (size_t i = 0; i < novos.size() && i < legendas.size(); ++i)
    if (antigos[i] != novos[i]) InsereDivergencia(conn, h, legendas[i], antigos[i], novos[i]);
}

// The query selects the constant 1, so an empty result can only mean that no row matched.
bool ExisteDivergenciaHomologacaoBoleto(db::Connection& conn, double SequencialTitulo) {
  return !conn.SelectValue(
                  "SELECT 1 FROM KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO "
                  "WHERE SEQUENCIAL_TITULO_RECEBER = :T LIMIT 1",
                  {Variant(SequencialTitulo)})
              .IsNullOrEmpty();
}

std::vector<std::string> DivergenciasHomologacaoBoleto(db::Connection& conn,
                                                       double SequencialTitulo) {
  // The lines come in alphabetical order of the label, not in the order of the key.
  auto s = conn.Prepare(
      "SELECT CAMPO_ALTERADO, VALOR_ANTIGO, VALOR_NOVO FROM "
      "KAPRO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T ORDER BY CAMPO_ALTERADO");
  s->SetParam(0, Variant(SequencialTitulo));
  s->Execute();
  std::vector<std::string> linhas;
  while (s->Next())
    linhas.push_back(s->AsString(0) + ": " + s->AsString(1) + " -> " + s->AsString(2));
  return linhas;
}

}  // namespace kapro
