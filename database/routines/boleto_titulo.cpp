#include <cmath>
#include <vector>

#include "core/format.h"
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

constexpr db::FieldType kNumero = db::FieldType::Float;

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// 1 when the title carries the instruction that withdraws it from the bank (the sales
// parameters' CODIGO_INSTRUCAO_CANCELAMENTO of its company), else 0.
Variant PossuiRetiradaBanco(db::RoutineCall& c) {
  const Variant n = c.Conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO I "
      "JOIN KAPRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = "
      "I.SEQUENCIAL_TITULO_RECEBER "
      "JOIN KAPRO_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
      "WHERE I.SEQUENCIAL_TITULO_RECEBER = :T "
      "AND I.CODIGO_INSTRUCAO_COBRANCA = P.CODIGO_INSTRUCAO_CANCELAMENTO",
      {c.Arg(0)});
  return Variant(!n.IsNullOrEmpty() && n.AsFloat() > 0 ? 1.0 : 0.0);
}

// A title number with its installment: the number, the separator (the given one, else the
// company's SEPARADOR_SUFIXO_PARCELA, else "-") and the installment in the given format (as a
// whole number without one).
Variant FormataNumeroTituloReceber(db::RoutineCall& c) {
  std::string separador = c.Arg(3).IsNullOrEmpty() ? std::string() : c.Arg(3).AsString();
  if (separador.empty()) {
    const Variant s = c.Conn.SelectValue(
        "SELECT SEPARADOR_SUFIXO_PARCELA FROM KAPRO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
        {c.Arg(0)});
    separador = s.IsNullOrEmpty() ? "-" : s.AsString();
  }
  const std::string formato = c.Arg(4).IsNullOrEmpty() ? "0" : c.Arg(4).AsString();
  const std::string numero = c.Arg(1).IsNullOrEmpty() ? std::string() : c.Arg(1).AsString();
  return Variant(numero + separador + FormatFloat(formato, Numero(c.Arg(2))));
}

// The temporary receivable title a credit-bureau boleto item is issued on: the item's company,
// debtor, number, dates, value (its boleto value, else its value), fine, interest, discount and
// bank number; the item's bank and account, else its collection species'; the title species of
// the first title the item covers. The item keeps the new title's key, which is the result.
Variant GeraBoletoPefin(db::RoutineCall& c) {
  const Variant item = c.Arg(0);
  const Variant existe = c.Conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_FIN.SERASA_PEFIN_ITEM WHERE ID_SERASA_PEFIN_ITEM = :I", {item});
  if (existe.IsNullOrEmpty() || existe.AsFloat() == 0)
    db::RaiseApplicationError(-20001, "Item de boleto Serasa/PEFIN não encontrado.");
  const Variant chave = c.Conn.SelectValue("SELECT KAPRO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL");
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, "
      "SEQUENCIAL_ESPECIE_TITULO, ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
      "SEQ_CONTA_CORRESPONDENTE, BANCO_CORRESPONDENTE, NUMERO_TITULO_BANCO, DATA_EMISSAO, "
      "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, MULTA, MORA_DIARIA, DESCONTO, "
      "DATA_DESCONTO, ORIGEM, MANUAL) "
      "SELECT :K, I.CODIGO_EMPRESA, NVL(I.CODIGO_EMPRESA_LOCAL, I.CODIGO_EMPRESA), "
      "I.CODIGO_CLIENTE, NVL(I.NUMERO_TITULO, 'PEFIN'), NVL(D.CODIGO_ESPECIE, 'DM'), "
      "D.SEQUENCIAL_ESPECIE_TITULO, I.ID_ESPECIE_COBRANCA, NVL(I.CODIGO_BANCO, E.CODIGO_BANCO), "
      "NVL(I.SEQUENCIAL_CONTA_CORRENTE, E.SEQUENCIAL_CONTA_CORRENTE), I.SEQ_CONTA_CORRESPONDENTE, "
      "I.BANCO_CORRESPONDENTE, I.NUMERO_TITULO_BANCO, NVL(I.DATA_EMISSAO, TRUNC(SYSDATE)), "
      "NVL(I.DATA_VENCIMENTO, TRUNC(SYSDATE)), NVL(I.DATA_VENCIMENTO_ORIGINAL, "
      "NVL(I.DATA_VENCIMENTO, TRUNC(SYSDATE))), NVL(I.VALOR_BOLETO, NVL(I.VALOR, 0)), I.MULTA, "
      "I.MORA_DIARIA, I.DESCONTO, I.DATA_DESCONTO, 'D', 0 "
      "FROM KAPRO_FIN.SERASA_PEFIN_ITEM I "
      "LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = I.ID_ESPECIE_COBRANCA "
      "LEFT JOIN KAPRO_FIN.TITULO_RECEBER D ON D.SEQUENCIAL_TITULO_RECEBER = (SELECT "
      "MIN(X.SEQUENCIAL_TITULO_RECEBER) FROM KAPRO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO X "
      "WHERE X.ID_SERASA_PEFIN_ITEM = I.ID_SERASA_PEFIN_ITEM) "
      "WHERE I.ID_SERASA_PEFIN_ITEM = :I",
      {chave, item});
  c.Conn.ExecSQL(
      "UPDATE KAPRO_FIN.SERASA_PEFIN_ITEM SET SEQUENCIAL_TITULO_GERADO = :K "
      "WHERE ID_SERASA_PEFIN_ITEM = :I",
      {chave, item});
  return chave;
}

