/*
 * Works out what a payable title's modality rows already cover and decides whether one more or
 * changed row may be posted. One query reads the four totals, and ValorNovaModalidade turns them
 * into the amount a new row proposes. ChecaModalidade takes the same totals through its context
 * and runs its steps in a fixed order, stopping at the first refusal. The small readers at the top
 * let the steps treat an absent column, a null and an empty text alike. Several steps also write
 * to the row, and what they wrote before a later refusal is not undone here.
 */
#include "payables/regras_modalidade.h"

#include <set>

#include "core/Rotinas.h"
#include "core/format.h"
#include "payables/modalidade_pagamento.h"
#include "platform/data/query.h"

namespace kapro::pagar {

namespace {

// Selecting from DUAL gives exactly one row, and NVL turns the sum of no rows into 0, so a title
// without modalities still reads as four zeros. The two joins count a modality's value once for
// each matching payment item, while BAIXADA uses EXISTS so that a modality with several payments
// is counted once.
const char* const kSqlTotaisModalidade =
    "SELECT /*PRG #4044*/ "
    "(SELECT NVL(SUM(M.VALOR), 0) FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M "
    "WHERE M.SEQUENCIAL_TITULO_PAGAR = :T) LANCADO, "
    "(SELECT NVL(SUM(M.VALOR), 0) FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M "
    "JOIN KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE = "
    "M.ID_TITULO_PAGAR_MODALIDADE WHERE M.SEQUENCIAL_TITULO_PAGAR = :T AND I.RETORNO = 'R') "
    "REJEITADO, "
    "(SELECT NVL(SUM(M.VALOR), 0) FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M "
    "JOIN KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE = "
    "M.ID_TITULO_PAGAR_MODALIDADE WHERE M.SEQUENCIAL_TITULO_PAGAR = :T AND I.RETORNO = 'O') "
    "LIQUIDADO, "
    "(SELECT NVL(SUM(M.VALOR), 0) FROM KAPRO_FIN.TITULO_PAGAR_MODALIDADE M "
    "WHERE M.SEQUENCIAL_TITULO_PAGAR = :T AND EXISTS (SELECT 1 FROM KAPRO_FIN.PAGAMENTO_TITULO P "
    "WHERE P.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE)) BAIXADA "
    "FROM DUAL";

// An absent column gives the same empty text as a null one, so the checks also run on a dataset
// that does not carry every column.
std::string Texto(const data::DataSet& m, const char* coluna) {
  const data::Field* f = m.FindField(coluna);
  return f && !f->IsNull() ? f->AsString() : std::string();
}
bool Vazio(const data::DataSet& m, const char* coluna) {
  return RetiraEspacos(Texto(m, coluna)).empty();
}
// A code compared as a number; -1 when it is none.
int Codigo(const data::DataSet& m, const char* coluna) {
  // The number drops spaces and leading zeros: "05" and " 5 " both give 5. An empty code gives -1,
  // which matches no bank or form listed in the checks.
  return static_cast<int>(StrToIntDef(RetiraEspacos(Texto(m, coluna)), -1));
}
void Limpa(data::DataSet& m, const char* coluna) {
  if (data::Field* f = m.FindField(coluna)) f->Clear();
}
// A value as "0.00" prints it.
double DuasCasas(double v) {
  // Going through the text puts both sides of a comparison on the same two decimals, so != can be
  // used on them: 100.004 becomes "100.00" and then equals 100.
  return StrToFloat(FormatFloat("0.00", v));
}

std::optional<RecusaModalidade> Aviso(std::string mensagem, std::string foco = {}) {
  return RecusaModalidade{std::move(mensagem), false, std::move(foco)};
}
std::optional<RecusaModalidade> Erro(std::string mensagem) {
  return RecusaModalidade{std::move(mensagem), true, {}};
}

// The favoured party's CPF or CNPJ, when the configuration asks for it.
std::optional<RecusaModalidade> ChecaFavorecido(const data::DataSet& m, bool validar) {
  // Returns nothing when the check passes or does not apply. A row with neither the name nor the
  // document of a favoured party passes; once either is filled, a valid document is required.
  if (!validar) return std::nullopt;
  if (Vazio(m, "RAZAO_SOCIAL_FAVORECIDO") && Vazio(m, "CNPJ_CPF_FAVORECIDO")) return std::nullopt;
  const std::string documento = Texto(m, "CNPJ_CPF_FAVORECIDO");
  const bool vazio = RetiraEspacos(documento).empty();
  // Only "J" is checked as a CNPJ; any other person type, an empty one included, is checked as a
  // CPF.
  if (Texto(m, "TIPO_PESSOA_FAVORECIDO") == "J") {
    if (vazio || !ValidaCNPJ(documento)) return Erro("CNPJ do Favorecido inválido !");
  } else if (vazio || !ValidaCPF(documento)) {
    return Erro("CPF do Favorecido inválido !");
  }
  return std::nullopt;
}

// PIX forms 45 (key) and 47 (QR code) of the paying banks 237 and 341.
std::optional<RecusaModalidade> ChecaPix(data::DataSet& m, int banco, int modalidade) {
  // Other forms leave before anything is written, so the account type below is rewritten for PIX
  // rows only.
  if (modalidade != 45 && modalidade != 47) return std::nullopt;
  if (modalidade == 45) {
    std::string chave = Texto(m, "CHAVE_PIX");
    if (!Texto(m, "TIPO_CHAVE").empty() && chave.empty())
      return Aviso("O tipo de chave está marcado, necessário informar a chave pix.");
    if (const Rejeicao r = ChecaChavePix(Texto(m, "TIPO_CHAVE"), chave, false)) return Erro(*r);
  }
  const std::string conta = Texto(m, "TIPO_CONTA");
  // Runs before the mandatory fields are tested, so the row keeps the two-digit type even when one
  // of those tests refuses it. A value already "01" or "02" is left alone, which makes a second
  // pass harmless.
  if (conta == "1" || conta == "2") m.FieldByName("TIPO_CONTA").SetAsString("0" + conta);
  auto preenchidos = [&m](std::initializer_list<const char*> colunas) {
    for (const char* c : colunas)
      if (Texto(m, c).empty()) return false;
    return true;
  };
  const std::string fim =
      " são obrigatórios para a modalidade " + std::to_string(modalidade) + ".\r\nFavor Verificar!";
  // ChecaModalidade calls this for 237 and 341 only, so the else branch is bank 341. The
  // difference between the two is TIPO_CONTA, which 237 requires and 341 does not.
  if (banco == 237) {
    if (modalidade == 45 &&
        !preenchidos({"TIPO_CHAVE", "CHAVE_PIX", "TIPO_CONTA", "FINALIDADE_DOC"}))
      return Aviso("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço" + fim);
    if (modalidade == 47 && !preenchidos({"PIX_QRCODE", "TIPO_CONTA", "FINALIDADE_DOC"}))
      return Aviso("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço" + fim);
  } else {
    if (modalidade == 45 && !preenchidos({"TIPO_CHAVE", "CHAVE_PIX", "FINALIDADE_DOC"}))
      return Aviso("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço" + fim);
    if (modalidade == 47 && !preenchidos({"PIX_QRCODE", "FINALIDADE_DOC"}))
      return Aviso("Os Campos: Pix QR-CODE e Tipo de serviço" + fim);
  }
  return std::nullopt;
}

// A boleto paid through a CNAB 240 file needs its bar code and both dates.
std::optional<RecusaModalidade> ChecaBoleto(const data::DataSet& m) {
  auto data = [&m](const char* c) {
    const data::Field* f = m.FindField(c);
    // A date stored as 0 counts as not filled, just like a null.
    return f && !f->IsNull() && f->AsFloat() != 0;
  };
  if (Texto(m, "CODIGO_BARRA_BOLETO").empty())
    return Erro("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.");
  if (!data("DATA_VENCIMENTO_BOLETO"))
    return Erro("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.");
  if (!data("DATA_PAGAMENTO_BOLETO"))
    return Erro("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.");
  return std::nullopt;
}

void BancoDoBoleto(data::DataSet& m, int banco) {
  data::Field& f = m.FieldByName("CODIGO_BANCO");
  // Fills the bank only when it is null, so a boleto issued by another bank keeps its own code.
  if (f.IsNull()) f.SetAsFloat(banco);
}

}  // namespace

TotaisModalidade LeTotaisModalidade(db::Connection& conn, double titulo) {
  data::Query q(&conn);
  q.SQL.SetText(kSqlTotaisModalidade);
  q.ParamByName("T").SetAsFloat(titulo);
  q.Open();
  // The values are placed by position and must follow the order in which TotaisModalidade declares
  // its fields.
  return {q.FieldByName("LANCADO").AsFloat(), q.FieldByName("REJEITADO").AsFloat(),
          q.FieldByName("LIQUIDADO").AsFloat(), q.FieldByName("BAIXADA").AsFloat()};
}

double ValorNovaModalidade(double valorAtualizado, const TotaisModalidade& totais) {
  // With an updated value of 1000, 700 entered, 200 rejected and 100 settled, the live rows not
  // yet settled cover 700 - 200 - 100 = 400 and the new row proposes 600.
  return valorAtualizado - (totais.Total() - totais.Baixada);
}

std::optional<RecusaModalidade> ChecaModalidade(data::DataSet& m, const ContextoModalidade& c) {
  const int banco = Codigo(m, "CODIGO_BANCO_MODALIDADE");
  const int fornecedor = Codigo(m, "CODIGO_BANCO_FORNECEDOR");
  const std::string modalidade = RetiraEspacos(Texto(m, "MODALIDADE_PAGAMENTO"));
  // The form is kept both as text and as a number. The numeric lists accept "5" and "05" alike,
  // while the later text comparisons need the exact two digits.
  const int numero = Codigo(m, "MODALIDADE_PAGAMENTO");
  auto entre = [numero](std::initializer_list<int> codigos) {
    return std::set<int>(codigos).count(numero) > 0;
  };
  auto favorecido = [&] { return ChecaFavorecido(m, c.ValidarCnpjCpf); };

  // 1. Per paying bank.
  std::optional<RecusaModalidade> r;
  // For 1, 275, 341 and 409 the lists name the forms that skip the favoured party's document; for
  // 399 a FINALIDADE_DOC of 22 skips it. Bank 237 checks PIX first and 341 checks it last, which
  // decides the message shown when both would refuse. Banks without a case pass straight on.
  switch (banco) {
    case 237:
      if (!(r = ChecaPix(m, banco, numero))) r = favorecido();
      break;
    case 399:
      if (Codigo(m, "FINALIDADE_DOC") != 22) r = favorecido();
      break;
    case 1:
      if (!entre({11, 16, 17, 18, 21, 22, 23, 24})) r = favorecido();
      break;
    case 275:
      if (!entre({16, 17, 18, 22, 23, 24, 25, 26, 27})) r = favorecido();
      break;
    case 409:
      if (!entre({5, 6, 7})) r = favorecido();
      break;
    case 341:
      if (!entre({16, 17, 18, 19, 22, 25, 27, 28})) r = favorecido();
      if (!r) r = ChecaPix(m, banco, numero);
      break;
    default:
      break;
  }
  if (r) return r;

  // 3. The live modalities never pay more than the title's net value.
  const double vivo = c.Totais.Total() - c.Totais.Baixada;
  const double valor = m.FieldByName("VALOR").AsFloat();
  // An edited row is already inside the live total, so its old value comes out before the new one
  // goes in. With 400 live, changing a row from 150 to 250 gives 500, while inserting 250 gives
  // 650. A result equal to the net value is accepted.
  const double novo = c.Editando ? vivo - c.ValorAntigo + valor : vivo + valor;
  if (Arredonda(2, c.ValorLiquido) < Arredonda(2, novo))
    return Aviso("O valor a pagar não pode ser maior que o valor do título!", "VALOR");

  // 4. A boleto's amount is one of the title's.
  const double documento = DuasCasas(m.FieldByName("VALOR_DOCUMENTO").AsFloat());
  // The amount is compared only when it is above zero and the supplier's bank is not 33. Matching
  // any one of the original, open or updated values is enough.
  if (fornecedor != 33 && documento > 0 && documento != DuasCasas(c.Valor) &&
      documento != DuasCasas(c.ValorAberto) && documento != DuasCasas(c.ValorAtualizado))
    return Aviso(
        "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do "
        "Boleto. Verifique!",
        "MODALIDADE_PAGAMENTO");

  // 5. Bradesco's form 31 computes the account digits itself.
  if (fornecedor == 237 && modalidade == "31") {
    const std::string conta = Texto(m, "CONTA_CORRENTE_FORNECEDOR");
    // The digit is computed from the account text as it stands, so separators are refused before
    // the calculation and neither digit field is touched.
    if (conta.find_first_of(".-") != std::string::npos)
      return Aviso("Atenção! A Conta Corrente informada(" + conta +
                   ") possui caracteres especiais. Verifique o cadastro de Entidades!");
    m.FieldByName("DIGITO_AGENCIA_FORNECEDOR")
        .SetAsString(DigitoModulo11Peso7(Texto(m, "CODIGO_AGENCIA_FORNECEDOR")));
    m.FieldByName("DIGITO_CONTA_FORNECEDOR").SetAsString(DigitoModulo11Peso7(conta));
  }

  // 6. The paying bank.
  if (Texto(m, "CODIGO_BANCO_MODALIDADE").empty()) return Erro("É necessário informar o Banco! ");

  // 7. Forms only between accounts of one bank, or of two.
  const std::set<std::string> mesmoBanco399 = {"01", "02", "05", "07", "34", "30"};
  // A supplier without a bank code has -1 here, so it counts as a different bank: these forms
  // refuse it, and forms 03 and 31 below let it through.
  if (banco == 399 && mesmoBanco399.count(modalidade) && fornecedor != banco)
    return Aviso(
        "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco");
  if (banco == 399 && (modalidade == "03" || modalidade == "31") && fornecedor == banco)
    return Aviso(
        "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes");
  if (banco == 409 && (modalidade == "02" || modalidade == "03" || modalidade == "04") &&
      fornecedor != 409)
    return Aviso(
        "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco "
        "409-Unibanco!.");

  // 8. Per paying bank, the row completed.
  if (banco == 33 && modalidade != "11" && modalidade != "30" && modalidade != "31")
    Limpa(m, "CODIGO_BARRA_BOLETO");
  // The boleto's bank is filled for every form under this layout, but the bar code and dates are
  // demanded for form 11 only.
  if (banco == 237 && c.LeiautePagfor == "CNAB 240") {
    BancoDoBoleto(m, banco);
    if (modalidade == "11")
      if ((r = ChecaBoleto(m))) return r;
  }
  if (banco == 756) {
    // Bank 756 has no case in the switch above, so its favoured party is checked here, after the
    // value and account rules.
    if ((r = favorecido())) return r;
    BancoDoBoleto(m, banco);
    if (modalidade == "11")
      if ((r = ChecaBoleto(m))) return r;
    // Only form 16 keeps the tax reference and the INSS parameters; changing the row to another
    // form empties them.
    if (modalidade != "16")
      for (const char* coluna : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS",
                                 "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"})
        Limpa(m, coluna);
  }
  return std::nullopt;
}

}  // namespace kapro::pagar
