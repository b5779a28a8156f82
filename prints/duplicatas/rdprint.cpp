// The duplicata layouts printed through the duplicata printer, one job per title: Hestral's
// (the model) and Calvento's forms of 36 lines by 80 columns.
#include <string>
#include <vector>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/extenso.h"
#include "core/format.h"
#include "platform/ui/dialogs.h"
#include "prints/duplicatas/duplicatas.h"
#include "prints/layout/consulta.h"

namespace kapro::prints::duplicatas {
namespace {

using print::TTipoFonte;

// The open titles of the invoices listed under key 0 (the key the callers fill), by title key.
constexpr const char* kSqlHestral = R"SQL(
SELECT t.sequencial_titulo_receber, t.numero_titulo, t.data_emissao,
  CASE WHEN cfg.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original
       ELSE t.data_vencimento END data_vencimento,
  t.valor, t.desconto, t.data_desconto, t.abatimento, e.descricao descricao_especie_cobranca,
  cli.razao_social, cli.endereco || ' ' || cli.numero ENDERECO, cli.cep, cli.cgc,
  cli.tipo_pessoa, cli.inscricao_estadual, cli.cidade descricao, cli.uf,
  cli.endereco_cobranca || ' ' || cli.numero_cobranca
    || CASE WHEN cli.cep_cobranca IS NOT NULL THEN ' - CEP.' || cli.cep_cobranca END
    || CASE WHEN cli.cidade_cobranca IS NOT NULL THEN ' - ' || cli.cidade_cobranca END
    || CASE WHEN cli.uf_cobranca IS NOT NULL THEN '-' || cli.uf_cobranca END praca_pagamento,
  NVL(cli.bairro_cobranca, NVL(cli.bairro, ' - ')) bairro_cobranca,
  CASE WHEN rep.codigo_representante IS NOT NULL
       THEN rep.codigo_representante || ' - ' || rep.razao_social END representante,
  TO_CHAR(nf.data_saida, 'DD') nota_dia_saida
FROM KAPRO_FIN.TITULO_RECEBER t
JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = t.codigo_cliente
JOIN KAPRO_FIN.ESPECIE_COBRANCA e ON e.id_especie_cobranca = t.id_especie_cobranca
CROSS JOIN KAPRO.CONFIG_KAPRO cfg
LEFT JOIN KAPRO_FIN.REPRESENTANTE rep ON rep.codigo_representante = t.codigo_representante
LEFT JOIN KAPRO_FIN.BANCO b ON b.codigo_banco = t.codigo_banco
LEFT JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER rel
  ON rel.sequencial_titulo_receber = t.sequencial_titulo_receber
LEFT JOIN KAPRO_MAT.NOTA_SAIDA nf ON nf.sequencial_nota_saida = rel.sequencial_nota_saida
WHERE t.data_baixa IS NULL
  AND t.sequencial_titulo_receber IN (
    SELECT r.sequencial_titulo_receber FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER r
     WHERE r.sequencial_nota_saida IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0))
ORDER BY t.sequencial_titulo_receber)SQL";

// The rural property of the point-of-sale sale the title comes from.
constexpr const char* kSqlProdutor =
    "SELECT pr.INSCRICAO_PRODUTOR, pr.ENDERECO, pr.CIDADE, pr.CEP, pr.UF "
    "FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER rel "
    "JOIN KAPRO_FIN.VENDA_PDV v ON v.ID_VENDA_PDV = rel.ID_VENDA_PDV "
    "JOIN KAPRO_COOP.PROPRIEDADE_RURAL pr ON pr.ID_PROPRIEDADE_RURAL = v.ID_PROPRIEDADE_RURAL "
    "WHERE rel.sequencial_titulo_receber = :p_sequencial_titulo_receber";