Variant SemZero(const Variant& v) {
  return Numero(v) == 0 ? Variant::Null() : v;
}

// The settlement type that conversions settle with (TIPO 'V'), the lowest code.
Variant TipoBaixaConversao(db::Connection& conn) {
  const Variant tipo =
      conn.SelectValue("SELECT MIN(CODIGO_TIPO_BAIXA) FROM KAPRO_FIN.TIPO_BAIXA WHERE TIPO = 'V'");
  if (tipo.IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "Não existe tipo de baixa de conversão cadastrado!");
  return tipo;
}

// A substitute ("S") or complementary ("C") title of an open title: a new title of the same
// company, client, species and agent with the typed number, accounting account, collection
// species, bank, account and due date, worth the source's open ("VA") or updated ("VT") value
// today, issued today; a conversion (origin 'B') with the source as origin item and the new
// title as destination; the source settled for its open value by the conversion settlement
// type. The result is the new title's key.
Variant GeraTituloComplementar(db::RoutineCall& c) {
  const Variant titulo = c.Arg(0);
  auto st = c.Conn.Prepare(
      "SELECT DATA_BAIXA, CODIGO_CLIENTE, KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:T), "
      "KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:T, TRUNC(SYSDATE)) "
      "FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T");
  st->SetParam("T", titulo);
  st->Execute();
  if (!st->Next()) db::RaiseApplicationError(-20001, "Título a receber não encontrado.");
  const bool baixado = !st->Value(0).IsNullOrEmpty();
  const Variant cliente = st->Value(1);
  const double aberto = std::round(Numero(st->Value(2)) * 100) / 100;
  const double atualizado = std::round(Numero(st->Value(3)) * 100) / 100;
  st->Close();
  if (baixado || aberto <= 0)
    db::RaiseApplicationError(-20001, "Operação não permitida: o título já está baixado.");
  const double valor = c.Arg(8).AsString() == "VT" ? atualizado : aberto;
  const Variant tipo = TipoBaixaConversao(c.Conn);
  const Variant chave = c.Conn.SelectValue("SELECT KAPRO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL");
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, "
      "SEQUENCIAL_ESPECIE_TITULO, CODIGO_REPRESENTANTE, CODIGO_INDICE, CODIGO_CLIENTE_EMITENTE, "
      "CODIGO_OBJETO_CUSTO, MULTA, MORA_DIARIA, CODIGO_EMPENHO, ID_ESPECIE_COBRANCA, "
      "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, DATA_VENCIMENTO, "
      "DATA_VENCIMENTO_ORIGINAL, VALOR, ORIGEM, MANUAL, USUARIO_CRIACAO, DATA_CRIACAO) "
      "SELECT :K, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, :NUMERO, CODIGO_ESPECIE, "
      "SEQUENCIAL_ESPECIE_TITULO, CODIGO_REPRESENTANTE, CODIGO_INDICE, CODIGO_CLIENTE_EMITENTE, "
      "CODIGO_OBJETO_CUSTO, MULTA, MORA_DIARIA, :EMPENHO, :ESPECIE, :BANCO, :CONTA, "
      "TRUNC(SYSDATE), TRUNC(:VENC), TRUNC(:VENC), ROUND(:V, 2), 'O', 0, USER, SYSDATE "
      "FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {chave, c.Arg(1), SemZero(c.Arg(2)), SemZero(c.Arg(3)), SemZero(c.Arg(4)), SemZero(c.Arg(5)),
       c.Arg(6), Variant(valor), titulo});
  const Variant conversao =
      c.Conn.SelectValue("SELECT KAPRO_FIN.SQ_CONVERSAO_TITULO_RECEBER.NEXTVAL FROM DUAL");
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.CONVERSAO_TITULO_RECEBER (SEQUENCIAL_CONVERSAO, DATA, "
      "CODIGO_CLIENTE) VALUES (:C, TRUNC(SYSDATE), :CLI)",
      {conversao, cliente});
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
      "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_ORIGEM, ORIGEM, TIPO_BAIXA) VALUES "
      "(KAPRO_FIN.SQ_ITEM_CONVERSAO_RECEBER.NEXTVAL, :C, :T, 'B', :P)",
      {conversao, titulo, c.Arg(7)});
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.ITEM_CONVERSAO_RECEBER (SEQUENCIAL_ITEM_CONVERSAO, "
      "SEQUENCIAL_CONVERSAO, SEQUENCIAL_TITULO_DESTINO, ORIGEM, TIPO_BAIXA) VALUES "
      "(KAPRO_FIN.SQ_ITEM_CONVERSAO_RECEBER.NEXTVAL, :C, :K, 'B', :P)",
      {conversao, chave, c.Arg(7)});
  c.Conn.ExecSQL(
      "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
      "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, DATA, "
      "OBSERVACAO, USUARIO, DATA_CRIACAO) VALUES (KAPRO_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, :T, "
      ":TIPO, :V, :V, TRUNC(SYSDATE), :OBS, USER, SYSDATE)",
      {titulo, tipo, Variant(aberto), Variant("Conversão " + FormatFloat("0", Numero(conversao)))});
  std::vector<Variant> baixa{titulo, Variant(aberto),
                             c.Conn.SelectValue("SELECT TRUNC(SYSDATE) FROM DUAL"), tipo};
  c.Conn.CallRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.APLICA_BAIXA", baixa);
  return chave;
}

