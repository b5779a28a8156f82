// Ferlux: every invoice of the run in one document after the print dialog, on the form
// component's own geometry; the item rows from line 28 with or without the IPI columns, the
// promotional-discount subtotal, the remarks, the totals and the additional tax data (the ICMS
// summary with the freight apart, or the transport service's block), the bottom lines. Each
// invoice is marked, numbered and committed after its page, reprints too; a preview writes
// nothing.
#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;
using print::TTipoFonte;

const char* const kDinheiro = "###,###,##0.00";

// The ICMS base and tax of an invoice of company 6, when it has tax.
const char* const kSqlBaseEmpresa6 = R"(SELECT /*PRG#0000*/ SUM(TS.BASE_CALCULO) AS BASE_CALCULO,
  SUM(TS.IMPOSTO_DEBITADO) AS IMPOSTO_DEBITADO
FROM KAPRO_FIS.TRIBUTACAO_SAIDA TS
JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = TS.SEQUENCIAL_NOTA_SAIDA
WHERE TS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA AND TS.CODIGO_TIPO_IMPOSTO = 1
  AND NS.CODIGO_EMPRESA = 6
HAVING SUM(TS.IMPOSTO_DEBITADO) > 0)";

// Reads NUMERO_FORMULARIO, which the page callback defines on the invoice, so that assignment must
// come before the header and the bottom number are printed.
std::string Numero(const Registro& r) {
  return FormatFloat("000000", r.Numero("NUMERO_FORMULARIO"));
}

bool Juridica(const Registro& r) {
  return r.Texto("TIPO_PESSOA") == "J";
}

// Besides the invoice's own columns it reads NUMERO_FORMULARIO, IMPRIME_TIPO_NOTA and
// UTILIZA_SELO_FISCAL, which the page callback has to define first.
const Bloco kCabecalho = {
    Lit(8, 105, "XX").Se([](const Registro& r) {
      const double tipo = r.Numero("IMPRIME_TIPO_NOTA");
      return tipo == 1 || tipo == 3;
    }),
    Calc(7, 148, Numero).Em(TTipoFonte::expandido),
    Txt(14, 5, "DESCRICAO_NATUREZA_OPERACAO").Corta(40).Em(TTipoFonte::comp17),
    Txt(14, 48, "CODIGO_NATUREZA_OPERACAO"),
    Txt(17, 5, "NOME_CLIENTE"),
    Calc(17, 115, [](const Registro& r) { return DocumentoCliente(r, false); }),
    Txt(17, 150, "DATA_EMISSAO"),
    Txt(19, 5, "ENDERECO_CLIENTE"),
    Txt(19, 85, "BAIRRO_CLIENTE"),
    Txt(19, 128, "CEP_CLIENTE"),
    Txt(19, 150, "DATA_SAIDA"),
    Txt(21, 5, "CIDADE_CLIENTE"),
    Txt(21, 70, "FONE_CLIENTE"),
    Txt(21, 98, "UF_CLIENTE"),
    Calc(21, 120,
         [](const Registro& r) {
           // A customer who is not a legal entity prints as ISENTO even when a state registration
           // is on file.
           return Juridica(r) ? r.Texto("INSCRICAO_ESTADUAL_CLIENTE") : std::string("ISENTO");
         }),
    Calc(24, 9,
         [](const Registro& r) {
           return "ESTA NF ACOMPANHA SELO FISCAL N. " + r.Texto("SELO_FISCAL");
         })
        .Se([](const Registro& r) { return r.Numero("UTILIZA_SELO_FISCAL") == 1; }),
    Lit(26, 65, "NCM"),
};

// The item columns with the IPI columns (IMPRIME_IPI_NOTA 1) and without them.
Bloco Produto(bool ipi) {
  // The two IPI fields at 148 and 154 need room, so the variant with them moves the columns from
  // the weight on to the left: the item total, for example, stands at 127 instead of 147. The
  // code, description and NCM stay put.
  Bloco b = {
      Num(0, 5, "CODIGO_PRODUTO", "#######").Alinha(7),
      Txt(0, 15, "DESCRICAO").Corta(40),
      Txt(0, 60, "CODIGO_NCM").Alinha(8),
      Num(0, ipi ? 70 : 77, "PESO_LIQUIDO", "#,###,###.000").Alinha(12),
      Txt(0, ipi ? 86 : 92, "CODIGO_SITUACAO_TRIBUTARIA"),
      Txt(0, ipi ? 92 : 97, "CODIGO_UNIDADE_MEDIDA").Corta(3),
      Num(0, ipi ? 95 : 105, "QUANTIDADE", "00#.###").Alinha(7),
      Num(0, ipi ? 103 : 121, "VALOR_UNITARIO", kDinheiro).Alinha(10),
      Num(0, ipi ? 127 : 147, "TOTAL_ITEM", kDinheiro).Alinha(10),
      Num(0, ipi ? 142 : 159, "ALIQUOTA_ICMS", "##0.00"),
  };
  if (ipi)
    b = b + Bloco{Num(0, 148, "ALIQUOTA_IPI", "##0.00"),
                  Num(0, 154, "VALOR_IPI", "##0.00").Alinha(8, Ajuste::CompletaEsquerda)};
  return b;
}
// Both variants are built once at start-up, and each invoice picks one by its company's IPI
// setting.
const Bloco kProdutoIpi = Produto(true);
const Bloco kProduto = Produto(false);

