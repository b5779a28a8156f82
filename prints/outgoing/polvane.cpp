// Polvane and Polvane norte: every invoice of a call on its page of one document, a stub at the
// foot; each invoice takes its form number and is updated whether or not it was printed before.
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "prints/outgoing/layouts.h"
#include "prints/outgoing/notas_saida.h"
#include "prints/returns/devolucao.h"

namespace kapro::prints::saida {
namespace {

using Comando = TF_Nota_Faturada::Comando;
using print::TTipoFonte;

const char* const kDinheiro = "###,###,##0.00";

const char* const kSqlEmpresa =
    "SELECT CIDADE, UF, CGC FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";

// The order's collection kind is of type "CO".
const char* const kSqlCobrancaCarteira = R"(SELECT COUNT(*) AS QUANTIDADE
FROM KAPRO_VEN.PEDIDO P
JOIN KAPRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND EC.TIPO = 'CO')";

// What the two forms place differently.
struct Posicoes {
  bool norte;
  int componente;
  Geometria pagina;
  int cabecalho;  // the line of "XX" and the number; the recipient lines follow at +5, +8, ...
  int itens;      // the first item line
  int corpoAte10, corpo11e12, corpoMais;
  int observacao;  // the invoice's observation
  int totais;      // the first totals line; the second two lines below
  int transporte;  // the first carrier line; the others two and four lines below
  int tributos;    // the first and the last line of the tax-rule observations
  int emissor;     // the issuer lines
  int canhoto;     // the stub's first line; the second two lines below
};

const Posicoes kPolvane{false, 4,  {66, 96, print::TLinha::Seis, print::TSize::S12cpp},
                        3,     19, 35,
                        36,    37, 39,
                        41,    46, 53,
                        57,    62};
const Posicoes kPolvaneNorte{true, 0,  {66, 166, print::TLinha::Seis, print::TSize::S12cpp},
                             2,    23, 34,
                             35,   36, 38,
                             40,   45, 52,
                             56,   61};

// A text in the form's font: the model's own set, the norte form's default pitch.
struct Impressao {
  print::TRDprint& rd;
  bool norte;
  void Em(int linha, int coluna, const std::string& texto, TTipoFonte fonte) {
    if (norte)
      rd.Imp(linha, coluna, texto);
    else
      rd.ImpF(linha, coluna, texto, fonte);
  }
};

std::string Dinheiro(const Registro& r, const char* coluna) {
  return FormatFloat(kDinheiro, r.Numero(coluna));
}

// The form number: the model prints the last six characters of a longer number in the default
// pitch, else "000000" in its normal set; the norte form always "000000".
void Numero(print::TRDprint& rd, const Posicoes& p, int linha, int coluna, double numero,
            TTipoFonte fonte) {
  if (!p.norte && FloatToStr(numero).size() > 6)
    rd.Imp(linha, coluna, NumeroSeisDigitos(numero));
  else
    Impressao{rd, p.norte}.Em(linha, coluna, FormatFloat("000000", numero), fonte);
}

void Cabecalho(db::Connection& conn, print::TRDprint& rd, const Posicoes& p, const Registro& n,
               double numero, bool selo) {
  Impressao f{rd, p.norte};
  const auto normal = TTipoFonte::normal;
  const int l = p.cabecalho;
  f.Em(l, 60, "XX", normal);
  Numero(rd, p, l, 86, numero, normal);
  if (p.norte)
    f.Em(l + 5, 2, Primeiros(n.Texto("DESCRICAO_NATUREZA_OPERACAO"), 28), normal);
  else
    f.Em(l + 5, 2,
         n.Texto("CODIGO_NATUREZA_OPERACAO") + "-" +
             Primeiros(n.Texto("DESCRICAO_NATUREZA_OPERACAO"), 25),
         normal);
  f.Em(l + 5, 30, n.Texto("CODIGO_NATUREZA_OPERACAO"), normal);
  f.Em(l + 8, 2, n.Texto("NOME_ENTIDADE_CLIENTE"), normal);
  f.Em(l + 8, 62, devolucao::DocumentoDestinatario(n), normal);
  f.Em(l + 8, p.norte ? 86 : 85, n.Texto("DATA_EMISSAO"), normal);
  f.Em(l + 10, 2, n.Texto("ENDERECO_CLIENTE"), normal);
  f.Em(l + 10, p.norte ? 52 : 53, n.Texto("BAIRRO_CLIENTE"), normal);
  f.Em(l + 10, 73, n.Texto("CEP_CLIENTE"), normal);
  f.Em(l + 10, p.norte ? 86 : 85, n.Texto("DATA_SAIDA"), normal);
  f.Em(l + 12, 2, n.Texto("CIDADE_CLIENTE"), normal);
  f.Em(l + 12, p.norte ? 37 : 38, n.Texto("FONE_CLIENTE"), normal);
  f.Em(l + 12, p.norte ? 56 : 57, n.Texto("UF_CLIENTE"), normal);
  f.Em(l + 12, 62, InscricaoFormatada(conn, n), normal);
  rd.Imp(14, 86, Primeiros(TimeToStr(DataServidor(conn)), 5));
  if (selo) f.Em(l + 13, 10, "ESTA NF ACOMPANHA SELO FISCAL N. " + n.Texto("SELO_FISCAL"), normal);
}

void Item(print::TRDprint& rd, const Posicoes& p, const Registro& i, int linha) {
  Impressao f{rd, p.norte};
  const auto comp = TTipoFonte::comp12;
  const int d = p.norte ? 1 : 0;  // the norte form's columns from the situation on
  f.Em(linha, 1,
       AlinhaDireita(FormatFloat(p.norte ? "#####" : "####", i.Numero("CODIGO_PRODUTO")), 5), comp);
  f.Em(linha, 7, Primeiros(i.Texto("DESCRICAO"), 40), comp);
  f.Em(linha, 51 - d, i.Texto("CODIGO_SITUACAO_TRIBUTARIA"), comp);
  f.Em(linha, 55 - d, Primeiros(i.Texto("CODIGO_UNIDADE_MEDIDA"), p.norte ? 3 : 2), comp);
  f.Em(linha, 57 - d, AlinhaDireita(FormatFloat("00#.###", i.Numero("QUANTIDADE")), 7), comp);
  f.Em(linha, 65 - d, AlinhaDireita(FormatFloat("#####.00", i.Numero("PESO_LIQUIDO")), 6), comp);
  f.Em(linha, 72, AlinhaDireita(FormatFloat("###,##0.00", i.Numero("VALOR_UNITARIO")), 8), comp);
  f.Em(linha, 83, AlinhaDireita(Dinheiro(i, "TOTAL_ITEM"), 10), comp);
  f.Em(linha, 94, FormatFloat("#0", i.Numero("ALIQUOTA_ICMS")), comp);
}

void Totais(print::TRDprint& rd, const Posicoes& p, const Registro& n, bool freteImpresso,
            const std::string& especie, double pesoLiquido) {
  Impressao f{rd, p.norte};
  const auto normal = TTipoFonte::normal;
  const int t = p.totais;
  f.Em(t, 8, Dinheiro(n, "BASE_ICMS"), normal);
  f.Em(t, 24, Dinheiro(n, "IMPOSTO_ICMS"), normal);
  f.Em(t, 50, "0,00", normal);
  f.Em(t, 70, "0,00", normal);
  f.Em(t, 82, Dinheiro(n, "TOTAL_PRODUTOS"), normal);
  f.Em(t + 2, 8, freteImpresso ? Dinheiro(n, "FRETE") : "0,00", normal);
  f.Em(t + 2, 24, "0,00", normal);
  f.Em(t + 2, 50, Dinheiro(n, "DESPESAS_ACESSORIAS"), normal);
  f.Em(t + 2, 70, Dinheiro(n, "VALOR_TOTAL_IPI"), normal);
  f.Em(t + 2, 82, Dinheiro(n, "VALOR_TOTAL"), normal);
  const int c = p.transporte;
  std::string cgc = n.Texto("CGC_TRANSPORTADORA");
  if (!p.norte && Comprimento(cgc) == 14) cgc = FormataCNPJ(cgc);
  f.Em(c, 2, n.Texto("RAZAO_SOCIAL_TRANSPORTADORA"), normal);
  f.Em(c, p.norte ? 55 : 56, n.Texto("TIPO_FRETE"), normal);
  f.Em(c, 59, n.Texto("PLACA_VEICULO"), normal);
  f.Em(c, 75, cgc, normal);
  f.Em(c + 2, 2, n.Texto("ENDERECO_TRANSPORTADORA"), normal);
  const std::string cidade = n.Texto("CIDADE_TRANSPORTADORA");
  f.Em(c + 2, 48, p.norte ? cidade : Primeiros(cidade, 18), normal);
  f.Em(c + 2, p.norte ? 70 : 71, n.Texto("UF_TRANSPORTADORA"), normal);
  f.Em(c + 2, 75, n.Texto("INSCRICAO_ESTADUAL_TRANSP"), normal);
  f.Em(c + 4, 10, n.Texto("QUANTIDADE_VOLUMES"), normal);
  f.Em(c + 4, 20, especie, normal);
  f.Em(c + 4, 67, FormatFloat("###.000", n.Numero("PESO_BRUTO")), normal);
  f.Em(c + 4, 84, FormatFloat("###.000", pesoLiquido), normal);
}

// The issuer lines of companies 1 (its categories below 210) and 2: the slaughterhouse, then
// the plant's town, state and CNPJ as the company's row holds them.
bool Emissor(db::Connection& conn, print::TRDprint& rd, const Posicoes& p, const Registro& n) {
  const double empresa = n.Numero("CODIGO_EMPRESA");
  std::string nome;
  if (empresa == 1 && n.Numero("CATEGORIA_PEDIDO_NOTA") < 210)
    nome = p.norte ? "GADO ABATIDO NO FRIGORIFICO POLVANE LTDA "
                   : "GADO ABATIDO NO FRIGOIFICO POLVANE LTDA ";
  else if (empresa == 2)
    nome = "GADO ABATIDO NO FRIGORIFICO SULMARO LTDA ";
  else
    return false;
  const auto linhas = Executa(conn, kSqlEmpresa, {{"CODIGO_EMPRESA", n.Valor("CODIGO_EMPRESA")}});
  std::string planta;
  if (!linhas.empty()) {
    std::string cgc = linhas[0].Texto("CGC");
    planta =
        linhas[0].Texto("CIDADE") + " - " + linhas[0].Texto("UF") + " - CNPJ " + FormataCNPJ(cgc);
  }
  Impressao f{rd, p.norte};
  f.Em(p.emissor, 1, nome, TTipoFonte::comp12);
  f.Em(p.emissor + 1, 1, planta, TTipoFonte::comp12);
  return true;
}

void ImprimePolvane(db::Connection& conn, TF_Nota_Faturada& form, const Posicoes& p) {
  const std::string calculo = LeConfiguracao(conn, "calculo_faturamento").AsString();
  print::TRDprint& rd = form.Componente(p.componente);
  if (!p.norte && !form.ExecutaPrintDialog()) return;
  AplicaGeometria(rd, p.pagina);
  rd.Abrir();
  if (p.norte && !rd.Setup()) {
    if (rd.Aberto()) rd.Descarta(0);
    Abort();
  }
  PaginaPorNota(
      conn, form, rd, NotasDaChave(conn, form), Comando::AtualizaNota, true,
      [&](const Registro& n, double numero) {
        const Variant seq = n.Valor("SEQUENCIAL_NOTA_SAIDA");
        const Parametros daNota = {{"SEQUENCIAL_NOTA_SAIDA", seq}};
        const Parametros empresa = {{"CODIGO_EMPRESA", EmpresaAtual(conn)}};
        auto parametros = Executa(conn, form, Comando::Parametros, empresa);
        const Registro param = parametros.empty() ? Registro() : parametros[0];
        Cabecalho(conn, rd, p, n, numero, param.Numero("UTILIZA_SELO_FISCAL") == 1);

        int linha = p.itens;
        int contagem = 0;
        Registro ultimo;
        for (const Registro& i : Executa(
                 conn, form, calculo == "METODO_E" ? Comando::ItemNotaMetodoC : Comando::ItemNota,
                 daNota)) {
          Item(rd, p, i, linha);
          ++linha;
          ++contagem;
          ultimo = i;
        }
        if (contagem <= 10)
          linha = p.corpoAte10;
        else if (contagem <= 12)
          linha = p.corpo11e12;
        else
          linha = p.corpoMais;
        const bool marchant = form.VerificaMarchant() > 0 || form.VerificaDistribuicao() > 0;
        const auto observacoes =
            Executa(conn, form, marchant ? Comando::ObservacaoMarchant : Comando::ObservacaoMetodoC,
                    daNota);
        if (!n.Nulo("OBSERVACOES_CORPO"))
          for (const std::string& l : QuebraEmLinhas(n.Texto("OBSERVACOES_CORPO"), 61))
            rd.Imp(linha++, 11, l);

        parametros = Executa(conn, form, Comando::Parametros, empresa);
        const auto frete =
            Executa(conn, form, Comando::Frete,
                    {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"TIPO_FRETE", ultimo.Valor("TIPO_FRETE")}});
        const auto peso = Executa(conn, form, Comando::PesoNota, daNota);
        if (!n.Nulo("OBSERVACOES")) rd.Imp(p.observacao, 40, n.Texto("OBSERVACOES"));
        const bool freteImpresso =
            (!parametros.empty() && parametros[0].Numero("IMPRIME_FRETE_NOTA") != 0) ||
            (!frete.empty() && frete[0].Numero("TIPO_FRETE") == 1);
        Totais(rd, p, n, freteImpresso,
               ultimo.Numero("QUANTIDADE") <= 1 ? n.Texto("ESPECIE_VOLUMES") : "DIVERSOS",
               peso.empty() ? 0 : peso[0].Numero("PESO_LIQUIDO"));

        linha = p.tributos;
        for (const Registro& o : observacoes)
          for (const std::string& l : QuebraEmLinhas(o.Texto("OBSERVACAO"), 61))
            if (linha <= p.tributos + 3) rd.ImpF(linha++, 2, l, TTipoFonte::comp17);
        const bool emissor = Emissor(conn, rd, p, n);
        if (p.norte &&
            conn.SelectValue(kSqlCobrancaCarteira, {n.Valor("SEQUENCIAL_PEDIDO")}).AsFloat() > 0) {
          std::string vencimentos = "Venc. ";
          for (const Registro& t : Executa(conn, form, Comando::Fatura, daNota))
            vencimentos += t.Texto("DATA_VENCIMENTO") + "  ";
          rd.ImpF(emissor ? 55 : 57, 1, vencimentos, TTipoFonte::comp17);
        }

        Impressao f{rd, p.norte};
        f.Em(p.canhoto, 54, "RG:", TTipoFonte::comp12);
        Numero(rd, p, p.canhoto, 86, numero, TTipoFonte::comp12);
        f.Em(p.canhoto + 2, 20, n.Texto("NOME_CLIENTE"), TTipoFonte::comp12);
        f.Em(p.canhoto + 2, 75, "R$ " + Dinheiro(n, "VALOR_TOTAL"), TTipoFonte::comp12);
      });
  rd.Fechar();
}

}  // namespace

void ImprimeNotaSaidaPolvane(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimePolvane(conn, form, kPolvane);
}

void ImprimeNotaSaidaPolvaneNorte(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimePolvane(conn, form, kPolvaneNorte);
}

}  // namespace kapro::prints::saida
