// The duplicata layouts that write the printer's text themselves: Ferlux's (the model),
// Sulmaro's and Valdemor's forms, 36 lines a duplicata, condensed print switched on at the top
// of each form and off after the last.
#include <string>
#include <vector>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/extenso.h"
#include "core/format.h"
#include "prints/duplicatas/duplicatas.h"
#include "prints/layout/consulta.h"
#include "prints/layout/envio_bruto.h"

namespace kapro::prints::duplicatas {
namespace {

constexpr int kLinhasFormulario = 36;
constexpr const char* kFiltroNotas =
    "and nf.sequencial_nota_saida in (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)\n"
    "order by nf.nota_saida";
constexpr const char* kSqlMarcaImpressa =
    "update KAPRO_FIN.TITULO_RECEBER set situacao_duplicata = 'I' "
    "where sequencial_titulo_receber = :p_sequencial_titulo_receber and situacao_duplicata = 'G'";

// Valdemor's own rows: the titles of a collection species 'CA' and, once per installment of the
// order's payment condition, the invoices without titles; the client's district too.
constexpr const char* kSqlValdemor = R"SQL(
SELECT DUPLICATAS.* FROM (
SELECT t.sequencial_titulo_receber, t.data_emissao, t.numero_titulo,
  CASE WHEN cfg.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original
       ELSE t.data_vencimento END data_vencimento,
  t.desconto, t.valor, t.data_desconto, nf.sequencial_nota_saida, nf.nota_saida,
  cli.razao_social, cli.endereco || ' ' || cli.numero endereco, cli.cep, cli.cgc,
  cli.inscricao_estadual, cid.descricao, cid.uf, cli.bairro
FROM KAPRO_FIN.TITULO_RECEBER t
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER rel
  ON rel.sequencial_titulo_receber = t.sequencial_titulo_receber
JOIN KAPRO_MAT.NOTA_SAIDA nf
  ON NVL(rel.sequencial_nota_saida, nf.sequencial_nota_saida) = nf.sequencial_nota_saida
 AND NVL(rel.sequencial_pedido, 0) = NVL(nf.sequencial_pedido, 0)
JOIN KAPRO_FIN.ESPECIE_COBRANCA e ON e.id_especie_cobranca = t.id_especie_cobranca
JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = nf.codigo_cliente
JOIN KAPRO_FIN.CEP cp ON cp.cep = cli.cep
JOIN KAPRO_FIN.CIDADE cid ON cid.id_cidade = cp.codigo_cidade
CROSS JOIN KAPRO.CONFIG_KAPRO cfg
WHERE e.tipo = 'CA'
UNION
SELECT 0, nf.data_emissao, nf.nota_saida, nf.data_emissao + pc.dias,
  0, nf.valor_total, CAST(NULL AS DATE), nf.sequencial_nota_saida, nf.nota_saida,
  cli.razao_social, cli.endereco || ' ' || cli.numero, cli.cep, cli.cgc,
  cli.inscricao_estadual, cli.cidade, cli.uf, cli.bairro
FROM KAPRO_MAT.NOTA_SAIDA nf
JOIN KAPRO_VEN.PEDIDO ped ON ped.sequencial_pedido = nf.sequencial_pedido
JOIN KAPRO_VEN.PARCELA_CONDICAO pc ON pc.codigo_condicao_pagamento = ped.codigo_condicao_pagamento
JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = nf.codigo_cliente
WHERE NOT EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER r
                   WHERE r.sequencial_pedido = nf.sequencial_pedido
                     AND NVL(r.sequencial_nota_saida, nf.sequencial_nota_saida) =
                         nf.sequencial_nota_saida)
) DUPLICATAS
WHERE DUPLICATAS.sequencial_nota_saida IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
ORDER BY DUPLICATAS.nota_saida)SQL";

