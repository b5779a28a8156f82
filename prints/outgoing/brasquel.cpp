// Brasquel: the invoices of the form's `clausula_in` in one document after the set-up dialog,
// each from a new page: the installments two to a line, the order's item rows over pages with
// the carried amount and the asterisks of a page that continues, the totals, carrier and the
// order's remark, the form number in the stub; every printed invoice marked (serie "U" when forms
// are numbered by hand, and the typed number then advances twice per invoice).
#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/exceptions.h"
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

// The invoice once, with its customer, carrier, order and load list.
const char* const kSqlNota = R"(SELECT /*PRG#4492*/ NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA,
  NOTA_SAIDA.NOTA_SAIDA, NOTA_SAIDA.SEQUENCIAL_PEDIDO, NOTA_SAIDA.SITUACAO, NOTA_SAIDA.DATA_SAIDA,
  NOTA_SAIDA.DATA_EMISSAO, NOTA_SAIDA.TOTAL_PRODUTOS, NOTA_SAIDA.VALOR_TOTAL,
  NOTA_SAIDA.OBSERVACOES, NOTA_SAIDA.DESCONTO, NOTA_SAIDA.FRETE, NOTA_SAIDA.DESPESAS_ACESSORIAS,
  NOTA_SAIDA.OBSERVACOES_CORPO, NOTA_SAIDA.OBSERVACOES_ADICIONAIS, NOTA_SAIDA.QUANTIDADE_VOLUMES,
  NOTA_SAIDA.ESPECIE_VOLUMES, NOTA_SAIDA.MARCA,
  CASE WHEN NOTA_SAIDA.TIPO_FRETE = 'C' THEN '1' ELSE '2' END AS TIPO_FRETE,
  NOTA_SAIDA.PESO_BRUTO, NOTA_SAIDA.PESO_LIQUIDO, C.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE,
  C.ENDERECO || ' ' || C.NUMERO AS ENDERECO_CLIENTE, C.BAIRRO AS BAIRRO_CLIENTE,
  C.CGC AS CGC_CLIENTE, C.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_CLIENTE, C.FONE AS FONE_CLIENTE,
  C.CIDADE AS CIDADE_CLIENTE, C.CEP AS CEP_CLIENTE, C.TIPO_PESSOA, C.UF AS UF_CLIENTE, C.SUFRAMA,
  T.SEQUENCIAL_TRANSPORTADORA, NVL(T.RAZAO_SOCIAL, 'O PROPRIO') AS RAZAO_SOCIAL_TRANSPORTADORA,
  T.ENDERECO || ' ' || T.NUMERO AS ENDERECO_TRANSPORTADORA, T.BAIRRO AS BAIRRO_TRANSPORTADORA,
  T.CIDADE AS CIDADE_TRANSPORTADORA, T.UF AS UF_TRANSPORTADORA, T.CGC AS CGC_TRANSPORTADORA,
  T.INSCRICAO_ESTADUAL AS INSCRICAO_ESTADUAL_TRANSP, P.PEDIDO_CLIENTE, P.OBSERVACAO_NOTA,
  P.DESCONTO_ESPECIAL, R.PLACA_VEICULO, NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO,
  NO.NOME AS DESCRICAO_NATUREZA_OPERACAO,
  KAPRO_FIS.ALIQUOTA_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS ALIQUOTA_ICMS,
  KAPRO_FIS.BASE_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS BASE_ICMS,
  KAPRO_FIS.VALOR_ICMS(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS IMPOSTO_ICMS,
  KAPRO_FIS.VALOR_IPI(NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA) AS VALOR_TOTAL_IPI
FROM KAPRO_MAT.NOTA_SAIDA NOTA_SAIDA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NOTA_SAIDA.CODIGO_CLIENTE
LEFT JOIN KAPRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NOTA_SAIDA.SEQUENCIAL_PEDIDO
LEFT JOIN KAPRO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NOTA_SAIDA.SEQUENCIAL_ROMANEIO
LEFT JOIN KAPRO_VEN.TRANSPORTADORA T
  ON T.SEQUENCIAL_TRANSPORTADORA = NOTA_SAIDA.SEQUENCIAL_TRANSPORTADORA
LEFT JOIN KAPRO_MAT.NATUREZA_OPERACAO NO
  ON TO_CHAR(NO.CODIGO_NATUREZA_OPERACAO) = NOTA_SAIDA.CODIGO_NATUREZA_OPERACAO
WHERE NOTA_SAIDA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)";

