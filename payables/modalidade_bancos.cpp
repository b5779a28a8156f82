/*
 * Applies the payment-form rules of four banks to one record, in two steps that both read the form
 * from MODALIDADE_PAGAMENTO and pick a branch by looking that code up in text lists. The panel
 * step returns what the page should show and, while the record is being edited or inserted, writes
 * proposed values into it. The reset step works on inserted records alone: it clears the column
 * groups the chosen form doesn't use, then writes defaults. It carries the previously handled form
 * in a string owned by the caller, so that string must persist between calls.
 */
#include "payables/modalidade_bancos.h"

#include <initializer_list>
#include <string_view>

#include "framework/db/helpers.h"

namespace kapro::pagar {

namespace {

using Estado = data::DataSetState;

// The gate for the panel step's writes: in another state, such as browsing, the panel is still
// decided but the record is left untouched.
bool Editando(const data::DataSet& m) {
  return m.State() == Estado::Edit || m.State() == Estado::Insert;
}

std::string Texto(const data::DataSet& m, const char* coluna) {
  return m.FieldByName(coluna).AsString();
}

void Limpa(data::DataSet& m, std::initializer_list<const char*> colunas) {
  for (const char* c : colunas) m.FieldByName(c).Clear();
}

void Define(data::DataSet& m, const char* coluna, const char* valor) {
  m.FieldByName(coluna).SetAsString(valor);
}

// The record's column groups the reset step clears.
void LimpaBoleto(data::DataSet& m) {
  Limpa(m, {"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO", "LINHA_DIGITAVEL_BLOCO1",
            "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
            "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
}
void LimpaTributo(data::DataSet& m) {
  Limpa(m, {"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL",
            "CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE",
            "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "EXERCICIO", "VALOR_OUTRAS_ENTIDADES"});
}
void LimpaInss(data::DataSet& m) {
  Limpa(m, {"CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
            "ID_PARAMETRO_PAGAMENTO_INSS"});
}
void LimpaTransferencia(data::DataSet& m) {
  Limpa(m, {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED",
            "INDICATIVO_FORMA_PAGAMENTO"});
}
void LimpaConta(data::DataSet& m) {
  Limpa(m, {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
            "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
}

// The clearing house of a DOC ("03") or a TED.
const char* Camara(const std::string& m) {
  // Whatever isn't "03" gives "018", so callers first test the code against a list of forms with a
  // fixed clearing house. Sofisa's "44", for example, gets "018".
  return m == "03" ? "700" : "018";
}

// Banrisul's and Sofisa's tax page: the period by form, the reference and payment code only
// for the DARF.
void Tributo(PainelBanco& p, const std::string& m) {
  p.Pagina = SubPaginaBanco::Tributo;
  // Forms 16 and 18 take a full day of eight digits; the rest, such as 17, take month and year in
  // six.
  const bool dia = NaLista(m, "16, 18");
  p.LegendaExercicio = dia ? "Exercício (DDMMAAAA)" : "Exercício (MMAAAA)";
  p.TamanhoExercicio = dia ? 8 : 6;
  p.ReferenciaVisivel = m == "16";
}

}  // namespace

bool BancoListaDoBanco(int banco) {
  return banco == 41 || banco == 422 || banco == 637 || banco == 756;
}

// Compares whole items, and trims spaces from the items but not from `codigo`, so a padded code
// doesn't match. `lista` must not be null, since the string_view is built from it.
bool NaLista(const std::string& codigo, const char* lista) {
  if (codigo.empty()) return false;
  const std::string_view itens(lista);
  // For "01, 03" the first pass cuts 0 to 2 and moves to 3; the second cuts " 03", trims it to
  // "03" and moves to 7, past the size of 6, which ends the loop. With `<=` an empty list or a
  // trailing comma gives one empty item, which can't equal a non-empty code.
  for (size_t inicio = 0; inicio <= itens.size();) {
    size_t fim = itens.find(',', inicio);
    if (fim == std::string_view::npos) fim = itens.size();
    std::string_view item = itens.substr(inicio, fim - inicio);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item == codigo) return true;
    inicio = fim + 1;
  }
  return false;
}

// A bank or form that matches no branch returns the default panel: no sub-page, and the
// clearing-house choice enabled.
PainelBanco PassoPainelBanco(int banco, data::DataSet& m) {
  PainelBanco p;
  const std::string codigo = Texto(m, "MODALIDADE_PAGAMENTO");
  const bool editando = Editando(m);
  const bool inserindo = m.State() == Estado::Insert;
  const bool comBanco = m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsFloat() > 0;
  // Must run before the branches below, which write their own clearing house: done later, it would
  // erase what they propose. It repeats on each run while the record is being inserted.
  if ((banco == 41 || banco == 422) && inserindo) Limpa(m, {"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
  if (banco == 41) {
    if (NaLista(codigo, "01, 03, 05, 10, 41, 43, 45")) {
      p.Pagina = SubPaginaBanco::Credito;
      p.BancoCredito = comBanco;
      // Of the forms on this page, only "01" and "10" leave the choice of clearing house open.
      p.CamaraHabilitada = !NaLista(codigo, "03, 05, 41, 43, 45");
      // DOC forms take 700 and TED forms 018; "01" keeps the clearing house its clerk chose.
      if (NaLista(codigo, "01, 03, 05, 41, 43")) {
        if (editando && NaLista(codigo, "03, 05")) Define(m, "CODIGO_COMPENSACAO", "700");
        if (editando && NaLista(codigo, "41, 43")) Define(m, "CODIGO_COMPENSACAO", "018");
      } else if (codigo == "45") {
        p.PixHabilitado = true;
        p.CamaraHabilitada = false;
        if (editando) Define(m, "CODIGO_COMPENSACAO", "009");
      }
    } else if (NaLista(codigo, "20, 30, 31")) {
      p.Pagina = SubPaginaBanco::Titulo;
    } else if (codigo == "11") {
      p.Pagina = SubPaginaBanco::Contas;
    } else if (NaLista(codigo, "16, 17, 18")) {
      Tributo(p, codigo);
    }
  } else if (banco == 422) {
    if (NaLista(codigo, "CC, DOC, TED, CHQ")) {
      p.Pagina = SubPaginaBanco::Credito;
      p.BancoCredito = comBanco;
      p.CamaraHabilitada = false;
      if (codigo == "CHQ") {
        p.LegendaPagina = "Cheque Administrativo";
      } else {
        p.LegendaPagina = "DOC / TED / Crédito em Conta";
        // DOC gives "01", TED "02" and CC "03". CHQ never gets here, so it has no clearing house
        // proposed.
        if (editando)
          Define(m, "CODIGO_COMPENSACAO", codigo == "DOC" ? "01" : codigo == "TED" ? "02" : "03");
      }
      if (editando) {
        Define(m, "TIPO_DOCUMENTO", "OUT");
        Define(m, "INDICATIVO_FORMA_PAGAMENTO", "01");
      }
    } else if (NaLista(codigo, "CAB, COB")) {
      p.Pagina = SubPaginaBanco::Titulo;
      p.LegendaPagina = "Liquidação de cobrança";
      // Unlike the account page above, which overwrites both columns, the title page only fills
      // them when empty, so a value already chosen stays.
      if (editando && Texto(m, "TIPO_DOCUMENTO").empty()) Define(m, "TIPO_DOCUMENTO", "OUT");
      if (editando && Texto(m, "INDICATIVO_FORMA_PAGAMENTO").empty())
        Define(m, "INDICATIVO_FORMA_PAGAMENTO", "01");
    }
  } else if (banco == 637 || banco == 756) {
    const bool sofisa = banco == 637;
    const char* const contas = sofisa ? "01, 03, 04, 05, 41, 43, 44, 50, 70" : "01, 03, 05, 41, 43";
    const char* const camaras = sofisa ? "03, 41, 43, 44" : "03, 41, 43";
    if (NaLista(codigo, contas)) {
      p.Pagina = SubPaginaBanco::Credito;
      p.BancoCredito = comBanco;
      if (NaLista(codigo, camaras)) {
        p.CamaraHabilitada = false;
        // Written in Edit only: on an inserted record PassoLimpezaBanco sets the same value for
        // these forms.
        if (m.State() == Estado::Edit) Define(m, "CODIGO_COMPENSACAO", Camara(codigo));
      } else if (editando) {
        m.FieldByName("CODIGO_COMPENSACAO").Clear();
      }
    } else if (NaLista(codigo, "30, 31")) {
      p.Pagina = SubPaginaBanco::Titulo;
    } else if (codigo == "11") {
      p.Pagina = SubPaginaBanco::Contas;
    } else if (NaLista(codigo,
                       sofisa ? "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27" : "16, 17, 18")) {
      // Sicoob shares this page with 16 to 18 only. Sofisa's extra forms 19 to 27 fall into the
      // six-digit period and hide the reference.
      Tributo(p, codigo);
    } else if (sofisa && NaLista(codigo, "45, 47")) {
      p.Pagina = SubPaginaBanco::Pix;
      p.PixHabilitado = codigo == "45";
      p.QrCodeHabilitado = codigo == "47";
      if (editando) Define(m, "FINALIDADE_DOC", "01");
    }
  }
  return p;
}

// Outside Insert it returns at once with `Agiu` false, and neither the record nor `anterior`
// changes. `banco` must be one that BancoListaDoBanco accepts, because the form lists below fall
// through to Safra's codes for an unknown number.
LimpezaBanco PassoLimpezaBanco(db::Connection& conn, int banco, data::DataSet& m,
                               std::string& anterior, const Variant& fornecedor) {
  LimpezaBanco r;
  if (m.State() != Estado::Insert) return r;
  r.Agiu = true;
  const std::string codigo = Texto(m, "MODALIDADE_PAGAMENTO");
  Define(m, "TIPO_PESSOA_FAVORECIDO", "F");
  // This default lasts only where LimpaTributo isn't called, as on the tax forms; the account and
  // title branches clear it again.
  Define(m, "TIPO_CONTRIBUINTE", "2");
  // A bank number of zero becomes null, so the column reads as not filled in.
  if (!m.FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull() &&
      m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsFloat() == 0)
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
  if (banco == 422) {
    Define(m, "INDICATIVO_FORMA_PAGAMENTO", "01");
    Define(m, "TIPO_DOCUMENTO", "OUT");
  }
  // A record coming from a form outside `lista` loses its bar-code type.
  auto descarta = [&](const char* lista) {
    r.DescartaTitulo = true;
    if (lista && !anterior.empty() && !NaLista(anterior, lista)) {
      m.FieldByName("ID_TIPO_CODBAR").Clear();
      r.LimpaRotulosTitulo = true;
    }
  };
  const bool sofisa = banco == 637, sicoob = banco == 756;
  const char* contas = banco == 41 ? "01, 03, 10, 41, 43, 45"
                       : sofisa    ? "01, 03, 05, 41, 43, 44, 50, 70"
                       : sicoob    ? "01, 03, 05, 41, 43"
                                   : "CC, DOC, TED, CHQ";
  // Null for Safra, which has no tax forms here; the tax branch tests the pointer before calling
  // NaLista, which can't take null.
  const char* tributos = banco == 41 || sicoob ? "16, 17, 18"
                         : sofisa              ? "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27"
                                               : nullptr;
  if (NaLista(codigo, contas)) {
    LimpaBoleto(m);
    LimpaTributo(m);
    LimpaInss(m);
    m.FieldByName("VALOR_DOCUMENTO").Clear();
    if (banco == 422) {
      m.FieldByName("FINALIDADE_DOC").Clear();
      descarta(nullptr);
      anterior = codigo;
      return r;
    }
    m.FieldByName("INDICATIVO_FORMA_PAGAMENTO").Clear();
    descarta(banco == 41 ? "01, 10, 03, 41, 43, 45"
             : sofisa    ? "01, 03, 05, 41, 43, 44"
                         : "01, 03, 05, 41, 43");
    // Banrisul keeps values already in the record and fills only the empty ones; Sofisa and Sicoob
    // are overwritten with these defaults.
    for (const auto& [coluna, valor] :
         {std::pair{"FINALIDADE_TED", "5"}, std::pair{"FINALIDADE_DOC", "20"},
          std::pair{"COMP_TIPO_SERVICO", "01"}})
      if (banco != 41 || Texto(m, coluna).empty()) Define(m, coluna, valor);
    Define(m, "INDICATIVO_FORMA_PAGAMENTO", "01");
    // Set only in this branch. Elsewhere the optional stays empty, which tells the caller that no
    // decision was made about the control.
    r.CamaraHabilitada = true;
    if (NaLista(codigo, banco == 41 ? "03, 41, 43, 10"
                        : sofisa    ? "03, 41, 43, 44"
                                    : "03, 41, 43")) {
      r.CamaraHabilitada = false;
      Define(m, "CODIGO_COMPENSACAO", Camara(codigo));
    } else {
      m.FieldByName("CODIGO_COMPENSACAO").Clear();
    }
    anterior = codigo;
    if (banco == 41 && codigo == "45") {
      // PIX: only a key of bank details keeps the account; the supplier's key fills an empty one.
      Define(m, "CODIGO_COMPENSACAO", "009");
      if (Texto(m, "TIPO_CHAVE") != "05") {
        LimpaConta(m);
        Limpa(m, {"TIPO_CHAVE", "CHAVE_PIX"});
      }
      Limpa(m, {"PIX_QRCODE", "LINHA_DIGITAVEL_BOLETO", "LINHA_DIGITAVEL_BLOCO1",
                "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
                "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
      // For key types other than "05" both columns were just cleared, so both are looked up from
      // the supplier. With "05" the type is filled, and only an empty key is looked up.
      for (const char* coluna : {"CHAVE_PIX", "TIPO_CHAVE"})
        if (Texto(m, coluna).empty())
          m.FieldByName(coluna).SetAsString(BuscaValorCampo(conn, "KAPRO_MAT.FORNECEDOR", coluna,
                                                            "Codigo_Fornecedor", "", fornecedor)
                                                .AsString());
    }
    return r;
  }
  if (NaLista(codigo, banco == 41 ? "20, 30, 31" : banco == 422 ? "CAB, COB" : "30, 31")) {
    if (banco == 422) {
      // Leaves out INDICATIVO_FORMA_PAGAMENTO, which LimpaTransferencia would clear, so the "01"
      // set for Safra above survives.
      Limpa(m, {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED"});
    } else {
      LimpaTransferencia(m);
    }
    LimpaTributo(m);
    LimpaInss(m);
    LimpaBoleto(m);
    if (banco == 422) {
      Limpa(m, {"FINALIDADE_DOC", "ID_TIPO_CODBAR"});
      r.LimpaRotulosTitulo = true;
    } else {
      Define(m, "FINALIDADE_DOC", "3");
    }
    anterior = codigo;
    return r;
  }
  if (tributos && NaLista(codigo, tributos)) {
    LimpaTransferencia(m);
    LimpaBoleto(m);
    Limpa(m, {"ID_TIPO_CODBAR", "VALOR_DOCUMENTO"});
    r.DescartaTitulo = true;
    r.LimpaRotulosTitulo = true;
    // Form 16 keeps its reference number and INSS parameters. LimpaTributo isn't called for the
    // tax forms, so the other tax columns keep what they hold.
    if (codigo != "16") {
      m.FieldByName("NUMERO_REFERENCIA_TRIBUTO").Clear();
      LimpaInss(m);
    }
    Define(m, "FINALIDADE_DOC", "3");
    anterior = codigo;
    return r;
  }
  if (sofisa && NaLista(codigo, "45, 47")) {
    // The panel opens the key for "45" and the QR code for "47", so both are emptied along with
    // the account, and no value from another form stays behind a disabled control.
    LimpaConta(m);
    Limpa(m, {"TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "LINHA_DIGITAVEL_BOLETO",
              "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
              "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
  }
  return r;
}

}  // namespace kapro::pagar