std::string B(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// Only the letters a to z are upper-cased; accented letters print as they come.
std::string MaiusculasAZ(std::string texto) {
  for (char& c : texto)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return texto;
}

// Texto padded with blanks and cut to exactly `tamanho` characters.
std::string AjustaTamanho(const std::string& texto, int tamanho) {
  const std::string corte = Primeiros(texto, tamanho);
  return corte + B(tamanho - Comprimento(corte));
}

// One duplicata's 36 lines, the first and empty ones included; `linhas` by line number.
class Formulario {
 public:
  Formulario() : linhas_(kLinhasFormulario) { linhas_[0] = "\x1B\x0F"; }
  void Linha(int numero, std::string texto) { linhas_[static_cast<size_t>(numero - 1)] = texto; }
  void Acrescenta(std::string& arquivo) const {
    for (const std::string& l : linhas_) arquivo += l + "\r\n";
  }

 private:
  std::vector<std::string> linhas_;
};

// The amount in words of the title in the form's fields and its three printed pieces of 90.
std::vector<std::string> Extenso(TF_Nota_Faturada& form, double valor) {
  TExtenso extenso;
  extenso.Value = valor;
  form.extenso = extenso.Text();
  form.texto1 = Trecho(form.extenso, 1, 90);
  form.texto2 = Trecho(form.extenso, 91, 90);
  form.texto3 = Trecho(form.extenso, 181, 90);
  return {MaiusculasAZ(form.texto1), MaiusculasAZ(form.texto2), MaiusculasAZ(form.texto3)};
}

std::string Nota(const Registro& r) {
  return FormatFloat("000000", r.Numero("nota_saida"));
}
std::string Valor(const Registro& r) {
  return FormatFloat("###,###,##0.00", r.Numero("valor"));
}

// The rows of the form's select for the invoices listed; an empty result falls back, when the
// load list has orders of pass-on representatives, on the installments of invoices without
// titles (the fallback stays in the form's select).
std::vector<Registro> Duplicatas(db::Connection& conn, TF_Nota_Faturada& form) {
  auto linhas = [&] {
    return Consulta(conn, (form.sql_impressao_duplicata + kFiltroNotas).c_str());
  };
  std::vector<Registro> duplicatas = linhas();
  if (duplicatas.empty() && form.VerificaMarchant() > 0) {
    form.sql_impressao_duplicata = form.Sql(TF_Nota_Faturada::Comando::DuplicataSemTitulo);
    duplicatas = linhas();
  }
  return duplicatas;
}

// The file goes to the duplicata printer's port; then the titles printed are marked, those of
// invoices without titles aside.
void Envia(db::Connection& conn, TF_Nota_Faturada& form, std::string arquivo,
           const std::vector<Registro>& duplicatas, bool marca) {
  arquivo += "\x1B\x12\r\n";
  EnviaBruto(form.RDPrintDup().PortaComunicacao, Utf8ToCp1252(arquivo), "Duplicatas");
  if (!marca) return;
  db::Transaction transacao(conn);
  for (const Registro& r : duplicatas)
    if (r.Numero("sequencial_titulo_receber") > 0)
      conn.ExecSQL(kSqlMarcaImpressa, {r.Valor("sequencial_titulo_receber")});
  transacao.Commit();
}

// Ferlux's (false) and Sulmaro's (true) forms.
void ImprimeModelo(db::Connection& conn, TF_Nota_Faturada& form, bool sulmaro) {
  const std::vector<Registro> duplicatas = Duplicatas(conn, form);
  std::string arquivo;
  for (const Registro& r : duplicatas) {
    Formulario f;
    const std::string numeros = B(38) + Nota(r) + B(17) + Valor(r) + B(17) +
                                r.Texto("numero_titulo") + B(9) + r.Texto("data_vencimento");
    const std::string cidade = r.Texto("descricao");
    const std::vector<std::string> extenso = Extenso(form, r.Numero("valor"));
    if (sulmaro) {
      f.Linha(6, B(90) + r.Texto("data_emissao"));
      f.Linha(10, numeros);
      f.Linha(17, B(47) + r.Texto("razao_social"));
      f.Linha(18, B(47) + r.Texto("endereco"));
      f.Linha(19, B(47) + RetiraEspacos(cidade) + B(54) + r.Texto("uf"));
      f.Linha(20, B(47) + cidade + " - " + r.Texto("uf") + B(43) + r.Texto("cep"));
      f.Linha(21, B(47) + r.Texto("endereco"));
      f.Linha(22, B(47) + r.Texto("cgc") + B(43) + r.Texto("inscricao_estadual"));
      for (int k = 0; k < 3; ++k) f.Linha(25 + k, B(47) + extenso[k]);
    } else {
      f.Linha(8, B(90) + r.Texto("data_emissao"));
      f.Linha(11, numeros);
      f.Linha(16, B(47) + r.Texto("razao_social"));
      f.Linha(17, B(47) + r.Texto("endereco"));
      f.Linha(18, B(47) + RetiraEspacos(cidade) + B(11) + r.Texto("uf") + B(8) + r.Texto("cep"));
      f.Linha(19, B(47) + cidade + " - " + r.Texto("uf"));
      f.Linha(20, B(47) + r.Texto("cgc") + B(43) + r.Texto("inscricao_estadual"));
      for (int k = 0; k < 3; ++k) f.Linha(22 + k, B(47) + extenso[k]);
    }
    f.Acrescenta(arquivo);
  }
  Envia(conn, form, std::move(arquivo), duplicatas, true);
}

}  // namespace

void ImprimeDuplicataFerlux(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeModelo(conn, form, false);
}

void ImprimeDuplicataSulmaro(db::Connection& conn, TF_Nota_Faturada& form) {
  ImprimeModelo(conn, form, true);
}

void ImprimeDuplicataValdemor(db::Connection& conn, TF_Nota_Faturada& form) {
  const std::vector<Registro> duplicatas = Consulta(conn, kSqlValdemor);
  std::string arquivo;
  for (const Registro& r : duplicatas) {
    Formulario f;
    const std::string cidade = r.Texto("descricao");
    const std::vector<std::string> extenso = Extenso(form, r.Numero("valor"));
    f.Linha(7, B(98) + r.Texto("data_emissao"));
    f.Linha(11, B(35) + Nota(r) + B(17) + Valor(r) + B(17) + r.Texto("numero_titulo") + B(13) +
                    r.Texto("data_vencimento"));
    f.Linha(16, B(39) + r.Texto("razao_social"));
    f.Linha(17, B(39) + AjustaTamanho(RetiraEspacos(r.Texto("endereco")), 66) + B(10) +
                    r.Texto("bairro"));
    f.Linha(18, B(39) + AjustaTamanho(RetiraEspacos(cidade), 62) + B(3) + r.Texto("uf") + B(8) +
                    r.Texto("cep"));
    f.Linha(19, B(39) + cidade + " - " + r.Texto("uf"));
    f.Linha(20, B(39) + r.Texto("cgc") + B(44) + r.Texto("inscricao_estadual"));
    for (int k = 0; k < 3; ++k) f.Linha(22 + k, B(39) + extenso[k]);
    f.Acrescenta(arquivo);
  }
  Envia(conn, form, std::move(arquivo), duplicatas, false);
}

}  // namespace kapro::prints::duplicatas