// The ICMS boxes are "0,00" under substitution tax, but for a SOAP company.
bool SemIcms(const Registro& r) {
  // RAMO_ATIVIDADE is not an invoice column; the page callback defines it from the invoice's
  // company before the totals are printed.
  return r.Numero("BASE_ICMS_SUBSTITUICAO") > 0 && r.Texto("RAMO_ATIVIDADE") != "SOAP";
}

Bloco Totais(bool ipi) {
  // Only the two boxes in this column, the substitution tax and the IPI total, shift with the IPI
  // setting.
  const int colunaIpi = ipi ? 116 : 120;
  return {
      Txt(43, 45, "OBSERVACOES"),
      Calc(45, 26,
           [](const Registro& r) {
             return SemIcms(r) ? std::string("0,00")
                               : FormatFloat(kDinheiro, r.Numero("BASE_ICMS"));
           }),
      Calc(45, 60,
           [](const Registro& r) {
             // Stricter than the base box beside it: an invoice that does not show its ICMS
             // separately prints zero tax while its base may still appear.
             if (SemIcms(r) || r.Numero("DESTACA_ICMS") != 1) return std::string("0,00");
             return FormatFloat(kDinheiro, r.Numero("IMPOSTO_ICMS"));
           }),
      Num(45, 85, "BASE_ICMS_SUBSTITUICAO", kDinheiro),
      Num(45, colunaIpi, "IMPOSTO_ICMS_SUBSTITUICAO", kDinheiro),
      Num(45, 148, "TOTAL_PRODUTOS", kDinheiro),
      Calc(47, 26,
           [](const Registro& r) {
             // The freight box is filled only for this category; for other invoices it reads zero,
             // whatever freight they carry.
             return r.Numero("CATEGORIA_SEROSA") == 1 ? FormatFloat(kDinheiro, r.Numero("FRETE"))
                                                      : std::string("0,00");
           }),
      Lit(47, 60, "0,00"),
      Num(47, 85, "DESPESAS_ACESSORIAS", kDinheiro),
      Num(47, colunaIpi, "VALOR_TOTAL_IPI", kDinheiro),
      Num(47, 148, "VALOR_TOTAL", kDinheiro),
      Txt(50, 9, "RAZAO_SOCIAL_TRANSPORTADORA"),
      Txt(50, 94, "TIPO_FRETE"),
      Txt(50, 103, "PLACA_VEICULO").Em(TTipoFonte::comp12),
      Txt(50, 138, "CGC_TRANSPORTADORA"),
      Txt(52, 9, "ENDERECO_TRANSPORTADORA"),
      Txt(52, 79, "CIDADE_TRANSPORTADORA"),
      Txt(52, 124, "UF_TRANSPORTADORA"),
      Txt(52, 138, "INSCRICAO_ESTADUAL_TRANSP"),
      Txt(54, 20, "QUANTIDADE_VOLUMES"),
      Calc(54, 34,
           [](const Registro& r) {
             // The stripped copy serves only to detect a blank text; a real one prints with its
             // spacing intact.
             const std::string especie = RetiraEspacos(r.Texto("ESPECIE_VOLUMES"));
             return especie.empty() ? std::string("DIVERSOS") : r.Texto("ESPECIE_VOLUMES");
           }),
      Num(54, 130, "PESO_BRUTO", "###.000"),
      Calc(54, 152,
           [](const Registro& r) {
             // PESO_NOTA comes from the weight query run by the page callback. When it is missing
             // or zero, the invoice's own net weight is used.
             const double peso =
                 r.Numero("PESO_NOTA") > 0 ? r.Numero("PESO_NOTA") : r.Numero("PESO_LIQUIDO");
             return FormatFloat("###.000", peso);
           }),
  };
}
const Bloco kTotaisIpi = Totais(true);
const Bloco kTotais = Totais(false);