// A changing collection instruction on a title of an order with a contractual discount.
constexpr const char* kSqlAcordo =
    "SELECT COUNT(*) FROM KAPRO_FIN.INSTRUCAO_TITULO it "
    "JOIN KAPRO_FIN.INSTRUCAO_COBRANCA ic "
    "  ON ic.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca "
    "WHERE it.sequencial_titulo_receber = :1 AND ic.campo_modificacao = 'A' "
    "  AND EXISTS (SELECT 1 FROM KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER r "
    "              JOIN KAPRO_VEN.ITEM_PEDIDO ip ON ip.sequencial_pedido = r.sequencial_pedido "
    "              WHERE r.sequencial_titulo_receber = :2 AND ip.desconto_contratual > 0)";

// A title can have several rows here. Hestral's form prints each one as a line of its own in the
// left-hand columns, with observacao4 read as an amount.
constexpr const char* kSqlObservacoes =
    "SELECT Observacao1, observacao2, observacao3, observacao4 "
    "FROM KAPRO_FIN.TITULO_RECEBER_OBSERVACAO "
    "WHERE sequencial_titulo_receber = :sequencial_titulo_receber";

// The test on 'G' lets the mark go one way only: a title in another situation can be printed, but
// its SITUACAO_DUPLICATA stays as it was, so printing an 'I' title again changes nothing.
constexpr const char* kSqlMarcaImpressa =
    "update KAPRO_FIN.TITULO_RECEBER set situacao_duplicata = 'I' "
    "where sequencial_titulo_receber = :p_sequencial_titulo_receber and situacao_duplicata = 'G'";

// Calvento's rows: the titles of the invoices listed under key 1.
constexpr const char* kSqlCalvento = R"SQL(
SELECT t.sequencial_titulo_receber, t.data_emissao, t.numero_titulo,
  CASE WHEN e.impressao_vencimento_fat = 'O' THEN t.data_vencimento_original
       ELSE t.data_vencimento END data_vencimento,
  t.desconto, t.valor valor_duplicata, t.data_desconto, t.mora_diaria, nf.sequencial_nota_saida,
  nf.nota_saida, nf.valor_total valor_nota_saida, cli.razao_social, cli.cgc,
  cli.inscricao_estadual, cli.tipo_pessoa,
  CASE WHEN cli.endereco_cobranca IS NOT NULL
       THEN cli.endereco_cobranca || ' ' || cli.numero_cobranca
       ELSE cli.endereco || ' ' || cli.numero END endereco_cobranca,
  NVL(cli.cidade_cobranca, ' ') praca_pagamento, NVL(cli.uf_cobranca, ' ') UF_Cobranca,
  NVL(cli.cep_cobranca, ' ') CEP_Cobranca
FROM KAPRO_FIN.TITULO_RECEBER t
JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER rel
  ON rel.sequencial_titulo_receber = t.sequencial_titulo_receber
JOIN KAPRO_MAT.NOTA_SAIDA nf
  ON NVL(rel.sequencial_nota_saida, nf.sequencial_nota_saida) = nf.sequencial_nota_saida
 AND NVL(rel.sequencial_pedido, 0) = NVL(nf.sequencial_pedido, 0)
LEFT JOIN KAPRO_FIN.ESPECIE_COBRANCA e ON e.id_especie_cobranca = t.id_especie_cobranca
JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = nf.codigo_cliente
WHERE nf.sequencial_nota_saida IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1)
ORDER BY nf.nota_saida, t.numero_titulo)SQL";

// Invoices without titles on Calvento's form: each installment of the order's payment condition
// at the invoice's total, with every column the layout reads.
constexpr const char* kSqlCalventoSemTitulo = R"SQL(
SELECT 0 sequencial_titulo_receber, nf.data_emissao, nf.nota_saida numero_titulo,
  nf.data_emissao + pc.dias data_vencimento, 0 desconto, nf.valor_total valor_duplicata,
  CAST(NULL AS DATE) data_desconto, 0 mora_diaria, nf.sequencial_nota_saida, nf.nota_saida,
  nf.valor_total valor_nota_saida, cli.razao_social, cli.cgc, cli.inscricao_estadual,
  cli.tipo_pessoa,
  CASE WHEN cli.endereco_cobranca IS NOT NULL
       THEN cli.endereco_cobranca || ' ' || cli.numero_cobranca
       ELSE cli.endereco || ' ' || cli.numero END endereco_cobranca,
  NVL(cli.cidade_cobranca, ' ') praca_pagamento, NVL(cli.uf_cobranca, ' ') UF_Cobranca,
  NVL(cli.cep_cobranca, ' ') CEP_Cobranca