// Undoes GeraTituloComplementar for its source title: the generated titles (refused once one
// has received anything), their conversions and items, and the source's conversion
// settlements taken back.
Variant ExcluiTituloComplementar(db::RoutineCall& c) {
  const Variant titulo = c.Arg(0);
  auto conversoes = c.Conn.Prepare(
      "SELECT DISTINCT I.SEQUENCIAL_CONVERSAO FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER I "
      "WHERE I.SEQUENCIAL_TITULO_ORIGEM = :T AND I.ORIGEM = 'B'");
  conversoes->SetParam("T", titulo);
  conversoes->Execute();
  std::vector<Variant> lista;
  while (conversoes->Next()) lista.push_back(conversoes->Value(0));
  conversoes->Close();
  for (const Variant& conversao : lista) {
    const Variant recebidos = c.Conn.SelectValue(
        "SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER T JOIN KAPRO_FIN.ITEM_CONVERSAO_RECEBER I "
        "ON I.SEQUENCIAL_TITULO_DESTINO = T.SEQUENCIAL_TITULO_RECEBER "
        "WHERE I.SEQUENCIAL_CONVERSAO = :C AND NVL(T.VALOR_RECEBIDO, 0) <> 0",
        {conversao});
    if (Numero(recebidos) > 0)
      db::RaiseApplicationError(-20001,
                                "Operação não permitida: o título gerado já possui recebimentos.");
    c.Conn.ExecSQL(
        "DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (SELECT "
        "I.SEQUENCIAL_TITULO_DESTINO FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER I "
        "WHERE I.SEQUENCIAL_CONVERSAO = :C)",
        {conversao});
    c.Conn.ExecSQL("DELETE FROM KAPRO_FIN.ITEM_CONVERSAO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :C",
                   {conversao});
    c.Conn.ExecSQL("DELETE FROM KAPRO_FIN.CONVERSAO_TITULO_RECEBER WHERE SEQUENCIAL_CONVERSAO = :C",
                   {conversao});
    const Variant observacao("Conversão " + FormatFloat("0", Numero(conversao)));
    auto baixas = c.Conn.Prepare(
        "SELECT SEQUENCIAL_RECEBIMENTO_FATURA, VALOR_BRUTO, DATA, CODIGO_TIPO_BAIXA "
        "FROM KAPRO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_TITULO_RECEBER = :T "
        "AND OBSERVACAO = :OBS");
    baixas->SetParam("T", titulo);
    baixas->SetParam("OBS", observacao);
    baixas->Execute();
    std::vector<std::vector<Variant>> linhas;
    while (baixas->Next())
      linhas.push_back({baixas->Value(0), baixas->Value(1), baixas->Value(2), baixas->Value(3)});
    baixas->Close();
    for (const auto& l : linhas) {
      c.Conn.ExecSQL(
          "DELETE FROM KAPRO_FIN.RECEBIMENTO_FATURA WHERE SEQUENCIAL_RECEBIMENTO_FATURA = :R",
          {l[0]});
      std::vector<Variant> baixa{titulo, Variant(-Numero(l[1])), l[2], l[3]};
      c.Conn.CallRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.APLICA_BAIXA", baixa);
    }
  }
  return Variant();
}

}  // namespace

void RegisterBoletoTitulo(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO",
                       SoLeitura(Funcao(1, PossuiRetiradaBanco, kNumero)));
  conn.RegisterRoutine("KAPRO_FIN.PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN",
                       Funcao(1, GeraBoletoPefin, kNumero));
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER",
                       SoLeitura(Funcao(5, FormataNumeroTituloReceber, db::FieldType::String)));
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.GERA_TITULO_COMPLEMENTAR",
                       Funcao(9, GeraTituloComplementar, kNumero));
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.EXCLUI_TITULO_COMPLEMENTAR",
                       Funcao(1, ExcluiTituloComplementar));
}

}  // namespace kapro::database::routines