// BASE and IMPOSTO are not query columns: Adicionais defines them on each row, with or without the
// freight taken out.
const Bloco kResumo = {
    Txt(0, 10, "CODIGO_NATUREZA_OPERACAO").Alinha(7, Ajuste::CompletaEsquerda),
    Num(0, 19, "BASE", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
    Txt(0, 32, "OBSERVACAO").Alinha(22, Ajuste::CompletaDireita),
    Num(0, 57, "IMPOSTO", "#,###,##0.00").Alinha(12, Ajuste::CompletaEsquerda),
    Num(0, 74, "ALIQUOTA", "##0.00"),
};

// Up to `partes` pieces of `pedaco` characters of the text's joined lines at column 9, each on
// the next line.
void EmPartes(print::TRDprint& rd, int& linha, const std::string& texto, int pedaco, int partes) {
  // linha is the caller's counter and ends on the next free line, so successive texts stack up.
  // Empty pieces use no line. With pieces of 139, a text of 300 characters gives 139, 139 and 22;
  // anything past the last piece is dropped.
  const std::string junto = RemoveQuebraLinha(texto);
  for (int k = 0; k < partes; ++k) {
    const std::string parte = Trecho(junto, k * pedaco + 1, pedaco);
    if (parte.empty()) continue;
    rd.Imp(linha++, 9, parte);
  }
}

// The promotional discount's subtotal below the items; the line the remarks start on.
int Desconto(print::TRDprint& rd, const Registro& n, int linha, int itens, double produtos) {
  // linha arrives as the line after the last item, so exactly ten items start the block on 28 + 10
  // = 38. Other counts use fixed lines.
  const int s = itens < 10 ? 35 : itens == 10 ? linha : itens <= 12 ? 36 : 37;
  const double desconto = n.Numero("DESCONTO_PROMOCIONAL");
  if (desconto > 0) {
    rd.Imp(s, 121, "SUBTOTAL.........: ");
    rd.Imp(s, 147, AlinhaDireita(FormatFloat(kDinheiro, produtos), 10));
    rd.Imp(s + 1, 121, "DESCONTO (" + FormatFloat("##0.00", desconto) + "%) :");
    // The discount is a percentage: products of 1000 at 5 give 50. The closing total is read from
    // the invoice and not worked out from these two amounts.
    rd.Imp(s + 1, 147, AlinhaDireita(FormatFloat(kDinheiro, produtos * desconto / 100), 10));
    rd.Imp(s + 2, 147, "................. ");
    rd.Imp(s + 3, 121, "VALOR TOTAL......: ");
    rd.Imp(s + 3, 147, AlinhaDireita(FormatFloat(kDinheiro, n.Numero("VALOR_TOTAL")), 10));
  }
  // The remarks' starting line depends on the item count alone, whether or not a discount was
  // printed.
  if (itens == 10) return linha;
  return itens > 12 ? 41 : 39;
}

// The additional tax data by the company's base percentage; the line it ends on.
int Adicionais(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd, const Registro& n,
               const Registro& param, const Registro& frete) {
  // A zero percentage gives the ICMS summary; a positive one gives the transport block, provided
  // the company prints freight.
  const double base = param.Numero("PERCENTUAL_BASE");
  const double valorFrete = n.Numero("FRETE");
  const double aliquotaFrete = frete.Numero("ALIQUOTA_ICMS");
  const bool imprimeFrete = param.Numero("IMPRIME_FRETE_NOTA") == 1;
  const bool serosa = n.Numero("CATEGORIA_SEROSA") == 1;
  int linha = 0;
  if (base == 0) {
    rd.Imp(57, 10, "Nat. Op. Base Calculo dos PRODUTOS   Valor do ICMS PRODUTOS  Aliquota");
    linha = 57;
    // Rows keep their amounts when freight is not shown apart, or when a Serosa invoice has no
    // ICMS worked out on it. Otherwise the freight comes out: a base of 1000 with tax 120, freight
    // 100 at 12 percent, prints 900 and 108.
    const bool comoEsta =
        (!imprimeFrete && !serosa) || (n.Numero("CALCULA_ICMS_SOBRE_FRETE") == 0 && serosa);
    // Each row is taken by value because two fields are added to it before printing.
    for (Registro t : Executa(conn, form, Comando::Resumo,
                              {{"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}})) {
      t.Define("BASE", Variant(comoEsta ? t.Numero("BASE_CALCULO")
                                        : t.Numero("BASE_CALCULO") - valorFrete));
      t.Define("IMPOSTO",
               Variant(comoEsta ? t.Numero("IMPOSTO_DEBITADO")
                                : t.Numero("IMPOSTO_DEBITADO") - aliquotaFrete * valorFrete / 100));
      Imprime(rd, kResumo, t, ++linha);
    }
    // Wider than the case in which freight is deducted: a Serosa invoice gets this line even when
    // its rows were left as they are.
    if (imprimeFrete || serosa) {
      ++linha;
      rd.Imp(linha, 10, "Base Cálculo FRETE:");
      rd.Imp(linha, 30, AlinhaDireita(FormatFloat("##,##0.00", valorFrete), 9));
      rd.Imp(linha, 42, "Valor ICMS Frete:");
      rd.Imp(linha, 58,
             AlinhaDireita(FormatFloat("##,##0.00", aliquotaFrete * valorFrete / 100), 9));
      rd.Imp(linha, 67, " Aliq:");
      rd.Imp(linha, 74, FormatFloat("##0.00", aliquotaFrete));
    }
  } else if (base > 0 && imprimeFrete) {
    // Pads on the left to 12 characters so that the amounts line up under one another.
    auto dinheiro = [](double v) { return CompletaEsquerda(FormatFloat("#,###,##0.00", v), 12); };
    rd.Imp(57, 10, "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)");
    rd.Imp(58, 10, "VALOR DA PRESTACAO R$        " + dinheiro(valorFrete));
    linha = 58;
    const auto ufs = Executa(conn, form, Comando::PesquisaEmpresa,
                             {{"CODIGO_EMPRESA", n.Valor("CODIGO_EMPRESA")},
                              {"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
    // The retained tax appears only when the company's state differs from the invoice's. With a
    // percentage of 80, freight 500 and a rate of 12, the base is 400 and the tax 48. The
    // responsibility line then falls on 61 instead of 59.
    if (!ufs.empty() && ufs[0].Texto("UF_EMPRESA") != ufs[0].Texto("UF_NOTA")) {
      const double baseFrete = base * valorFrete / 100;
      rd.Imp(59, 10, "BASE DE CALCULO    R$        " + dinheiro(baseFrete));
      rd.Imp(60, 10, "ICMS A SER RETIDO  R$        " + dinheiro(aliquotaFrete * baseFrete / 100));
      linha = 60;
    }
    ++linha;
    // Freight type F prints a blank in place of the sentence but still takes the line, so what
    // follows keeps its place.
    rd.Imp(linha, 10,
           form.TipoFreteAtual() == "F"
               ? std::string(" ")
               : std::string("RESPONSAVEL PELO ICMS - VENTREL EXPORT. DE ALIM. E LOGISTICA LTDA"));
  }
  return linha;
}

}  // namespace

void ImprimeNotaSaidaFerlux(db::Connection& conn, TF_Nota_Faturada& form) {
  // Selects the item query further down: two of the calculation methods share one query and any
  // other value uses the common one.
  const std::string calculo = LeConfiguracao(conn, "calculo_faturamento").AsString();
  // Cancelling the dialog leaves before the document is opened, so no page is printed and no
  // invoice is numbered.
  if (!form.ExecutaPrintDialog()) return;
  print::TRDprint& rd = form.Componente(0);
  rd.Abrir();
  // Settled once, so every invoice of the run uses the same item query.
  const Comando itens =
      calculo == "METODO_C" || calculo == "METODO_F" ? Comando::ItemNotaMetodoC : Comando::ItemNota;
  PaginaPorNota(
      conn, form, rd, NotasDaChave(conn, form), Comando::AtualizaNotaC, false,
      [&](Registro& n, double numero) {
        const Variant seq = n.Valor("SEQUENCIAL_NOTA_SAIDA");
        const Parametros daNota = {{"SEQUENCIAL_NOTA_SAIDA", seq}};
        // These definitions must precede the header block, which reads the number, the type mark
        // and the seal setting from the invoice record.
        n.Define("NUMERO_FORMULARIO", Variant(numero));
        // The parameters are those of the current company, while the line of business further down
        // is looked up by the invoice's own company.
        const Parametros empresa = {{"CODIGO_EMPRESA", EmpresaAtual(conn)}};
        auto parametros = Executa(conn, form, Comando::Parametros, empresa);
        Registro param = parametros.empty() ? Registro() : parametros[0];
        n.Define("IMPRIME_TIPO_NOTA", param.Valor("IMPRIME_TIPO_NOTA"));
        n.Define("UTILIZA_SELO_FISCAL", param.Valor("UTILIZA_SELO_FISCAL"));
        Imprime(rd, kCabecalho, n);

        const bool ipi = param.Numero("IMPRIME_IPI_NOTA") == 1;
        int linha = 28;
        int contagem = 0;
        // Keeps the last item row, whose TOTAL_PRODUTOS feeds the discount and whose TIPO_FRETE
        // feeds the freight query. An invoice without items leaves it an empty record.
        Registro ultimo;
        for (const Registro& i : Executa(conn, form, itens, daNota)) {
          Imprime(rd, ipi ? kProdutoIpi : kProduto, i, linha++);
          ++contagem;
          ultimo = i;
        }
        // From here linha is where the remarks begin, no longer the line after the items.
        linha = Desconto(rd, n, linha, contagem, ultimo.Numero("TOTAL_PRODUTOS"));
        if (!n.Nulo("OBSERVACOES_CORPO")) EmPartes(rd, linha, n.Texto("OBSERVACOES_CORPO"), 150, 3);
        // Either check is enough to switch the remarks query; the second is not called when the
        // first already gives a positive result.
        const bool marchant = form.VerificaMarchant() > 0 || form.VerificaDistribuicao() > 0;
        for (const Registro& o :
             Executa(conn, form,
                     marchant ? Comando::ObservacaoMarchant : Comando::ObservacaoMetodoC, daNota))
          EmPartes(rd, linha, o.Texto("OBSERVACAO"), 139, 3);

        parametros = Executa(conn, form, Comando::Parametros, empresa);
        param = parametros.empty() ? Registro() : parametros[0];
        const auto frete =
            Executa(conn, form, Comando::Frete,
                    {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", ultimo.Valor("TIPO_FRETE")}});
        const auto peso = Executa(conn, form, Comando::PesoNota, daNota);
        const std::string ramo = RamoAtividadeEmpresa(conn, n.Numero("CODIGO_EMPRESA"));
        // The totals block reads RAMO_ATIVIDADE and PESO_NOTA, so both are defined before it is
        // printed. A missing weight row is stored as null.
        n.Define("RAMO_ATIVIDADE", Variant(ramo));
        n.Define("PESO_NOTA", peso.empty() ? Variant::Null() : peso[0].Valor("PESO_LIQUIDO"));
        Imprime(rd, ipi ? kTotaisIpi : kTotais, n);

        linha = Adicionais(conn, form, rd, n, param, frete.empty() ? Registro() : frete[0]);
        const auto base6 = Executa(conn, kSqlBaseEmpresa6, daNota);
        // The query returns no row for a company other than 6 or for an invoice without tax, and
        // the line is then left out.
        if (!base6.empty() && !base6[0].Nulo("BASE_CALCULO"))
          rd.Imp(++linha, 10,
                 "BASE ICMS(R$ " + FormatFloat("##,###,##0.00", base6[0].Numero("BASE_CALCULO")) +
                     ")");
        if (ramo == "SOAP") {
          rd.Imp(++linha, 10,
                 "O DESTINATARIO DEVERA, COM RELACAO AS OPERACOES C/ MERCADORIAS RECEBIDAS");
          rd.Imp(++linha, 10,
                 "COM IMPOSTO RETIDO, ESCRITURAR O DOCUMENTO FISCAL NOS TERMOS DO ARTIGO 278");
          rd.Imp(++linha, 10, "DO RICMS.");
        }
        rd.Imp(++linha, 10, "FAVOR DEVOLVER O CANHOTO CARIMBADO E ASSINADO POR EXTENSO E DATADO.");
        ++linha;
        // Order number, region and date are three prints on one line at fixed columns, so a long
        // value could run into the next.
        rd.Imp(linha, 10, "Pedido No. - " + n.Texto("NUMERO_PEDIDO"));
        rd.Imp(linha, 33, " - " + n.Texto("SEQUENCIAL_REGIAO_VENDA"));
        rd.Imp(linha, 38, " - " + n.Texto("DATA_PEDIDO"));
        if (n.Numero("CODIGO_EMPRESA") == 60)
          rd.Imp(69, 115, "Pedido No. - " + n.Texto("NUMERO_PEDIDO"));
        // Stands at a fixed place on the bottom of the form, whatever line the texts above ended
        // on.
        rd.ImpF(68, 107, Numero(n), TTipoFonte::expandido);
      });
  // Closes the document opened before the loop; opening and closing stay outside PaginaPorNota so
  // that all the invoices share one document.
  rd.Fechar();
}

}  // namespace kapro::prints::saida