FROM KAPRO_MAT.NOTA_SAIDA nf
JOIN KAPRO_VEN.PEDIDO ped ON ped.sequencial_pedido = nf.sequencial_pedido
JOIN KAPRO_VEN.PARCELA_CONDICAO pc ON pc.codigo_condicao_pagamento = ped.codigo_condicao_pagamento
JOIN KAPRO_FIN.CLIENTE cli ON cli.codigo_cliente = nf.codigo_cliente
WHERE nf.sequencial_nota_saida IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0)
ORDER BY nf.nota_saida)SQL";

// The title's index and its value at the issue date of the invoice of the title's order.
constexpr const char* kSqlIndice =
    "SELECT i.codigo_indice, i.descricao, "
    "KAPRO_FIN.VALOR_INDICE(t.codigo_indice, nf.data_emissao) VALOR_INDICE "
    "FROM KAPRO_FIN.TITULO_RECEBER t "
    "JOIN KAPRO_FIN.INDICE i ON i.codigo_indice = t.codigo_indice "
    "JOIN KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER r "
    "  ON r.sequencial_titulo_receber = t.sequencial_titulo_receber "
    "JOIN KAPRO_MAT.NOTA_SAIDA nf ON nf.sequencial_pedido = r.sequencial_pedido "
    "  OR nf.sequencial_nota_saida = r.sequencial_nota_saida "
    "WHERE t.sequencial_titulo_receber = :TITULO";

// Only the letters a to z are upper-cased.
std::string MaiusculasAZ(std::string texto) {
  // The test is on single bytes. The bytes of an accented UTF-8 letter all lie above 'z', so they
  // pass through whole and the letter keeps its case.
  for (char& c : texto)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return texto;
}

// "18 DE DEZEMBRO DE 2026".
std::string DataExtenso(TDateTime data) {
  // The month goes through MaiusculasAZ without RemoveAcentos, so an accented letter in its name
  // would print in lower case among the capitals.
  return FormatDateTime("dd", data) + " DE " + MaiusculasAZ(NomeMes(DecodeDate(data).Month)) +
         " DE " + FormatDateTime("yyyy", data);
}

// The amount in words followed by asterisks, in three pieces of 43, upper-cased without accents.
std::vector<std::string> Extenso(TF_Nota_Faturada& form, double valor) {
  // The full text and its raw pieces stay in the form's fields, overwritten by each title, so
  // after a run they hold the last title's words. The returned pieces are the ones the layouts
  // print.
  TExtenso extenso;
  extenso.Value = valor;
  // 135 asterisks are more than the 129 characters of the three pieces, so even a very short
  // amount fills all three printed lines and leaves no blank room after the words.
  form.extenso = RetiraEspacos(extenso.Text() + " " + ReplicaCaractere('*', 135));
  // Trecho counts from 1, so the pieces take characters 1 to 43, 44 to 86 and 87 to 129 without
  // gap or overlap. The cut ignores word ends, and whatever lies past 129 is not printed.
  form.texto1 = Trecho(form.extenso, 1, 43);
  form.texto2 = Trecho(form.extenso, 44, 43);
  form.texto3 = Trecho(form.extenso, 87, 43);
  std::vector<std::string> pedacos;
  // The accents must go before the upper-casing, which knows only a to z: "três" becomes "tres"
  // and then "TRES", while the other order would give "TReS".
  for (const std::string& t : {form.texto1, form.texto2, form.texto3})
    pedacos.push_back(MaiusculasAZ(RemoveAcentos(t)));
  return pedacos;
}

// Only the type 'J' gets the CNPJ format; any other value, an empty one included, is formatted as
// a CPF.
std::string Documento(const Registro& r) {
  std::string cgc = r.Texto("cgc");
  return r.Texto("tipo_pessoa") == "J" ? FormataCNPJ(cgc) : FormataCPF(cgc);
}

