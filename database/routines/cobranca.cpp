#include "database/routines/cobranca.h"

#include <array>
#include <cmath>

#include "boleto/bkCampoLivre.h"
#include "boleto/bkTexto.h"
#include "boleto/encargos_titulo.h"
#include "core/Rotinas.h"
#include "core/format.h"
#include "database/routines/routines.h"

namespace kapro::database::routines {

namespace {

// The digits of a number right-aligned in `largura` zeros; longer numbers keep their last
// digits, as the banks' sequence fields do.
std::string Zeros(std::string_view texto, size_t largura) {
  std::string digitos = SoNumeros(texto);
  if (digitos.size() >= largura) return digitos.substr(digitos.size() - largura);
  return std::string(largura - digitos.size(), '0') + digitos;
}

std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

constexpr db::FieldType kNumero = db::FieldType::Float;

// Registration (1) carries the title's own rebate and those given in the same remittance (their
// own rows are left out of the file); a rebate instruction (4) carries the amount in its
// complement.
constexpr int kRegistro = 1;
constexpr int kAbatimento = 4;

// The amount an instruction's complement holds (empty is 0). One that is not an amount stops
// the statement naming the title, instead of reading as another amount or as none.
double ValorComplemento(db::Connection& conn, const Variant& complemento, const Variant& titulo) {
  const std::string texto = Texto(complemento);
  double valor = 0;
  if (RetiraEspacos(texto).empty() || ConverteValorDigitado(texto, valor)) return valor;
  const std::string numero = Texto(conn.SelectValue(
      "SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {titulo}));
  db::RaiseApplicationError(
      -20001, "Título " + numero + ": o complemento \"" + texto + "\" da instrução não é um valor");
}

Variant ValorAbatimentoRemessa(db::RoutineCall& call) {
  const int codigo = static_cast<int>(call.Arg(3).IsNullOrEmpty() ? 0 : call.Arg(3).AsInteger());
  if (codigo == kRegistro) {
    double valor = call.Conn
                       .SelectValue(
                           "SELECT NVL(ABATIMENTO, 0) FROM KAPRO_FIN.TITULO_RECEBER "
                           "WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO",
                           {call.Arg(1)})
                       .AsFloat();
    auto st = call.Conn.Prepare(
        "SELECT COMPLEMENTO FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :R "
        "AND SEQUENCIAL_TITULO_RECEBER = :T AND CODIGO_INSTRUCAO_COBRANCA = 4 "
        "AND SITUACAO_APROVACAO = 'A'");
    st->SetParam("R", call.Arg(0));
    st->SetParam("T", call.Arg(1));
    st->Execute();
    while (st->Next()) valor += ValorComplemento(call.Conn, st->Value(0), call.Arg(1));
    return Variant(valor);
  }
  if (codigo != kAbatimento) return Variant(0);
  const Variant complemento = call.Conn.SelectValue(
      "SELECT COMPLEMENTO FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :I",
      {call.Arg(2)});
  return Variant(ValorComplemento(call.Conn, complemento, call.Arg(1)));
}

// KAPRO_FIN.VALOR_COMPLEMENTO(complemento, título): the amount of a numeric complement, read
// as the remittance reads it.
Variant ValorComplementoInstrucao(db::RoutineCall& call) {
  return Variant(ValorComplemento(call.Conn, call.Arg(0), call.Arg(1)));
}

// 1 when another instruction of the same remittance carries this one into the file: a
// rebate of a title registered in the same remittance travels with the registration.
Variant PossueInstrucaoRemessa(db::RoutineCall& call) {
  if (call.Arg(2).IsNullOrEmpty() || call.Arg(2).AsInteger() != kAbatimento) return Variant(0);
  const Variant n = call.Conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :R "
      "AND SEQUENCIAL_TITULO_RECEBER = :T AND CODIGO_INSTRUCAO_COBRANCA = 1",
      {call.Arg(0), call.Arg(1)});
  return Variant(n.AsInteger() > 0 ? 1 : 0);
}

Variant ApenasInstrucaoAbatimento(db::RoutineCall& call) {
  if (call.Arg(2).IsNullOrEmpty() || call.Arg(2).AsInteger() != kAbatimento) return Variant(0);
  const Variant n = call.Conn.SelectValue(
      "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_REMESSA = :R "
      "AND SEQUENCIAL_TITULO_RECEBER = :T AND CODIGO_INSTRUCAO_COBRANCA <> 4",
      {call.Arg(0), call.Arg(1)});
  return Variant(n.AsInteger() == 0 ? 1 : 0);
}

// "/NN": the part of the title number after its last separator, two digits.
Variant Parcela(db::RoutineCall& call) {
  const std::string numero = Texto(call.Conn.SelectValue(
      "SELECT NUMERO_TITULO FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {call.Arg(0)}));
  const size_t sep = numero.find_last_of("./\\ -");
  if (sep == std::string::npos) return Variant("/01");
  return Variant("/" + Zeros(numero.substr(sep + 1), 2));
}

Variant TrocaInstrucaoCobranca(db::RoutineCall& call) {
  const std::string sentido = Texto(call.Arg(2));
  if (sentido == "RET") {
    // A bank's occurrence by its digits value ("06" is 6); an instruction of the return side
    // (one that is never sent) before one of the remittance side with the same code.
    auto q = call.Conn.Prepare(
        "SELECT IB.CODIGO_INSTRUCAO_COBRANCA FROM KAPRO_FIN.INSTRUCAO_BANCO IB "
        "LEFT JOIN KAPRO_FIN.INSTRUCAO_COBRANCA IC "
        "ON IC.CODIGO_INSTRUCAO_COBRANCA = IB.CODIGO_INSTRUCAO_COBRANCA "
        "WHERE IB.CODIGO_BANCO = :B AND (IB.CODIGO_INSTRUCAO_BANCO = :C "
        "OR TO_NUMBER(KAPRO.SO_NUMERO(IB.CODIGO_INSTRUCAO_BANCO)) = "
        "TO_NUMBER(KAPRO.SO_NUMERO(:C))) "
        "ORDER BY CASE WHEN NVL(IC.GERA_REMESSA, 1) = 0 THEN 0 ELSE 1 END, "
        "IB.CODIGO_INSTRUCAO_COBRANCA");
    q->SetParam("B", call.Arg(0));
    q->SetParam("C", Variant(Texto(call.Arg(1))));
    q->Execute();
    return q->Next() ? q->Value(0) : Variant::Null();
  }
  return call.Conn.SelectValue(
      "SELECT CODIGO_INSTRUCAO_BANCO FROM KAPRO_FIN.INSTRUCAO_BANCO "
      "WHERE CODIGO_BANCO = :B AND CODIGO_INSTRUCAO_COBRANCA = :C",
      {call.Arg(0), call.Arg(1)});
}

// Detaches from their remittance the instructions listed under list key 0, or every
// instruction of the given remittance.
Variant RemoveInstrucaoRemessa(db::RoutineCall& call) {
  if (call.Args.empty() || call.Arg(0).IsNullOrEmpty()) {
    call.Conn.ExecSQL(
        "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = NULL "
        "WHERE SEQUENCIAL_INSTRUCAO_RECEBER IN "
        "(SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)");
  } else {
    call.Conn.ExecSQL(
        "UPDATE KAPRO_FIN.INSTRUCAO_TITULO SET SEQUENCIAL_REMESSA = NULL "
        "WHERE SEQUENCIAL_REMESSA = :R",
        {call.Arg(0)});
  }
  return Variant();
}

// The open value of a title at a date: its value less its rebate and what was received up to
// that day (receipts dated after it, each worth its gross value and discounts, are taken back
// from VALOR_RECEBIDO, never below nothing). Without a date, everything received counts.
Variant AbertoEm(db::Connection& conn, const Variant& titulo, const Variant& data) {
  if (data.IsNullOrEmpty())
    return conn.SelectValue(
        "SELECT VALOR - NVL(ABATIMENTO, 0) - NVL(VALOR_RECEBIDO, 0) "
        "FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :T",
        {titulo});
  auto q = conn.Prepare(
      "SELECT TR.VALOR - NVL(TR.ABATIMENTO, 0) - GREATEST(0, NVL(TR.VALOR_RECEBIDO, 0) - "
      "NVL((SELECT SUM(NVL(R.VALOR_BRUTO, 0) + NVL(R.DESCONTO1, 0)) "
      "FROM KAPRO_FIN.RECEBIMENTO_TITULO R WHERE R.SEQUENCIAL_TITULO_RECEBER = "
      "TR.SEQUENCIAL_TITULO_RECEBER AND TRUNC(R.DATA) > TRUNC(:DATA)), 0) - "
      "NVL((SELECT SUM(NVL(F.VALOR_BRUTO, 0) + NVL(F.DESCONTO1, 0) + NVL(F.DESCONTO2, 0)) "
      "FROM KAPRO_FIN.RECEBIMENTO_FATURA F WHERE F.SEQUENCIAL_TITULO_RECEBER = "
      "TR.SEQUENCIAL_TITULO_RECEBER AND TRUNC(F.DATA) > TRUNC(:DATA)), 0) - "
      "NVL((SELECT SUM(NVL(C.VALOR_BRUTO, 0) + NVL(C.DESCONTO1, 0) + NVL(C.DESCONTO2, 0)) "
      "FROM KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE C WHERE C.SEQUENCIAL_TITULO_RECEBER = "
      "TR.SEQUENCIAL_TITULO_RECEBER AND TRUNC(C.DATA) > TRUNC(:DATA)), 0)) "
      "FROM KAPRO_FIN.TITULO_RECEBER TR WHERE TR.SEQUENCIAL_TITULO_RECEBER = :TITULO");
  q->SetParam("TITULO", titulo);
  q->SetParam("DATA", data);
  q->Execute();
  return q->Next() ? q->Value(0) : Variant::Null();
}

Variant ValorAberto(db::RoutineCall& call) {
  return AbertoEm(call.Conn, call.Arg(0), call.Arg(1));
}

// What was received of a title up to a date (everything without one), in the title's own
// index: its value less its rebate and what was still open that day.
Variant ValorLiquidado(db::RoutineCall& call) {
  const Variant aberto = AbertoEm(call.Conn, call.Arg(0), call.Arg(1));
  if (aberto.IsNullOrEmpty()) return Variant::Null();
  const Variant base = call.Conn.SelectValue(
      "SELECT VALOR - NVL(ABATIMENTO, 0) FROM KAPRO_FIN.TITULO_RECEBER "
      "WHERE SEQUENCIAL_TITULO_RECEBER = :T",
      {call.Arg(0)});
  return Variant(base.AsFloat() - aberto.AsFloat());
}

// What settlements of a cancellation type (TIPO 'N' of TIPO_BAIXA) wrote off a title: their
// gross amounts. Such settlements are invoice receipts; a settlement that was itself cancelled
// is no longer a receipt and counts for nothing.
Variant ValorCancelado(db::RoutineCall& call) {
  return call.Conn.SelectValue(
      "SELECT NVL(SUM(F.VALOR_BRUTO), 0) FROM KAPRO_FIN.RECEBIMENTO_FATURA F "
      "INNER JOIN KAPRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA "
      "WHERE F.SEQUENCIAL_TITULO_RECEBER = :TITULO AND TB.TIPO = 'N'",
      {call.Arg(0)});
}

// The late charges of a title at a date (today when none is given): the fine, once, and the
// daily interest for each day past due, both over the open value as the settings read the
// title's columns; both 0 while the title is not late or nothing is open. Empty `aberto` when
// the title does not exist.
struct Encargos {
  Variant aberto;
  double multa = 0, mora = 0;
};

Encargos EncargosAtraso(db::RoutineCall& call) {
  auto q = call.Conn.Prepare(
      "SELECT DATA_VENCIMENTO, NVL(MULTA, 0) MULTA, NVL(MORA_DIARIA, 0) MORA, "
      "TRUNC(NVL(:DATA, SYSDATE)) DATA, (SELECT CALCULO_MULTA FROM KAPRO.CONFIG_KAPRO), "
      "(SELECT CALCULO_MORA FROM KAPRO.CONFIG_KAPRO) "
      "FROM KAPRO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO");
  q->SetParam("TITULO", call.Arg(0));
  q->SetParam("DATA", call.Arg(1));
  q->Execute();
  Encargos e;
  if (!q->Next()) return e;
  const TDateTime data = q->AsDateTime(3);
  e.aberto = AbertoEm(call.Conn, call.Arg(0), Variant(data));
  if (e.aberto.IsNullOrEmpty()) return e;
  const double aberto = e.aberto.AsFloat();
  const double dias = std::floor(data.Value) - std::floor(q->AsDateTime(0).Value);
  if (aberto <= 0 || dias <= 0) return e;
  e.multa = Arredonda(2, ValorMultaTitulo(q->AsString(4), aberto, q->AsFloat(1)));
  e.mora = Arredonda(2, ValorMoraTitulo(q->AsString(5), aberto, q->AsFloat(2)) * dias);
  return e;
}

// The open value of a title at a date with its late charges.
Variant ValorAtualizado(db::RoutineCall& call) {
  const Encargos e = EncargosAtraso(call);
  if (e.aberto.IsNullOrEmpty()) return Variant::Null();
  return Variant(Arredonda(2, e.aberto.AsFloat() + e.multa + e.mora));
}

Variant ValorMulta(db::RoutineCall& call) {
  const Encargos e = EncargosAtraso(call);
  return e.aberto.IsNullOrEmpty() ? Variant::Null() : Variant(e.multa);
}

Variant ValorMora(db::RoutineCall& call) {
  const Encargos e = EncargosAtraso(call);
  return e.aberto.IsNullOrEmpty() ? Variant::Null() : Variant(e.mora);
}

// The settlement transaction that a title's settlements of one kind (TIPO of TIPO_BAIXA) posted.
Variant CodigoTransacao(db::RoutineCall& call) {
  return call.Conn.SelectValue(
      "SELECT MAX(T.ID_TRANSACAO_LIQUIDACAO) FROM KAPRO_FIN.TRANSACAO_BAIXAS_EFETUADAS B "
      "INNER JOIN KAPRO_FIN.TRANSACAO_TIPO_BAIXA T "
      "ON T.ID_TRANSACAO_TIPO_BAIXA = B.ID_TRANSACAO_TIPO_BAIXA "
      "WHERE B.SEQUENCIAL_TITULO_RECEBER = :TITULO AND T.TIPO = :TIPO",
      {call.Arg(0), call.Arg(1)});
}

// The quotation of an index on a day: its latest quotation up to that day, 0 without one.
Variant ValorIndice(db::RoutineCall& call) {
  const Variant v = call.Conn.SelectValue(
      "SELECT VALOR FROM KAPRO_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = :INDICE AND DATA = "
      "(SELECT MAX(DATA) FROM KAPRO_FIN.COTACAO_INDICE WHERE CODIGO_INDICE = :INDICE "
      "AND DATA <= :DIA)",
      {call.Arg(0), call.Arg(1)});
  return v.IsNullOrEmpty() ? Variant(0.0) : v;
}

}  // namespace

std::string NumeroTituloBrasil(std::string_view numero, int tamanhoConvenio) {
  // Agreements of 7 digits number their titles in 10 digits, of 6 in 5, of 4 in 7.
  const size_t largura = tamanhoConvenio >= 7 ? 10 : tamanhoConvenio == 6 ? 5 : 7;
  return Zeros(numero, largura);
}

std::string NumeroTituloBradesco(std::string_view carteira, std::string_view numero) {
  const std::string nn = Zeros(numero, 11);
  return nn + DigitoP7(Zeros(carteira, 2) + nn);
}

std::string NumeroTituloSicoob(std::string_view agencia, std::string_view cedente,
                               std::string_view numero) {
  const std::string nn = Zeros(numero, 7);
  return nn + DigitoSicoob(Zeros(agencia, 4), Zeros(cedente, 10), nn);
}

std::string NumeroTituloSantander(std::string_view numero) {
  const std::string nn = Zeros(numero, 12);
  return nn + DigitoModulo11(nn, 9, false);
}

std::string NumeroTituloFinaxis(std::string_view carteira, std::string_view numero) {
  const std::string nn = Zeros(numero, 10);
  return nn + DigitoP7(Zeros(carteira, 2) + nn);
}

std::string NumeroTituloItau(std::string_view agencia, std::string_view conta,
                             std::string_view carteira, std::string_view numero) {
  const std::string nn = Zeros(numero, 8);
  return nn + DigitoModulo10(Zeros(agencia, 4) + Zeros(conta, 5) + Zeros(carteira, 3) + nn);
}

std::string NumeroTituloCaixa(std::string_view carteira, std::string_view numero) {
  return Zeros(carteira, 2) + Zeros(numero, 15);
}

std::string NumeroTituloHsbc(std::string_view numero) {
  const std::string nn = Zeros(numero, 10);
  return nn + DigitoModulo11(nn, 7, false);
}

std::string NumeroTituloBicbanco(std::string_view agencia, std::string_view numero) {
  const std::string nn = Zeros(numero, 6);
  return nn + DigitoModulo11(Zeros(agencia, 4) + nn, 9, false);
}

std::string NumeroTituloUnibanco(std::string_view numero) {
  const std::string nn = Zeros(numero, 10);
  return nn + DigitoModulo11(nn, 9, false);
}

std::string NumeroTituloSafra(std::string_view numero) {
  const std::string nn = Zeros(numero, 8);
  return nn + DigitoModulo11Alternativo(nn);
}

std::string NumeroTituloRural(std::string_view identificacao, std::string_view numero) {
  const std::string nn = Zeros(numero, 7);
  return nn + DigitoPesos1973(Zeros(identificacao, 14) + nn);
}

std::string NumeroTituloCitibank(std::string_view numero) {
  const std::string nn = Zeros(numero, 11);
  return nn + DigitoModulo11(nn, 9, false);
}

std::string NumeroTituloSicredi(std::string_view agencia, std::string_view posto,
                                std::string_view beneficiario, std::string_view numero) {
  const std::string nn = Zeros(numero, 8);
  return nn + DigitoModulo11(Zeros(agencia, 4) + Zeros(posto, 2) + Zeros(beneficiario, 5) + nn, 9,
                             false);
}

std::string DigitoKobold(std::string_view chave) {
  return DigitoP7(SoNumeros(chave));
}

void RegisterCobranca(db::Connection& conn) {
  conn.RegisterRoutine("KAPRO_FIN.VALOR_ABATIMENTO_REMESSA",
                       SoLeitura(Funcao(4, ValorAbatimentoRemessa, kNumero)));
  conn.RegisterRoutine("KAPRO_FIN.VALOR_COMPLEMENTO",
                       SoLeitura(Funcao(2, ValorComplementoInstrucao, kNumero)));
  conn.RegisterRoutine("KAPRO_FIN.POSSUE_INSTRUCAO_REMESSA",
                       SoLeitura(Funcao(3, PossueInstrucaoRemessa, kNumero)));
  conn.RegisterRoutine("KAPRO_FIN.APENAS_INSTRUCAO_ABATIMENTO",
                       SoLeitura(Funcao(3, ApenasInstrucaoAbatimento, kNumero)));
  conn.RegisterRoutine("KAPRO_FIN.PARCELA", SoLeitura(Funcao(1, Parcela)));
  conn.RegisterRoutine("KAPRO_FIN.PKG_INSTRUCAO_COBRANCA.TROCA_INSTRUCAO_COBRANCA",
                       Funcao(3, TrocaInstrucaoCobranca));
  db::RoutineSpec remove = Funcao(0, RemoveInstrucaoRemessa);
  remove.MaxArgs = 1;
  conn.RegisterRoutine("KAPRO_FIN.PKG_INSTRUCAO_TITULO.REMOVE_INSTRUCAO_REMESSA",
                       std::move(remove));
  db::RoutineSpec aberto = SoLeitura(Funcao(1, ValorAberto, kNumero));
  aberto.MaxArgs = 2;
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", std::move(aberto));
  db::RoutineSpec atualizado = Funcao(1, ValorAtualizado, kNumero);
  atualizado.MaxArgs = 2;
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO", std::move(atualizado));
  for (auto [nome, corpo] : {std::pair{"KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA", &ValorMulta},
                             std::pair{"KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_MORA", &ValorMora}}) {
    db::RoutineSpec spec = SoLeitura(Funcao(1, corpo, kNumero));
    spec.MaxArgs = 2;
    conn.RegisterRoutine(nome, std::move(spec));
  }
  db::RoutineSpec liquidado = SoLeitura(Funcao(1, ValorLiquidado, kNumero));
  liquidado.MaxArgs = 3;  // the third argument, the index, is the title's own
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_LIQUIDADO", std::move(liquidado));
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.VALOR_CANCELADO",
                       Funcao(1, ValorCancelado, kNumero));
  conn.RegisterRoutine("KAPRO_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO",
                       Funcao(2, CodigoTransacao, kNumero));
  conn.RegisterRoutine("KAPRO_FIN.VALOR_INDICE", Funcao(2, ValorIndice, kNumero));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE",
      SoLeitura(Funcao(2, [](db::RoutineCall& c) { return Variant(SoNumeros(Texto(c.Arg(1)))); })));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_REMESSA.FORMATA_DATA_REMESSA", SoLeitura(Funcao(2, [](db::RoutineCall& c) {
        if (c.Arg(1).IsNullOrEmpty()) return Variant::Null();
        // Sicredi (748) takes the year in four digits, first.
        const bool sicredi = !c.Arg(0).IsNullOrEmpty() && c.Arg(0).AsInteger() == 748;
        return Variant(FormatDateTime(sicredi ? "yyyymmdd" : "ddmmyy", c.Arg(1).AsDateTime()));
      })));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRASIL", SoLeitura(Funcao(2, [](db::RoutineCall& c) {
        return Variant(NumeroTituloBrasil(Texto(c.Arg(0)), static_cast<int>(c.Arg(1).AsInteger())));
      })));
  conn.RegisterRoutine("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BRADESCO",
                       SoLeitura(Funcao(2, [](db::RoutineCall& c) {
                         return Variant(NumeroTituloBradesco(Texto(c.Arg(0)), Texto(c.Arg(1))));
                       })));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_SICOOB", SoLeitura(Funcao(3, [](db::RoutineCall& c) {
        return Variant(NumeroTituloSicoob(Texto(c.Arg(0)), Texto(c.Arg(1)), Texto(c.Arg(2))));
      })));
  conn.RegisterRoutine("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_FINAXIS",
                       SoLeitura(Funcao(2, [](db::RoutineCall& c) {
                         return Variant(NumeroTituloFinaxis(Texto(c.Arg(0)), Texto(c.Arg(1))));
                       })));
  conn.RegisterRoutine(
      "KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_ITAU", SoLeitura(Funcao(4, [](db::RoutineCall& c) {
        return Variant(
            NumeroTituloItau(Texto(c.Arg(0)), Texto(c.Arg(1)), Texto(c.Arg(2)), Texto(c.Arg(3))));
      })));
  conn.RegisterRoutine("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_KOBOLD",
                       SoLeitura(Funcao(1, [](db::RoutineCall& c) {
                         return Variant(DigitoKobold(Texto(c.Arg(0))));
                       })));
  // The nosso número as the bank prints it, from the title's bank number (and the wallet,
  // agency or account parts each bank's digit takes).
  const auto numero = [&conn](const char* nome, int argumentos, auto forma) {
    conn.RegisterRoutine(nome, SoLeitura(Funcao(argumentos, [forma](db::RoutineCall& c) {
                           std::array<std::string, 4> a;
                           for (size_t i = 0; i < a.size(); ++i) a[i] = Texto(c.Arg(i));
                           return Variant(forma(a));
                         })));
  };
  using Args = const std::array<std::string, 4>&;
  // The third argument (the account reads its returns through the component) numbers alike.
  numero("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BANCO_CEF", 3,
         [](Args a) { return NumeroTituloCaixa(a[0], a[1]); });
  numero("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_HSBC", 1,
         [](Args a) { return NumeroTituloHsbc(a[0]); });
  numero("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_BICBANCO", 2,
         [](Args a) { return NumeroTituloBicbanco(a[0], a[1]); });
  numero("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_UNIBANCO", 1,
         [](Args a) { return NumeroTituloUnibanco(a[0]); });
  numero("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_SAFRA", 1,
         [](Args a) { return NumeroTituloSafra(a[0]); });
  numero("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_RURAL", 2,
         [](Args a) { return NumeroTituloRural(a[0], a[1]); });
  numero("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_CITIBANK", 1,
         [](Args a) { return NumeroTituloCitibank(a[0]); });
  numero("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_SICREDI", 4,
         [](Args a) { return NumeroTituloSicredi(a[0], a[1], a[2], a[3]); });
  conn.RegisterRoutine("KAPRO_FIN.PKG_REMESSA.NUMERO_TITULO_SANTANDER",
                       SoLeitura(Funcao(1, [](db::RoutineCall& c) {
                         return Variant(NumeroTituloSantander(Texto(c.Arg(0))));
                       })));
  // One exchange with the boleto web service: title, sent, answer, result, message.
  conn.RegisterRoutine("KAPRO_FIN.PKG_HISTORICO_PLUGBOLETO.INSERIR_LOG",
                       Funcao(5, [](db::RoutineCall& c) {
                         c.Conn.ExecSQL(
                             "INSERT INTO KAPRO_FIN.HISTORICO_PLUGBOLETO (ID_HISTORICO_PLUGBOLETO, "
                             "SEQUENCIAL_TITULO_RECEBER, JSON_ENVIO, JSON_RETORNO, RESULTADO, "
                             "MENSAGEM, USUARIO, DATA_HORA) VALUES "
                             "(KAPRO_FIN.SQ_HISTORICO_PLUGBOLETO.NEXTVAL, :T, :E, :R, :S, :M, "
                             "USER, SYSDATE)",
                             {c.Arg(0), c.Arg(1), c.Arg(2), c.Arg(3), c.Arg(4)});
                         return Variant();
                       }));
}

}  // namespace kapro::database::routines
