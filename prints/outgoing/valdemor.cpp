// Valdemor: every invoice of the run on its one page of a document opened after the print
// dialog; the item rows from line 23 with no page break, the remarks word-wrapped on a line set
// by the row count, the totals and carrier, the ICMS summary or the transport service's block,
// the foot. Every printed invoice, a reprint too, takes its form number through Q_Atualiza_Nota;
// a preview writes nothing.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"
#include "prints/returns/devolucao.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;

const char* const kDinheiro = "###,###,##0.00";

// Used at the top and at the foot of the page so both show the same six-digit number: 1234 prints
// as 001234.
std::string Numero(const Registro& r) {
  return FormatFloat("000000", r.Numero("NUMERO_FORMULARIO"));
}

// Besides the invoice's own columns this block reads NUMERO_FORMULARIO, UTILIZA_SELO_FISCAL and
// INSCRICAO_FORMATADA, which the page callback defines first.
const Bloco kCabecalho = {
    Lit(2, 61, "XX"),
    Calc(2, 88, Numero),
    Txt(7, 2, "DESCRICAO_NATUREZA_OPERACAO").Corta(28),
    Txt(7, 31, "CODIGO_NATUREZA_OPERACAO"),
    Txt(10, 2, "NOME_ENTIDADE_CLIENTE"),
    Calc(10, 62, devolucao::DocumentoDestinatario),
    Txt(10, 86, "DATA_EMISSAO"),
    Txt(12, 2, "ENDERECO_CLIENTE"),
    Txt(12, 53, "BAIRRO_CLIENTE"),
    Txt(12, 73, "CEP_CLIENTE"),
    Txt(12, 86, "DATA_SAIDA"),
    Txt(14, 2, "CIDADE_CLIENTE"),
    Txt(14, 37, "FONE_CLIENTE"),
    Txt(14, 57, "UF_CLIENTE"),
    Txt(14, 62, "INSCRICAO_FORMATADA"),
    Calc(15, 10,
         [](const Registro& r) {
           return "ESTA NF ACOMPANHA SELO FISCAL N. " + r.Texto("SELO_FISCAL");
         })
        .Se([](const Registro& r) { return r.Numero("UTILIZA_SELO_FISCAL") == 1; }),
};

const Bloco kItem = {
    Num(0, 1, "CODIGO_PRODUTO", "#####").Alinha(5),
    Txt(0, 7, "DESCRICAO").Corta(40),
    Txt(0, 51, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 55, "CODIGO_UNIDADE_MEDIDA").Corta(3),
    Num(0, 57, "QUANTIDADE", "00#.###").Alinha(7),
    Num(0, 65, "PESO_LIQUIDO", "#####.00").Alinha(6),
    Num(0, 72, "VALOR_UNITARIO", "###,##0.00").Alinha(8),
    Num(0, 83, "TOTAL_ITEM", kDinheiro).Alinha(10),
    Num(0, 94, "ALIQUOTA_ICMS", "#0"),
};