// "C/Apresen." for a title due on its issue date, else the due date.
std::string Vencimento(const Registro& r) {
  // The due date compared is the one the select chose. For a title due on its issue date and later
  // extended, the setting 'O' takes the original date and gives "C/Apresen.", while any other
  // setting prints the extended date.
  return r.Texto("data_vencimento") == r.Texto("data_emissao") ? "C/Apresen."
                                                               : r.Texto("data_vencimento");
}

// The amount is filled with blanks on the left so that the decimals line up at the field's right
// edge: 1250 in a width of 10 is "1.250,00" after two blanks.
std::string Valor(double v, int largura) {
  return CompletaEsquerda(FormatFloat(",0.00", v), largura);
}

// An observation row's value, kept as the title form typed it ("1.250,00"); empty is zero.
double ValorObservacao(const std::string& texto) {
  // The thousand separator is dropped because StrToFloat expects digits with a decimal separator
  // only: "1.250,00" becomes "1250,00" and is read as 1250. Both separators follow the format
  // settings, not fixed characters.
  std::string digitos;
  for (char c : RetiraEspacos(texto))
    if (c != DefaultFormatSettings().ThousandSeparator) digitos += c;
  return digitos.empty() ? 0 : StrToFloat(digitos);
}

// The special conditions, asked once per print command; a cancelled question keeps "5,00%".
void CondicoesEspeciais(TF_Nota_Faturada& form) {
  // The flag lives in the form, so as long as it stays set, later calls with the same form reuse
  // the text in CondEspeciais without asking.
  if (form.VerificouCondEspeciais) return;
  const std::string resposta = ui::InputBox("Condições Especiais", "", "5,00%");
  // An answer emptied by the user leaves the condition off the form, and the flag is still set, so
  // the question does not come back for it. The default answer gives "APOS VCTO COBRAR COMIS.DE
  // PERMANEN.DE 5,00% AO MES".
  form.CondEspeciais = RetiraEspacos(resposta).empty()
                           ? std::string()
                           : "APOS VCTO COBRAR COMIS.DE PERMANEN.DE " + resposta + " AO MES";
  form.VerificouCondEspeciais = true;
}

}  // namespace