const char* const kSqlEntidadeTransportadora = R"( SELECT E.TIPO_ENTIDADE, E.CPF_CNPJ
 FROM KAPRO_VEN.ENTIDADE E,
 KAPRO_VEN.TRANSPORTADORA T
 WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSP
 AND E.ID_ENTIDADE = T.ID_ENTIDADE )";

const char* const kSqlMarcaSerieU = R"(UPDATE KAPRO_MAT.NOTA_SAIDA
   SET SITUACAO = 'I' ,
       SERIE = 'U'
 WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA )";

const char* const kSqlMarca = R"(UPDATE KAPRO_MAT.NOTA_SAIDA
   SET SITUACAO = 'I'
 WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA )";

std::string Numero(const Registro& r) {
  return TextoNumero(r.Numero("NUMERO_FORMULARIO"));
}

std::string Cnpj(std::string cgc) {
  return cgc.empty() ? cgc : FormataCNPJ(cgc);
}

const Bloco kCabecalho = {
    Lit(2, 90, "XX"),
    Calc(3, 124, Numero),
    Txt(7, 2, "DESCRICAO_NATUREZA_OPERACAO"),
    Txt(7, 47, "CODIGO_NATUREZA_OPERACAO"),
    Txt(10, 2, "RAZAO_SOCIAL_CLIENTE"),
    Calc(10, 90, devolucao::DocumentoDestinatario),
    Txt(10, 125, "DATA_EMISSAO"),
    Txt(12, 2, "ENDERECO_CLIENTE"),
    Txt(12, 65, "BAIRRO_CLIENTE"),
    Txt(12, 104, "CEP_CLIENTE"),
    Txt(12, 125, "DATA_SAIDA").Corta(10),
    Txt(14, 2, "CIDADE_CLIENTE"),
    Txt(14, 84, "UF_CLIENTE"),
    Txt(14, 90, "INSCRICAO_ESTADUAL_CLIENTE"),
    Txt(14, 126, "HORA_IMPRESSAO"),
};

const Bloco kItem = {
    Txt(0, 1, "CODIGO_PRODUTO").Alinha(8, Ajuste::CompletaEsquerda),
    Txt(0, 10, "NOME_PRODUTO").Corta(50),
    Txt(0, 62, "CLASSIFICACAO_FISCAL"),
    Txt(0, 67, "CODIGO_SITUACAO_TRIBUTARIA"),
    Txt(0, 74, "CODIGO_UNIDADE_MEDIDA"),
    Num(0, 84, "QUANTIDADE", ",0.00").Alinha(6, Ajuste::CompletaEsquerda),
    Num(0, 95, "VALOR_UNITARIO", "#,##0.00####").Alinha(12, Ajuste::CompletaEsquerda),
    Num(0, 119, "VALOR_TOTAL_PRODUTO", "##,###,##0.00#").Alinha(14, Ajuste::CompletaEsquerda),
    Calc(0, 132,
         [](const Registro& r) {
           return r.Nulo("ALIQUOTA_ICMS") ? std::string("%")
                                          : FormatFloat("0", r.Numero("ALIQUOTA_ICMS")) + "%";
         })
        .Alinha(5, Ajuste::CompletaEsquerda),
};

Bloco Estrelas() {
  return Repete(42, {14, 40, 63, 93, 123}, "******") + Repete(44, {14, 40, 63, 93, 123}, "******") +
         Bloco{Lit(47, 6, "****************"),
               Lit(47, 82, "***"),
               Lit(47, 102, "***"),
               Lit(47, 87, "********"),
               Lit(47, 114, "********"),
               Lit(49, 6, "****************"),
               Lit(49, 65, "****************"),
               Lit(49, 102, "***"),
               Lit(49, 114, "*********"),
               Lit(51, 6, "***"),
               Lit(51, 28, "*****"),
               Lit(51, 103, "*******"),
               Lit(51, 127, "*******")};
}
const Bloco kEstrelas = Estrelas();