// Printed after the items and remarks, at fixed lines, because its freight, weight and last-item
// columns are filled from queries that run after the item loop.
const Bloco kTotais = {
    Txt(38, 40, "OBSERVACOES"),
    Num(40, 14, "BASE_ICMS", kDinheiro),
    Num(40, 30, "IMPOSTO_ICMS", kDinheiro),
    Lit(40, 55, "0,00"),
    Lit(40, 70, "0,00"),
    Num(40, 82, "TOTAL_PRODUTOS", kDinheiro),
    Calc(42, 14,
         [](const Registro& r) {
           // Both conditions must hold for the freight to be hidden: a flag of 0 and a type other
           // than 1. With flag 0 and type 1, or with flag 1 and type 2, the FRETE amount is
           // printed.
           if (r.Numero("IMPRIME_FRETE_NOTA") == 0 && r.Numero("TIPO_FRETE_DESTINO") != 1)
             return std::string("0,00");
           return FormatFloat(kDinheiro, r.Numero("FRETE"));
         }),
    Lit(42, 30, "0,00"),
    Num(42, 55, "DESPESAS_ACESSORIAS", kDinheiro),
    Num(42, 70, "VALOR_TOTAL_IPI", kDinheiro),
    Num(42, 82, "VALOR_TOTAL", kDinheiro),
    Txt(45, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
    Txt(45, 57, "TIPO_FRETE"),
    Txt(45, 59, "PLACA_VEICULO"),
    Txt(45, 75, "CGC_TRANSPORTADORA"),
    Txt(47, 2, "ENDERECO_TRANSPORTADORA"),
    Txt(47, 48, "CIDADE_TRANSPORTADORA"),
    Txt(47, 70, "UF_TRANSPORTADORA"),
    Txt(47, 75, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(49, 10, "QUANTIDADE_VOLUMES"),
    Calc(49, 20,
         [](const Registro& r) {
           // The value tested is the quantity on the last item row, not the number of rows: 1
           // prints the invoice's own ESPECIE_VOLUMES, while 2.5 prints DIVERSOS.
           return r.Numero("QUANTIDADE_ULTIMO_ITEM") <= 1 ? r.Texto("ESPECIE_VOLUMES")
                                                          : std::string("DIVERSOS");
         }),
    Num(49, 67, "PESO_BRUTO", "###.000"),
    Num(49, 84, "PESO_NOTA", "###.000"),
    Calc(51, 20, [](const Registro& r) { return "Pedido No. - " + r.Texto("NUMERO_PEDIDO"); }),
    Calc(61, 86, Numero),
    Txt(63, 20, "NOME_CLIENTE"),
    Calc(63, 75,
         [](const Registro& r) { return "R$ " + FormatFloat(kDinheiro, r.Numero("VALOR_TOTAL")); }),
};

// Pads to 12 characters on the left so amounts line up on their decimals; an amount that formats
// to eight characters gets four spaces in front.
std::string Valor12(double v) {
  return CompletaEsquerda(FormatFloat("#,###,##0.00", v), 12);
}

// The ICMS summary by the company's base percentage: the ICMS rows (less the freight when the
// company prints it), or the transport service's block.
void Resumo(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Registro& n,
            const Registro& param, double aliquotaFrete) {
  // PERCENTUAL_BASE picks the layout. Zero gives the ICMS summary, with or without freight; a
  // positive value gives the transport block, and only if the company prints freight. Any other
  // combination prints nothing here.
  const double base = param.Numero("PERCENTUAL_BASE");
  const bool imprimeFrete = param.Numero("IMPRIME_FRETE_NOTA") == 1;
  const double frete = n.Numero("FRETE");
  if (base == 0) {
    rd.Imp(52, 2, "Nat Op Base Calc ICMS  Valor do ICMS Aliq");
    int linha = 52;
    for (const Registro& t :
         Executa(conn, form, Comando::Resumo,
                 {{"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}})) {
      ++linha;
      rd.Imp(linha, 2, CompletaEsquerda(t.Texto("CODIGO_NATUREZA_OPERACAO"), 7));
      if (!imprimeFrete) {
        rd.Imp(linha, 10, Valor12(t.Numero("BASE_CALCULO")));
        rd.Imp(linha, 25, Valor12(t.Numero("IMPOSTO_DEBITADO")));
        rd.Imp(linha, 39, FormatFloat("##0.00", t.Numero("ALIQUOTA")));
      } else {
        rd.Imp(linha, 11, Valor12(t.Numero("BASE_CALCULO") - frete));
        rd.Imp(linha, 24, CompletaDireita(t.Texto("OBSERVACAO"), 22));
        rd.Imp(linha, 49, Valor12(t.Numero("IMPOSTO_DEBITADO") - aliquotaFrete * frete / 100));
        rd.Imp(linha, 66, FormatFloat("##0.00", t.Numero("ALIQUOTA")));
      }
    }
    // The freight line follows the last summary row: after two rows, on 53 and 54, it lands on 55,
    // and with no rows it takes 53.
    if (imprimeFrete) {
      ++linha;
      rd.Imp(linha, 2, "Base de Cálculo do Frete: ");
      rd.Imp(linha, 31, Valor12(frete));
      rd.Imp(linha, 57, "ICMS Frete: ");
      // The rate is a percentage, hence the division: 12 on a freight of 100 gives 12.00.
      rd.Imp(linha, 66, Valor12(aliquotaFrete * frete / 100));
    }
  } else if (base > 0 && imprimeFrete) {
    // The base is a percentage of the freight, and the tax below is taken on that reduced base.
    // With a base of 80, a freight of 200 and a rate of 12, the block shows 200.00, 160.00 and
    // 19.20.
    const double baseFrete = base * frete / 100;
    rd.Imp(52, 2, "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)");
    rd.Imp(53, 5, "VALOR DA PRESTACAO R$        " + Valor12(frete));
    rd.Imp(54, 5, "BASE DE CALCULO    R$        " + Valor12(baseFrete));
    rd.Imp(55, 5, "ICMS A SER RETIDO  R$        " + Valor12(aliquotaFrete * baseFrete / 100));
  }
}

}  // namespace

void ImprimeNotaSaidaValdemor(db::Connection& conn, TF_Nota_Faturada& form) {
  // Read once, ahead of the dialog, so the same item query serves every invoice of the run.
  const std::string calculo = LeConfiguracao(conn, "calculo_faturamento").AsString();
  // Cancelling the dialog leaves before the document is opened, so there is nothing to close and
  // no invoice is touched.
  if (!form.ExecutaPrintDialog()) return;
  print::TRDprint& rd = form.Componente(0);
  // The page size, font and column setting are assigned while the document is still closed, and
  // then apply to the whole run.
  rd.TamanhoQteLinhas = 66;
  rd.TamanhoQteColunas = 166;
  rd.FonteTamanhoPadrao = print::TSize::S12cpp;
  rd.CortaColunas = false;
  rd.Abrir();
  // One document spans the run: PaginaPorNota calls the callback with an invoice and its form
  // number, and the document is closed after it returns. The callback holds references to locals
  // of this function, so it must not outlive the call.
  PaginaPorNota(
      conn, form, rd, NotasDaChave(conn, form), Comando::AtualizaNota, false,
      [&](Registro& n, double numero) {
        const Variant seq = n.Valor("SEQUENCIAL_NOTA_SAIDA");
        const Parametros daNota = {{"SEQUENCIAL_NOTA_SAIDA", seq}};
        // The computed columns have to be on the record before the header is printed, since the
        // header's fields look them up by name.
        n.Define("NUMERO_FORMULARIO", Variant(numero));
        const Parametros empresa = {{"CODIGO_EMPRESA", EmpresaAtual(conn)}};
        auto parametros = Executa(conn, form, Comando::Parametros, empresa);
        n.Define("UTILIZA_SELO_FISCAL",
                 parametros.empty() ? Variant::Null() : parametros[0].Valor("UTILIZA_SELO_FISCAL"));
        n.Define("INSCRICAO_FORMATADA", Variant(InscricaoFormatada(conn, n)));
        Imprime(rd, kCabecalho, n);

        int linha = 23;
        int contagem = 0;
        // Keeps a copy of the last item row, because the rows themselves are gone once the loop
        // ends. Its freight type and quantity are needed further down; with no items it stays an
        // empty record.
        Registro ultimo;
        // Only the exact configuration value METODO_J selects the other item query; any other
        // text, an empty one included, uses ItemNota.
        for (const Registro& i : Executa(
                 conn, form, calculo == "METODO_J" ? Comando::ItemNotaMetodoC : Comando::ItemNota,
                 daNota)) {
          Imprime(rd, kItem, i, linha++);
          ++contagem;
          ultimo = i;
        }
        if (contagem != 10) linha = contagem < 10 ? 34 : contagem <= 12 ? 35 : 36;
        // A positive result from either check is enough to switch the observation query below.
        const bool marchant = form.VerificaMarchant() > 0 || form.VerificaDistribuicao() > 0;
        if (!n.Nulo("OBSERVACOES_CORPO"))
          for (const std::string& l : QuebraEmLinhas(n.Texto("OBSERVACOES_CORPO"), 61))
            rd.Imp(linha++, 11, l);
        // These lines carry on from the same linha, so they follow the invoice's own remarks, or
        // take their place when OBSERVACOES_CORPO is null.
        for (const Registro& o :
             Executa(conn, form,
                     marchant ? Comando::ObservacaoMarchant : Comando::ObservacaoMetodoC, daNota))
          for (const std::string& l : QuebraEmLinhas(o.Texto("OBSERVACAO"), 61))
            rd.Imp(linha++, 11, l);

        // Run again and stored in the same variable, so the freight flag and base percentage used
        // below come from this result and not from the one behind the header.
        parametros = Executa(conn, form, Comando::Parametros, empresa);
        const Registro param = parametros.empty() ? Registro() : parametros[0];
        n.Define("IMPRIME_FRETE_NOTA", param.Valor("IMPRIME_FRETE_NOTA"));
        // The freight type comes from the last item row, which is why this query waits for the
        // item loop.
        const auto frete =
            Executa(conn, form, Comando::Frete,
                    {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", ultimo.Valor("TIPO_FRETE")}});
        n.Define("TIPO_FRETE_DESTINO",
                 frete.empty() ? Variant::Null() : frete[0].Valor("TIPO_FRETE"));
        const auto peso = Executa(conn, form, Comando::PesoNota, daNota);
        n.Define("PESO_NOTA", peso.empty() ? Variant::Null() : peso[0].Valor("PESO_LIQUIDO"));
        n.Define("QUANTIDADE_ULTIMO_ITEM", ultimo.Valor("QUANTIDADE"));
        Imprime(rd, kTotais, n);
        // With no freight row the rate passed is 0, so the tax computed on the freight in Resumo
        // comes out as zero.
        Resumo(conn, form, rd, n, param, frete.empty() ? 0 : frete[0].Numero("ALIQUOTA_ICMS"));
      });
  rd.Fechar();
}

}  // namespace kapro::prints::saida