void ImprimeDuplicataHestral(db::Connection& conn, TF_Nota_Faturada& form) {
  // Asked before the loop, so that one answer serves all the titles of the run.
  CondicoesEspeciais(form);
  print::TRDprint& rd = form.RDPrintDup();
  for (const Registro& r : Consulta(conn, kSqlHestral)) {
    const Variant titulo = r.Valor("sequencial_titulo_receber");
    rd.Abrir();
    // The title is bound twice because the statement has two placeholders, one for the
    // instructions and one for the order's items. The result only chooses the wording beside a
    // rebate.
    const bool acordo = conn.SelectValue(kSqlAcordo, {titulo, titulo}).AsFloat() > 0;
    const std::vector<Registro> produtor =
        Consulta(conn, kSqlProdutor, {{"p_sequencial_titulo_receber", titulo}});
    // The producer's column when it has one, else the row's.
    auto dado = [&](const char* coluna, const char* doTitulo) {
      // A title without a rural property and a property with this column empty both end in an
      // empty text, so both fall back on the title's row. Only the first property counts.
      const std::string p = produtor.empty() ? std::string() : produtor[0].Texto(coluna);
      return p.empty() ? r.Texto(doTitulo) : p;
    };
    const TDateTime emissao = r.Valor("data_emissao").AsDateTime();
    rd.Imp(7, 56, DataExtenso(emissao));
    rd.Imp(9, 7, MaiusculasAZ(NomeMes(DecodeDate(emissao).Month)));
    rd.Imp(9, 22, FormatDateTime("yyyy", emissao));
    rd.ImpF(11, 29, r.Texto("numero_titulo"), TTipoFonte::comp17);
    rd.Imp(11, 38, "R$");
    // The width of 10 fills columns 41 to 50, which keeps the amount clear of the title number
    // repeated at column 53.
    rd.Imp(11, 41, Valor(r.Numero("valor"), 10));
    rd.ImpF(11, 53, r.Texto("numero_titulo"), TTipoFonte::comp17);
    rd.ImpF(11, 62, Vencimento(r), TTipoFonte::comp12);
    if (r.Numero("abatimento") > 0) {
      rd.ImpF(13, 36, "R$ " + r.Texto("abatimento") + " " + (acordo ? "REF. ACORDO COMERCIAL" : ""),
              TTipoFonte::comp17);
    } else if (r.Numero("desconto") > 0) {
      rd.Imp(13, 38, r.Texto("desconto"));
      rd.Imp(13, 60, r.Texto("data_desconto"));
    }
    rd.ImpF(14, 38, form.CondEspeciais, TTipoFonte::comp17);
    rd.Imp(14, 40 + Comprimento(form.CondEspeciais), " ");
    rd.Imp(15, 39, r.Texto("razao_social"));
    rd.Imp(16, 39, dado("ENDERECO", "ENDERECO"));
    rd.Imp(17, 39, dado("CIDADE", "descricao"));
    rd.ImpF(17, 66, dado("CEP", "cep"), TTipoFonte::comp17);
    rd.ImpF(17, 77, dado("UF", "uf") + " ", TTipoFonte::comp17);
    // The select joins up to five client columns into this text, so its length is not bounded
    // there; the cut keeps it to 70 characters.
    rd.ImpF(18, 39, Primeiros(r.Texto("praca_pagamento"), 70), TTipoFonte::comp17);
    rd.ImpF(19, 39, Primeiros(r.Texto("bairro_cobranca"), 50), TTipoFonte::comp17);
    rd.ImpF(20, 39, Documento(r), TTipoFonte::comp17);
    rd.ImpF(20, 66, dado("INSCRICAO_PRODUTOR", "inscricao_estadual"), TTipoFonte::comp17);
    const std::vector<std::string> extenso = Extenso(form, r.Numero("valor"));
    // Three pieces of 43 from column 38 end exactly at column 80, the form's last. A longer piece
    // or a start further right would run over the edge.
    for (int k = 0; k < 3; ++k) rd.Imp(22 + k, 38, extenso[static_cast<size_t>(k)]);
    // The invoice is an outer join in the select, so the day is empty when the title has no
    // invoice or the invoice has no departure date, and nothing is printed then.
    if (!RetiraEspacos(r.Texto("nota_dia_saida")).empty())
      rd.Imp(31, 29, r.Texto("nota_dia_saida"));
    rd.Imp(32, 29, r.Texto("descricao_especie_cobranca"));
    // The label takes 16 of the 52 characters, which leaves 36 for the code and name, and the text
    // ends at column 80. A title without a representative prints the label alone.
    rd.Imp(33, 29, Primeiros("REPRESENTANTE.: " + r.Texto("representante"), 52));
    int linha = 13;
    for (const Registro& o :
         Consulta(conn, kSqlObservacoes, {{"sequencial_titulo_receber", titulo}})) {
      rd.Imp(linha, 2, o.Texto("Observacao1"));
      rd.Imp(linha, 5, o.Texto("observacao2"));
      rd.Imp(linha, 13, o.Texto("observacao3"));
      // This format has no thousand separator, so an observation typed as "1.250,00" prints as
      // "1250,00", aligned right in 10 columns. An empty one prints as zero.
      rd.Imp(linha, 17,
             CompletaEsquerda(FormatFloat("0.00", ValorObservacao(o.Texto("observacao4"))), 10));
      ++linha;
    }
    // The set-up is asked once the form is filled in, for each title. Cancelling drops this
    // title's job only: the loop goes on to the next one, and the dropped title is not marked.
    if (!rd.Setup()) {
      rd.Descarta(0);
      continue;
    }
    rd.Fechar();
    // The mark comes after Fechar, so an exception while the job is being closed leaves the title
    // at 'G', still to be printed.
    conn.ExecSQL(kSqlMarcaImpressa, {titulo});
  }
}