Campo Dinheiro(int linha, int coluna, const char* coluna_dados, int largura) {
  return Num(linha, coluna, coluna_dados, kDinheiro).Alinha(largura, Ajuste::CompletaEsquerda);
}

const Bloco kTotais = {
    Dinheiro(42, 10, "BASE_ICMS", 15),
    Dinheiro(42, 35, "IMPOSTO_ICMS", 15),
    Lit(42, 72, "0,00"),
    Lit(42, 99, "0,00"),
    Dinheiro(42, 114, "TOTAL_PRODUTOS", 21),
    Dinheiro(44, 10, "FRETE", 15),
    Lit(44, 72, "0,00"),
    Dinheiro(44, 91, "VALOR_TOTAL_IPI", 12),
    Dinheiro(44, 114, "VALOR_TOTAL", 21),
    Txt(47, 2, "RAZAO_SOCIAL_TRANSPORTADORA"),
    Txt(47, 81, "TIPO_FRETE"),
    Txt(47, 85, "PLACA_VEICULO"),
    Txt(47, 107, "DOCUMENTO_TRANSPORTADORA"),
    Txt(49, 2, "ENDERECO_TRANSPORTADORA"),
    Txt(49, 64, "CIDADE_TRANSPORTADORA"),
    Txt(49, 101, "UF_TRANSPORTADORA"),
    Txt(49, 107, "INSCRICAO_ESTADUAL_TRANSP"),
    Txt(51, 4, "QUANTIDADE_VOLUMES"),
    Txt(51, 21, "ESPECIE_VOLUMES"),
    Num(51, 103, "PESO_BRUTO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Num(51, 126, "PESO_LIQUIDO", "#,##0.000").Alinha(9, Ajuste::CompletaEsquerda),
    Calc(54, 10, [](const Registro& r) { return RemoveQuebraLinha(r.Texto("OBSERVACAO_NOTA")); }),
    Calc(63, 124, Numero),
};

// The carrier's tax number from its entity by the entity's type, else the carrier's own as a
// CNPJ.
std::string DocumentoTransportadora(db::Connection& conn, const Registro& n) {
  if (!n.Nulo("SEQUENCIAL_TRANSPORTADORA")) {
    const auto entidade = Executa(conn, kSqlEntidadeTransportadora,
                                  {{"SEQUENCIAL_TRANSP", n.Valor("SEQUENCIAL_TRANSPORTADORA")}});
    if (!entidade.empty()) {
      std::string cpfCnpj = entidade[0].Texto("CPF_CNPJ");
      if (cpfCnpj.empty()) return cpfCnpj;
      return entidade[0].Texto("TIPO_ENTIDADE") == "J" ? FormataCNPJ(cpfCnpj) : FormataCPF(cpfCnpj);
    }
  }
  return Cnpj(n.Texto("CGC_TRANSPORTADORA"));
}

// The titles two to a line from line 17.
void Parcelas(db::Connection& conn, TF_Nota_Faturada& form, print::TRDprint& rd,
              const Registro& n) {
  constexpr int kColunas[2][3] = {{2, 24, 44}, {66, 88, 108}};
  const auto titulos = Executa(conn, form, Comando::TituloNota,
                               {{"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
  for (size_t k = 0; k < titulos.size(); ++k) {
    const int linha = 17 + static_cast<int>(k / 2);
    const int* c = kColunas[k % 2];
    rd.Imp(linha, c[0], titulos[k].Texto("NUMERO_TITULO"));
    rd.Imp(linha, c[1], titulos[k].Texto("VENCIMENTO"));
    rd.Imp(linha, c[2],
           CompletaEsquerda(FormatFloat(kDinheiro, titulos[k].Numero("VALOR_PARCELA")), 21));
  }
}

// The order's rows from line 21: 18 on the first page, 17 after a carried amount; a page full
// with more than 17 rows in the invoice turns (its asterisks and stub), so a full sheet never runs
// over the totals.
void Itens(print::TRDprint& rd, const Registro& n, const std::vector<Registro>& itens) {
  const bool varias = itens.size() > 17;
  int linha = 20;
  int naPagina = 0;
  double transportado = 0;
  bool continuacao = false;
  bool pendente = false;
  for (const Registro& i : itens) {
    ++linha;
    if (pendente && transportado > 0) {
      rd.Imp(linha, 10, "DE TRANSPORTE .....  " + FormatFloat(kDinheiro, transportado));
      continuacao = true;
      pendente = false;
      ++linha;
    }
    ++naPagina;
    if (i.Numero("ID_ITEM_SAIDA_PRODUTO") != 0) {
      Imprime(rd, kItem, i, linha);
      transportado += i.Numero("VALOR_TOTAL_PRODUTO");
    } else if (!i.Nulo("OBSERVACAO")) {
      rd.Imp(linha + 1, 15, RemoveQuebraLinha(i.Texto("OBSERVACAO")));
      ++naPagina;
      ++linha;
    }
    if (naPagina > (continuacao ? 16 : 17) && varias) {
      pendente = true;
      ++linha;
      rd.Imp(linha, 28, "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", transportado));
      Imprime(rd, kEstrelas, n);
      rd.Imp(63, 124, Numero(n));
      rd.Novapagina();
      Imprime(rd, kCabecalho, n);
      linha = 20;
      naPagina = 0;
    }
  }
}

}  // namespace

void ImprimeNotaSaidaBrasquel(db::Connection& conn, TF_Nota_Faturada& form) {
  std::vector<Registro> notas = NotasDaLista(conn, form, kSqlNota);
  print::TRDprint& rd = form.Componente(2);
  rd.TamanhoQteLinhas = 66;
  rd.TamanhoQteColunas = 136;
  rd.FonteTamanhoPadrao = print::TSize::S17cpp;
  rd.Abrir();
  if (!rd.Setup()) {
    if (rd.Aberto()) rd.Descarta(0);
    Abort();
  }
  for (size_t k = 0; k < notas.size(); ++k) {
    Registro& n = notas[k];
    const size_t paginasAntes = rd.Documento().pages.size() - 1;
    NaTransacao(
        conn, rd,
        [&] {
          if (form.controla_formulario == 0) form.numero_nota_inicial = n.Numero("NOTA_SAIDA");
          n.Define("NUMERO_FORMULARIO", Variant(form.numero_nota_inicial));
          n.Define("HORA_IMPRESSAO", Variant(FormatDateTime("hh:nn:ss", Now())));
          const auto itens = Executa(conn, form, Comando::ItemPedido,
                                     {{"SEQ_NOTA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
          Imprime(rd, kCabecalho, n);
          Parcelas(conn, form, rd, n);
          Itens(rd, n, itens);
          n.Define("DOCUMENTO_TRANSPORTADORA", Variant(DocumentoTransportadora(conn, n)));
          Imprime(rd, kTotais, n);
          // A preview writes nothing; a printed invoice is marked, reprint or not.
          if (rd.OpcoesPreview.Preview) return false;
          Executa(conn, form.controla_formulario != 0 ? kSqlMarcaSerieU : kSqlMarca,
                  {{"SEQUENCIAL_NOTA_SAIDA", n.Valor("SEQUENCIAL_NOTA_SAIDA")}});
          return true;
        },
        paginasAntes);
    if (!rd.OpcoesPreview.Preview) {
      if (form.controla_formulario != 0) form.numero_nota_inicial += 1;
      const Variant controla = LeConfiguracao(conn, "controla_formulario");
      if (!controla.IsNull() && controla.AsFloat() > 0) form.numero_nota_inicial += 1;
    }
    if (k + 1 < notas.size()) rd.Novapagina();
  }
  rd.Fechar();
}

}  // namespace kapro::prints::saida
