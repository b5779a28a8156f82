// KAPRO_PEC.PKG_FRETE_CTRC of the road freight bill list: the financial documents of a bill
// (its payable title to the freight supplier and its receivable title from the payer), their
// undoing, the cancellation of a bill and the freight bills of a load list.
#include <cmath>
#include <string>
#include <vector>

#include "database/routines/routines.h"

namespace kapro::database::routines {
namespace {

bool Zero(const Variant& v) {
  return v.IsNullOrEmpty() || v.AsFloat() == 0;
}

Variant NuloSeZero(const Variant& v) {
  return Zero(v) ? Variant::Null() : v;
}

// The bill's row, refused when it does not exist.
void ExigeFrete(db::Connection& conn, const Variant& id) {
  if (conn.SelectValue("SELECT 1 FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", {id})
          .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "Frete CTRC " + id.AsString() + " não cadastrado.");
}

// Deletes the titles GERA_NOTA made for the bill; a settled title refuses the whole undo.
void DesfazTitulos(db::Connection& conn, const Variant& id) {
  const Variant pagar = conn.SelectValue(
      "SELECT SEQUENCIAL_TITULO_PAGAR FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", {id});
  const Variant receber = conn.SelectValue(
      "SELECT SEQUENCIAL_TITULO_RECEBER FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", {id});
  if (!pagar.IsNullOrEmpty() && !conn.SelectValue("SELECT DATA_BAIXA FROM KAPRO_FIN.TITULO_PAGAR "
                                                  "WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                                                  {pagar})
                                     .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "O título a pagar do frete já foi baixado.");
  if (!receber.IsNullOrEmpty() &&
      !conn.SelectValue("SELECT DATA_BAIXA FROM KAPRO_FIN.TITULO_RECEBER "
                        "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                        {receber})
           .IsNullOrEmpty())
    db::RaiseApplicationError(-20001, "O título a receber do frete já foi baixado.");
  if (!pagar.IsNullOrEmpty())
    conn.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", {pagar});
  if (!receber.IsNullOrEmpty())
    conn.ExecSQL("DELETE FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
                 {receber});
  conn.ExecSQL(
      "UPDATE KAPRO_PEC.FRETE_CTRC SET SEQUENCIAL_TITULO_PAGAR = NULL, "
      "SEQUENCIAL_TITULO_RECEBER = NULL WHERE ID_FRETE_CTRC = :ID",
      {id});
}

// GERA_NOTA(id, objeto_custo_pagar, observacao, vencimento_pagar, objeto_custo_receber,
// especie_cobranca_receber, vencimento_receber, observacao_receber, empenho_receber,
// empenho_pagar). The payable side (an account or a cost object other than 0) gives a payable
// title of the bill's total to the company's freight supplier; the receivable side (a
// collection species) a receivable title of the total from the payer (the sender when QUEMPAGA
// is 0, else the recipient), which must be a customer. A bill already generated keeps its
// titles, so printing a bill released for emission generates nothing twice. In a company that
// issues CT-e the bill's CT-e is made or brought up to date (cte_frete_ctrc.cpp).
Variant GeraNota(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant id = call.Arg(0);
  ExigeFrete(conn, id);
  auto frete = conn.Prepare(
      "SELECT F.CODIGO_EMPRESA, F.NUMERO_CTRC, F.VALOR_TOTAL, F.QUEMPAGA, "
      "F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO, F.SEQUENCIAL_TITULO_PAGAR, "
      "F.SEQUENCIAL_TITULO_RECEBER, P.FORNECEDOR_FRETE, P.ESPECIE_NOTA_FRETE "
      "FROM KAPRO_PEC.FRETE_CTRC F LEFT JOIN KAPRO_VEN.PARAMETROS P "
      "ON P.CODIGO_EMPRESA = F.CODIGO_EMPRESA WHERE F.ID_FRETE_CTRC = :ID");
  frete->SetParam("ID", id);
  frete->Execute();
  frete->Next();
  const Variant empresa = frete->Value(0), total = frete->Value(2);
  const std::string numero = "CTRC" + frete->Value(1).AsString();
  const bool pagar = !Zero(call.Arg(9)) || call.Arg(1).IsNullOrEmpty() || !Zero(call.Arg(1));
  const bool receber = !Zero(call.Arg(5));
  if (pagar && frete->Value(6).IsNullOrEmpty()) {
    if (Zero(frete->Value(8)))
      db::RaiseApplicationError(-20001, "Fornecedor do título de frete não configurado.");
    const Variant titulo = conn.SelectValue("SELECT KAPRO_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
        "CODIGO_FORNECEDOR, NUMERO_TITULO, TIPO_DOCUMENTO, DATA_EMISSAO, DATA_VENCIMENTO, "
        "VALOR, VALOR_TITULO) VALUES (:T, :E, :F, :N, 'CT', TRUNC(SYSDATE), TRUNC(:V), :VALOR, "
        ":VALOR)",
        {titulo, empresa, frete->Value(8), Variant(numero), call.Arg(3), total});
    conn.ExecSQL(
        "UPDATE KAPRO_PEC.FRETE_CTRC SET SEQUENCIAL_TITULO_PAGAR = :T WHERE ID_FRETE_CTRC = :ID",
        {titulo, id});
  }
  if (receber && frete->Value(7).IsNullOrEmpty()) {
    const Variant pagador = Zero(frete->Value(3)) ? frete->Value(4) : frete->Value(5);
    const Variant cliente = conn.SelectValue(
        "SELECT MIN(CODIGO_CLIENTE) FROM KAPRO_FIN.CLIENTE WHERE ID_ENTIDADE = :E", {pagador});
    if (cliente.IsNullOrEmpty())
      db::RaiseApplicationError(-20001, "O pagador do frete não está cadastrado como cliente.");
    const Variant especie = frete->Value(9).IsNullOrEmpty() ? Variant("CT") : frete->Value(9);
    const Variant titulo = conn.SelectValue("SELECT KAPRO_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, ID_ESPECIE_COBRANCA, DATA_EMISSAO, "
        "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, OBSERVACAO) VALUES (:T, :E, :C, :N, "
        ":ESP, :COB, TRUNC(SYSDATE), TRUNC(:V), TRUNC(:V2), :VALOR, :OBS)",
        {titulo, empresa, cliente, Variant(numero), especie, call.Arg(5), call.Arg(6), call.Arg(6),
         Variant(total.IsNullOrEmpty() ? Variant(0) : total), call.Arg(7)});
    conn.ExecSQL(
        "UPDATE KAPRO_PEC.FRETE_CTRC SET SEQUENCIAL_TITULO_RECEBER = :T WHERE ID_FRETE_CTRC = :ID",
        {titulo, id});
  }
  GeraCteFreteCtrc(conn, id);
  return Variant();
}

// DESFAZER_NOTA(id): deletes what GERA_NOTA made, unless a title was settled; the bill's CT-e
// not yet taken by the authority is opened again for typing.
Variant DesfazerNota(db::RoutineCall& call) {
  ExigeFrete(call.Conn, call.Arg(0));
  DesfazTitulos(call.Conn, call.Arg(0));
  AbreCteFreteCtrc(call.Conn, call.Arg(0));
  return Variant();
}

// CANCELA_FRETE(id): a printed bill becomes 'C' with the cancelling user, its titles undone.
Variant CancelaFrete(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant id = call.Arg(0);
  ExigeFrete(conn, id);
  const Variant situacao =
      conn.SelectValue("SELECT SITUACAO FROM KAPRO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", {id});
  if (situacao.AsString() != "I")
    db::RaiseApplicationError(-20001, "Somente um frete impresso pode ser cancelado.");
  DesfazTitulos(conn, id);
  conn.ExecSQL(
      "UPDATE KAPRO_PEC.FRETE_CTRC SET SITUACAO = 'C', USUARIO_CANCELAMENTO = USER "
      "WHERE ID_FRETE_CTRC = :ID",
      {id});
  return Variant();
}

// GERAR_FRETE(romaneio, remetente, preco_frete, natureza_carga, quem_paga, observacao,
// transportadora, considerar_peso, valor_frete, peso_nota, tipo_frete): one pending bill per
// invoice of the load list listed under key 1 of the list table that has no live bill (one not
// cancelled), numbered after the company's highest bill number. The weight to consider is
// shared among the invoices in proportion to their item weights (the last takes what is left)
// and each bill's freight is its weight in tonnes times the value per tonne, in cents.
Variant GerarFrete(db::RoutineCall& call) {
  db::Connection& conn = call.Conn;
  const Variant romaneio = call.Arg(0);
  auto notas = conn.Prepare(
      "SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.CODIGO_EMPRESA, NS.NOTA_SAIDA, NS.SERIE, "
      "NS.DATA_EMISSAO, NS.VALOR_TOTAL, C.ID_ENTIDADE, (SELECT NVL(SUM(I.PESO), 0) FROM "
      "KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA), "
      "(SELECT NVL(SUM(I.QUANTIDADE), 0) FROM KAPRO_VEN.ITEM_SAIDA_PRODUTO I WHERE "
      "I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA) FROM KAPRO_MAT.NOTA_SAIDA NS "
      "LEFT JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
      "WHERE NS.SEQUENCIAL_ROMANEIO = :R AND NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT L.NUMERO FROM "
      "KAPRO.CLAUSULA_IN L WHERE L.CHAVE = 1) AND NVL(NS.SITUACAO, 'N') NOT IN ('C', 'R') AND NOT "
      "EXISTS (SELECT 1 FROM KAPRO_PEC.FRETE_CTRC F WHERE F.SEQUENCIAL_NOTA_SAIDA = "
      "NS.SEQUENCIAL_NOTA_SAIDA AND NVL(F.SITUACAO, 'P') <> 'C') ORDER BY "
      "NS.SEQUENCIAL_NOTA_SAIDA");
  notas->SetParam("R", romaneio);
  notas->Execute();
  struct Nota {
    Variant seq, empresa, numero, serie, emissao, total, entidade;
    double peso = 0, quantidade = 0;
  };
  std::vector<Nota> lista;
  double pesoTotal = 0;
  while (notas->Next()) {
    Nota n{notas->Value(0), notas->Value(1),           notas->Value(2),
           notas->Value(3), notas->Value(4),           notas->Value(5),
           notas->Value(6), notas->Value(7).AsFloat(), notas->Value(8).AsFloat()};
    pesoTotal += n.peso;
    lista.push_back(n);
  }
  notas->Close();
  if (lista.empty())
    db::RaiseApplicationError(-20001, "Nenhuma nota fiscal do romaneio sem conhecimento de frete.");
  const double considerar = Zero(call.Arg(7)) ? pesoTotal : call.Arg(7).AsFloat();
  const double valorTonelada = Zero(call.Arg(8)) ? 0 : call.Arg(8).AsFloat();
  const auto romaneioRow = conn.Prepare(
      "SELECT PLACA_VEICULO, UF_PLACA, MARCA_VEICULO, CODIGO_VEICULO, CODIGO_MOTORISTA FROM "
      "KAPRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :R");
  romaneioRow->SetParam("R", romaneio);
  romaneioRow->Execute();
  std::vector<Variant> veiculo(5);
  if (romaneioRow->Next())
    for (int i = 0; i < 5; ++i) veiculo[static_cast<size_t>(i)] = romaneioRow->Value(i);
  romaneioRow->Close();
  double restante = considerar;
  for (size_t i = 0; i < lista.size(); ++i) {
    const Nota& n = lista[i];
    const double peso =
        i + 1 == lista.size()
            ? restante
            : std::round((pesoTotal > 0 ? considerar * n.peso / pesoTotal
                                        : considerar / static_cast<double>(lista.size())) *
                         1000) /
                  1000;
    restante -= peso;
    const double valor = std::round(peso / 1000 * valorTonelada * 100) / 100;
    const Variant numero = conn.SelectValue(
        "SELECT NVL(MAX(NUMERO_CTRC), 0) + 1 FROM KAPRO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = :E",
        {n.empresa});
    const Variant id = conn.SelectValue("SELECT KAPRO_PEC.SQ_FRETE_CTRC.NEXTVAL FROM DUAL");
    conn.ExecSQL(
        "INSERT INTO KAPRO_PEC.FRETE_CTRC (ID_FRETE_CTRC, SEQUENCIAL_NOTA_SAIDA, NUMERO_CTRC, "
        "SERIE, DATA_EMISSAO, SITUACAO, CODIGO_EMPRESA, SITUACAO_CTE, LIBERADO, "
        "ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, QUEMPAGA, TIPO_PRECO, ID_PRECO_FRETE, "
        "CODIGO_FRETE, TIPO_FRETE, TIPO_VIAGEM, TIPO_CONHECIMENTO, TIPO_SERVICO, "
        "ID_NATUREZA_CARGA, QTDE_VOLUMES, PESO_FATURA, TOTAL_FATURA, NOTA_SAIDA_TRANSPORTADA, "
        "SERIE_NF_TRANSPORTADA, EMISSAO_NF_TRANSPORTADA, TOTAL_NF_TRANSPORTADA, "
        "MODELO_NF_TRANSPORTADA, NOTA_PROPRIA, PESO_FRETE, VALOR_SUBTOTAL, VALOR_SEC_CAT, "
        "VALOR_DESPESAS, VALOR_PEDAGIO, VALOR_OUTROS, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, "
        "VALOR_ICMS, TRANSPORTADORA, PLACA, UF_PLACA, MARCA_VEICULO, CODIGO_VEICULO, "
        "CODIGO_MOTORISTA, OBSERVACAO, DATA_INCLUSAO, USUARIO_INCLUSAO) VALUES (:ID, :NS, :NUM, "
        "'U', TRUNC(SYSDATE), 'P', :E, 'D', 0, :REM, :DEST, :QP, :TP, :PRECO, 0, 'P', 'I', 'N', 0, "
        ":NAT, :QTD, :PESO_NF, :TOTAL_NF, :NF, :SERIE, :EMISSAO, :TOTAL_NF2, '55', 1, :PESO, "
        ":VALOR, 0, 0, 0, 0, :VALOR2, :VALOR3, 0, 0, :TRANSP, :PLACA, :UF, :MARCA, :VEIC, :MOT, "
        "UPPER(:OBS), SYSDATE, USER)",
        {id,
         n.seq,
         numero,
         n.empresa,
         NuloSeZero(call.Arg(1)),
         n.entidade,
         call.Arg(4),
         call.Arg(10),
         NuloSeZero(call.Arg(2)),
         NuloSeZero(call.Arg(3)),
         Variant(n.quantidade),
         Variant(n.peso),
         n.total,
         Variant(n.numero.AsString().empty() ? 0.0 : n.numero.AsFloat()),
         n.serie,
         n.emissao,
         n.total,
         Variant(peso),
         Variant(valor),
         Variant(valor),
         Variant(valor),
         NuloSeZero(call.Arg(6)),
         veiculo[0],
         veiculo[1],
         veiculo[2],
         veiculo[3],
         veiculo[4],
         call.Arg(5)});
  }
  return Variant();
}

// KAPRO_FRO.DESCRICAO_EQUIPAMENTO(vehicle): the vehicle's description; Null without one.
Variant DescricaoEquipamento(db::RoutineCall& call) {
  return call.Conn.SelectValue(
      "SELECT DESCRICAO_EQUIPAMENTO FROM KAPRO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :V",
      {call.Arg(0)});
}

// KAPRO_MAT.GERAR_NUMERO_CTE(company): the number of the company's next CT-e, after its highest
// freight bill number.
Variant GerarNumeroCte(db::RoutineCall& call) {
  return call.Conn.SelectValue(
      "SELECT NVL(MAX(NUMERO_CTRC), 0) + 1 FROM KAPRO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = :E",
      {call.Arg(0)});
}

}  // namespace

void RegisterFreteCtrc(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_PEC.PKG_FRETE_CTRC.GERA_NOTA", {GeraNota, 10, 10, {}});
  conn.RegisterRoutine("KAPRO_PEC.PKG_FRETE_CTRC.DESFAZER_NOTA", {DesfazerNota, 1, 1, {}});
  conn.RegisterRoutine("KAPRO_PEC.PKG_FRETE_CTRC.CANCELA_FRETE", {CancelaFrete, 1, 1, {}});
  conn.RegisterRoutine("KAPRO_PEC.PKG_FRETE_CTRC.GERAR_FRETE", {GerarFrete, 11, 11, {}});
  conn.RegisterRoutine("KAPRO_FRO.DESCRICAO_EQUIPAMENTO",
                       SoLeitura(Funcao(1, DescricaoEquipamento, db::FieldType::String)));
  conn.RegisterRoutine("KAPRO_MAT.GERAR_NUMERO_CTE",
                       SoLeitura(Funcao(1, GerarNumeroCte, db::FieldType::Float)));
}

}  // namespace kapro::database::routines