void ImprimeDuplicataCalvento(db::Connection& conn, TF_Nota_Faturada& form) {
  std::vector<Registro> duplicatas = Consulta(conn, kSqlCalvento);
  // The second select runs only when the first finds no title at all, so a run never mixes titles
  // with installments. Its rows carry the title key 0 and the same column names, which lets the
  // loop below treat both alike.
  if (duplicatas.empty() && form.VerificaMarchant() > 0)
    duplicatas = Consulta(conn, kSqlCalventoSemTitulo);
  print::TRDprint& rd = form.RDPrintDup();
  for (const Registro& r : duplicatas) {
    // A title without an index is in reais; an index without a value at the date stops the run.
    double indice = 1;
    // The inner join on the index returns no row for a title without one, and the factor then
    // stays at 1.
    const std::vector<Registro> valor =
        Consulta(conn, kSqlIndice, {{"TITULO", r.Valor("sequencial_titulo_receber")}});
    if (!valor.empty()) {
      indice = valor[0].Numero("VALOR_INDICE");
      // A zero would print a duplicata of no value, so it is refused like a missing value. The
      // check comes before Abrir, so no job is begun for this title, but those of the titles
      // before it have already been closed.
      if (valor[0].Nulo("VALOR_INDICE") || indice == 0)
        throw Exception("O índice " + valor[0].Texto("descricao") +
                        " não tem valor na data de emissão da nota " + r.Texto("nota_saida") + ".");
    }
    const double montante = r.Numero("valor_duplicata") * indice;
    rd.Abrir();
    rd.Setup();
    const TDateTime emissao = r.Valor("data_emissao").AsDateTime();
    rd.Imp(7, 39, DataExtenso(emissao));
    rd.Imp(12, 3, "R$");
    // The invoice's total is printed as stored; the index applies to the title's amount only.
    rd.Imp(12, 5, Valor(r.Numero("valor_nota_saida"), 10));
    rd.Imp(12, 16, r.Texto("nota_saida"));
    rd.Imp(12, 28, "R$");
    rd.Imp(12, 30, Valor(montante, 10));
    rd.Imp(12, 41, r.Texto("numero_titulo"));
    rd.ImpF(12, 53, Vencimento(r), TTipoFonte::comp12);
    rd.Imp(14, 28, r.Texto("desconto"));
    rd.ImpF(14, 43, "_", TTipoFonte::comp12);
    // The underscore fills the place of a missing discount date. Rows from the select without
    // titles always have a null date here, so they always print it.
    if (!r.Nulo("data_desconto"))
      rd.Imp(14, 50, r.Texto("data_desconto"));
    else
      rd.ImpF(14, 50, "_", TTipoFonte::comp12);
    rd.Imp(18, 27, r.Texto("razao_social"));
    rd.Imp(19, 27, r.Texto("endereco_cobranca"));
    rd.Imp(20, 27, r.Texto("praca_pagamento"));
    rd.ImpF(20, 63, r.Texto("UF_Cobranca") + " ", TTipoFonte::comp17);
    rd.Imp(21, 27, r.Texto("praca_pagamento"));
    rd.ImpF(21, 63, r.Texto("CEP_Cobranca"), TTipoFonte::comp17);
    rd.ImpF(22, 27, Documento(r), TTipoFonte::comp17);
    rd.ImpF(22, 59, r.Texto("inscricao_estadual"), TTipoFonte::comp17);
    // The words are made from the converted amount, not from valor_duplicata, so that they agree
    // with the figure above.
    const std::vector<std::string> extenso = Extenso(form, montante);
    for (int k = 0; k < 3; ++k) rd.Imp(24 + k, 28, extenso[static_cast<size_t>(k)]);
    rd.Imp(30, 27, Valor(r.Numero("mora_diaria"), 5));
    rd.Imp(32, 23, FormatDateTime("dd", emissao));
    rd.Imp(32, 29, FormatDateTime("mm", emissao));
    rd.Imp(32, 35, FormatDateTime("yyyy", emissao));
    rd.Fechar();
  }
}

}  // namespace kapro::prints::duplicatas
