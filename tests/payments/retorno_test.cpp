/*
 * Tests the readers that turn a bank's payment return file into form rows, and the choice of
 * reader by bank code. Most CNAB 240 cases start from a real payment file: the writer produces it
 * from the test database, the fixture edits it into a bank's answer, saves it, and runs a reader
 * over it. The Pagfor, Unibanco and Safra cases build their fixed-width lines by hand from 1-based
 * columns. Rows are compared as tab-separated text, and failures as the text of the exception kept
 * in the form. A test may read several files through one fixture, each save replacing the file
 * before it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/textfile.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/form_envio.h"
#include "payments/returns/retorno_comum.h"
#include "payments/returns/retorno_pagamento.h"
#include "tests/payments/base_pagamentos.h"

namespace kapro {
namespace {

// A line of `largura` blanks with each text placed at its 1-based position.
std::string Linha(size_t largura, std::initializer_list<std::pair<size_t, std::string>> campos) {
  std::string linha(largura, ' ');
  for (const auto& [posicao, texto] : campos) {
    // Converting first makes an accented letter one byte, so it takes one column: the 15 letters
    // of "JOSÉ AÇOUGUE ME" fill 15 columns and the fields after it stay in place.
    const std::string bytes = Utf8ToCp1252(texto);
    // Columns count from 1 and the string from 0, so {106, "2"} lands at index 105. Fields are
    // placed in list order, so a later one overwrites an earlier one where they overlap. A text
    // must end within the width, or the line grows.
    linha.replace(posicao - 1, bytes.size(), bytes);
  }
  return linha;
}

// Joins the test database, the form the readers fill and the warnings they raise. `base` is
// declared before `form` because the constructor passes its connection to the item lookup. `Aviso`
// captures `this`, so an instance must stay where it was built and not be copied or moved.
struct Retorno {
  teste::BasePagamentos base;
  ProcessarRetornoForm form;
  std::vector<std::string> avisos;

  Retorno() {
    // Warnings pile up in `avisos` across readings; a test that checks them after more than one
    // reading has to clear the list itself.
    form.Aviso = [this](const std::string& texto) { avisos.push_back(texto); };
    form.ConsultaItemPagamento = ConsultaItemPagamentoBase(*base.Conn);
  }
  void Grava(const std::vector<std::string>& linhas) {
    form.EditArquivo = (base.Pasta / "retorno.ret").string();
    std::string bytes;
    // The last line gets its line end too, and an empty list yields a file of zero bytes, which
    // the empty-file test relies on.
    for (const std::string& l : linhas) bytes += l + "\r\n";
    WriteFileBytes(form.EditArquivo, bytes);
  }
  // Reads the file with `leitor` through its export's wrapper; the failure's text, if any.
  std::string Le(LeitorRetorno leitor) {
    ProcessarRetornoForm* f = &form;
    ChamaLeitorRetorno(*base.Conn, &f, leitor);
    // An empty result means the reading ended without a failure, which is why tests compare `Le`
    // with "" before they look at the rows.
    if (!form.Falha) return {};
    try {
      std::rethrow_exception(form.Falha);
    } catch (const EAbort&) {
      // An EAbort is reported as this fixed word, whatever text it carries, so a test can tell a
      // reading that was called off from one that failed with a message.
      return "abort";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  std::vector<std::string> Linhas() const {
    std::vector<std::string> linhas;
    for (const LinhaRetorno& r : form.DadosRetorno) linhas.push_back(LinhaTabulada(r));
    return linhas;
  }
  // The fixture run's payment file as a bank answers it: bank code `banco`, return code in the
  // header, the payment date and the real amount in segment A, occurrence "00" on every detail.
  std::vector<std::string> RetornoDoPagamento(const std::string& banco) {
    EnvioPagamento envio = CarregaEnvioPagamento(*base.Conn, 700);
    (*envio.Q_Parametro)["DIRETORIO_ARQUIVO_REMESSA"] = base.Saida.string();
    std::vector<std::string> mensagens;
    SenhaPagamento senha = SenhaConfirmada(mensagens);
    EnvioPagamento* e = &envio;
    ChamaEscritorPagamento(&e, &senha, GeraPagamentoEletronicoCNAB240);
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, so they do not compile
    // in a function that returns a vector.
    EXPECT_FALSE(senha.Falha);
    std::vector<std::string> linhas;
    for (std::string l : ReadAnsiLines(senha.ArquivoGerado)) {
      // Columns 1-3 hold the bank code on every line. The readers refuse a file of another bank,
      // so the writer's own code is replaced throughout.
      l.replace(0, 3, banco);
      // Column 8 tells the kind of record: '0' is the file header and '3' a detail, whose segment
      // letter is in column 14.
      if (l[7] == '0') {
        // Column 143 separates the two directions: '2' is a return, while '1' is a remittance,
        // which the readers refuse with a warning.
        l[142] = '2';
        l[180] = '0';
      }
      if (l[7] == '3') {
        l.replace(230, 2, "00");
        // The 8 digits of the date go to columns 155-162 and the 15 digits of the amount, copied
        // from columns 120-134, to 163-177. Together they are the 23 characters replaced, so the
        // line keeps its 240 columns.
        if (l[13] == 'A') l.replace(154, 23, "10032025" + l.substr(119, 15));
      }
      linhas.push_back(l);
    }
    return linhas;
  }
};

// The rows expected from the fixture run, in file order, because tests pick them by index. The
// columns are verdict, five occurrence codes, name, title number, item number, amount and payment
// date. Row 1 is the transfer, with 51 in both number columns.
const std::vector<std::string> kPagamentos = {
    "OK\t00\t\t\t\t\tJOSE ACOUGUE ME\t901\t1001\t1500.00\t10/03/2025",
    "OK\t00\t\t\t\t\tFRIGORIFICO ACAI LTDA\t51\t51\t5000.00\t10/03/2025",
    "OK\t00\t\t\t\t\tCOMPANHIA DE AGUA\t904\t1004\t123.45\t10/03/2025",
    "OK\t00\t\t\t\t\tRECEITA FEDERAL\t905\t1005\t800.00\t10/03/2025",
    "OK\t00\t\t\t\t\tFRIGORIFICO ACAI LTDA\t906\t1006\t450.10\t10/03/2025",
    "OK\t00\t\t\t\t\tFRIGORIFICO ACAI LTDA\t907\t1007\t300.00\t10/03/2025",
    "OK\t00\t\t\t\t\tFRIGORIFICO ACAI LTDA\t908\t1008\t150.00\t10/03/2025",
    "OK\t00\t\t\t\t\tJOSE ACOUGUE ME\t902\t1002\t1800.00\t10/03/2025",
    "OK\t00\t\t\t\t\tJOSE ACOUGUE ME\t903\t1003\t350.75\t10/03/2025"};

TEST(RetornoCNAB240, GenericReaderReadsBackEveryPaymentOfTheWritersFile) {
  Retorno r;
  r.Grava(r.RetornoDoPagamento("001"));
  ASSERT_EQ(r.Le(ProcessarRetornoCNAB240), "");
  EXPECT_EQ(r.Linhas(), kPagamentos);
  EXPECT_EQ(r.form.LabelTipoRetorno, "Confirmação de Pagamentos");
  EXPECT_TRUE(r.form.ControleProcessar);
  const LinhaRetorno& credito = r.form.DadosRetorno[0];
  EXPECT_EQ(credito.ID.AsInteger(), 1);
  // Bank, branch with its digit, and account with its digit. A payment without branch and account
  // keeps the separators, as "001/-/-" below shows.
  EXPECT_EQ(credito.CAMPO_TOTAL.AsString(), "237/04321-9/000001234567-8");
  EXPECT_EQ(credito.FORMA_PAGAMENTO.AsString(), "01");
  // Zero because the occurrence is "00", a payment made; a "BD" occurrence gives 1 with this same
  // reader.
  EXPECT_EQ(credito.AGENDAMENTO.AsInteger(), 0);
  EXPECT_EQ(credito.ID_TITULO_PAGAR_MODALIDADE.AsInteger(), 9901);
  const LinhaRetorno& transferencia = r.form.DadosRetorno[1];
  EXPECT_EQ(transferencia.TIPO.AsString(), "T");
  // A transfer has no title behind it, so the title key that is 9901 on the row before is 0 here.
  EXPECT_EQ(transferencia.ID_TITULO_PAGAR_MODALIDADE.AsInteger(), 0);
  EXPECT_EQ(r.form.DadosRetorno[2].CAMPO_TOTAL.AsString(), "826/COMPANHIA DE AGUA");
  EXPECT_EQ(r.form.DadosRetorno[4].CAMPO_TOTAL.AsString(), "001/-/-");
  // Candidate lines count for ID, matched or not: J-52 complements are not candidates.
  EXPECT_EQ(r.form.DadosRetorno[8].ID.AsInteger(), 9);
  // The due date is read apart from the payment date: this row falls due on 15 March and was paid
  // on 10 March.
  EXPECT_EQ(r.form.DadosRetorno[7].DATA_VENCIMENTO.AsDateTime().Value,
            EncodeDate(2025, 3, 15).Value);
}

// The writer's file is restamped with each bank's code and read by that bank's reader. The first
// three find all nine rows; Itau and HSBC find rows 0, 1, 7 and 8 only.
TEST(RetornoCNAB240, BankReadersReadTheSegmentsTheirLayoutsShareWithTheWriter) {
  const struct {
    const char* banco;
    LeitorRetorno leitor;
    std::vector<size_t> linhas;  // rows of kPagamentos each reader finds
  } casos[] = {
      {"237", ProcessarRetornoBradescoCNAB240, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"356", ProcessarRetornoREAL, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"033", ProcessarRetornoSantander, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"341", ProcessarRetornoItau, {0, 1, 7, 8}},
      {"399", ProcessarRetornoHSBC, {0, 1, 7, 8}},
  };
  for (const auto& c : casos) {
    Retorno r;
    r.Grava(r.RetornoDoPagamento(c.banco));
    ASSERT_EQ(r.Le(c.leitor), "") << c.banco;
    std::vector<std::string> esperadas;
    for (size_t i : c.linhas) {
      std::string l = kPagamentos[i];
      if (std::string(c.banco) == "399") {  // HSBC writes the first occurrence only
        l.replace(l.find("\t00\t\t\t\t\t"), 8, "\t00\t\t\t\t\t");
      }
      esperadas.push_back(l);
    }
    std::vector<std::string> lidas = r.Linhas();
    // The number echoed: Real, Itau and HSBC keep the field as written, Bradesco a number.
    for (std::string& l : lidas) {
      // Drops the letter before the number so that one table serves every reader: "\tD1001"
      // becomes "\t1001" and "\tT51" becomes "\t51". The tab and the digit in the prefix keep
      // names that start with D or T untouched.
      for (const char* prefixo : {"\tD1", "\tT5"}) {
        const size_t p = l.find(prefixo);
        if (p != std::string::npos) l.erase(p + 1, 1);
      }
    }
    EXPECT_EQ(lidas, esperadas) << c.banco;
    EXPECT_TRUE(r.form.ControleProcessar) << c.banco;
    EXPECT_EQ(r.form.TipoRetorno, 0) << c.banco;
  }
}

TEST(RetornoCNAB240, RefusesFilesOfAnotherWidthBankOrCutShortAndKeepsNoRow) {
  Retorno r;
  const std::vector<std::string> bom = r.RetornoDoPagamento("001");
  std::vector<std::string> longa = bom;
  // Index 3 is the fourth line, and one more character makes 241: the message counts lines from 1
  // and names the width it found.
  longa[3] += "X";
  r.Grava(longa);
  EXPECT_EQ(r.Le(ProcessarRetornoCNAB240),
            "Arquivo de retorno inválido: a linha 4 tem 241 posições, o leiaute CNAB 240 tem 240!");
  r.Grava(bom);
  // The file is well formed here, so the refusal comes from the bank code alone: 001 in the file
  // against the 341 that this reader accepts.
  EXPECT_EQ(r.Le(ProcessarRetornoItau),
            "Arquivo de retorno do banco 001: este leitor lê os retornos do banco 341!");
  EXPECT_EQ(r.Le(ProcessarRetornoSantander),
            "Arquivo de retorno do banco 001: este leitor lê os retornos do banco 033!");
  // Only the last line, the file trailer, is dropped. A file cut short in transfer would look like
  // this, and without the check its missing payments would go unnoticed.
  std::vector<std::string> cortada(bom.begin(), bom.end() - 1);
  r.Grava(cortada);
  EXPECT_EQ(r.Le(ProcessarRetornoCNAB240),
            "Arquivo de retorno incompleto: falta o registro Trailler do arquivo!");
  EXPECT_TRUE(r.form.DadosRetorno.empty());
  // An OK line whose payment date is no date ends the reading: the rows read go too.
  std::vector<std::string> data = bom;
  // The fourth line from the end is a detail whose payment date is in columns 145-152, not at 155
  // as in segment A. "31132025" asks for month 13. It comes near the end of the file so that
  // earlier rows have been read by then and must be discarded.
  data[data.size() - 4].replace(144, 8, "31132025");
  r.Grava(data);
  EXPECT_EQ(r.Le(ProcessarRetornoCNAB240), "'31132025' não é uma data válida");
  EXPECT_TRUE(r.form.DadosRetorno.empty());
}

// A file an editor saved again as UTF-8: an accented name counts as one column, so the line
// keeps its 240 and reads as it did without the accent, the accent kept in the name.
TEST(RetornoCNAB240, AFileSavedAsUtf8CountsCharactersNotBytes) {
  Retorno r;
  std::vector<std::string> linhas = r.RetornoDoPagamento("001");
  const size_t a = 2;  // the first segment A, crediting JOSE ACOUGUE ME at 44-73
  // Checks the position before the edit: if the writer's line order changed, the accent would land
  // in another field and the test would prove nothing.
  ASSERT_EQ(linhas[a].substr(43, 4), "JOSE");
  // Index 46 is the E of JOSE, which starts at index 43. "É" takes two bytes in UTF-8, so the line
  // has 241 bytes but still 240 characters.
  linhas[a].replace(46, 1, "É");
  ASSERT_EQ(linhas[a].size(), 241u);
  r.Grava(linhas);
  ASSERT_EQ(r.Le(ProcessarRetornoCNAB240), "");
  std::vector<std::string> esperadas = kPagamentos;
  // Only the first row changes; the two other JOSE rows come from lines that were not edited.
  esperadas[0].replace(esperadas[0].find("JOSE"), 4, "JOSÉ");
  EXPECT_EQ(r.Linhas(), esperadas);
}

// A file an editor or a bank portal saved again, with a byte-order mark before its header and
// the trailing blanks of its lines stripped, reads as the file the bank sent.
TEST(RetornoPagamento, AByteOrderMarkAndStrippedTrailingBlanksReadAsTheBanksFile) {
  // Takes the lines by value, so the caller's list stays as the bank sent it and can be used again
  // for the comparison.
  const auto regrava = [](std::vector<std::string> linhas) {
    size_t encurtadas = 0;
    for (std::string& l : linhas) {
      const size_t largura = l.size();
      // For a line of blanks only, find_last_not_of returns npos, and adding 1 wraps it to 0, so
      // the whole line is erased.
      l.erase(l.find_last_not_of(' ') + 1);
      encurtadas += l.size() < largura;
    }
    // Every line must really have lost blanks; otherwise the test could pass on files that were
    // never shortened.
    EXPECT_EQ(encurtadas, linhas.size());
    // The three bytes of the UTF-8 mark go in after the trimming. Counted as columns, they would
    // move each header field three places to the right.
    linhas.front().insert(0, "\xEF\xBB\xBF");
    return linhas;
  };
  Retorno r;
  const std::vector<std::string> retorno = r.RetornoDoPagamento("001");
  r.Grava(regrava(retorno));
  ASSERT_EQ(r.Le(ProcessarRetornoCNAB240), "");
  EXPECT_EQ(r.Linhas(), kPagamentos);
  // An empty line and a DOS end-of-file mark after the trailer are no records.
  std::vector<std::string> comFim = retorno;
  comFim.insert(comFim.end(), {"", "\x1a"});
  r.Grava(comFim);
  ASSERT_EQ(r.Le(ProcessarRetornoCNAB240), "");
  EXPECT_EQ(r.Linhas(), kPagamentos);
  // Pagfor: the header keeps 106 columns, the detail 421; Bradesco's reader is still Pagfor,
  // and the line reads as it does in the bank's own file.
  const std::vector<std::string> pagfor = {Linha(500, {{1, "0"}, {68, "2"}, {106, "2"}}),
                                           Linha(500, {{1, "1"},
                                                       {3, "98765432000110"},
                                                       {18, "JOSE"},
                                                       {96, "237"},
                                                       {99, "04321"},
                                                       {104, "9"},
                                                       {105, "0000001234567"},
                                                       {118, "8"},
                                                       {120, "D1002"},
                                                       {166, "20250315"},
                                                       {195, "0000180000"},
                                                       {205, "000000018000000"},
                                                       {250, "01"},
                                                       {264, "31"},
                                                       {266, "20250310"},
                                                       {279, "BD"},
                                                       {416, "DUP-77"}}),
                                           Linha(500, {{1, "9"}})};
  r.Grava(pagfor);
  ASSERT_EQ(r.Le(ProcessarRetornoBradesco), "");
  const std::vector<std::string> original = r.Linhas();
  // Makes sure the Pagfor line was matched to an item; otherwise the later comparison could pass
  // with two empty lists.
  ASSERT_EQ(original.size(), 1u);
  r.Grava(regrava(pagfor));
  using Leitor = void (*)(db::Connection&, ProcessarRetornoForm&);
  // Bank 237 has two readers, one for CNAB 240 and one for Pagfor, so the file's content takes
  // part in the choice. `target` gives a null pointer unless `Leitor` is the exact type stored, so
  // the alias must follow the readers' signature.
  EXPECT_EQ(*LeitorDoBanco("237", r.form.EditArquivo).target<Leitor>(), &ProcessarRetornoBradesco);
  ASSERT_EQ(r.Le(ProcessarRetornoBradesco), "");
  EXPECT_EQ(r.Linhas(), original);
}

// An empty return file is refused by every reader, naming why.
TEST(RetornoPagamento, AnEmptyFileIsRefused) {
  Retorno r;
  r.Grava({});
  for (const LeitorRetorno leitor : {ProcessarRetornoCNAB240, ProcessarRetornoBradesco,
                                     ProcessarRetornoUnibanco, ProcessarRetornoSafra}) {
    EXPECT_EQ(r.Le(leitor), "O arquivo de retorno está vazio.");
    EXPECT_TRUE(r.form.DadosRetorno.empty());
  }
  // Choosing a reader for 237 needs something to look at in the file, so an empty one fails
  // already at this step.
  EXPECT_THROW(LeitorDoBanco("237", r.form.EditArquivo), Exception);
}

// One segment A is read with different occurrence codes to pin down how the banks differ. "BD" is
// OK for the generic, Real and Itau readers but rejected by Santander's, and "AB00" is rejected by
// the generic reader but OK for Itau's.
TEST(RetornoCNAB240, VerdictsByBank) {
  Retorno r;
  std::vector<std::string> base = r.RetornoDoPagamento("001");
  // Keep the header, the first batch header, its first A and the trailers.
  const auto arquivo = [&](const std::string& banco, const std::string& codigos,
                           const std::string& data) {
    std::vector<std::string> linhas = {base[0], base[1], base[2], base[6], base.back()};
    for (std::string& l : linhas) l.replace(0, 3, banco);
    // Columns 231-240 hold five codes of two characters. The texts in the table are padded to ten,
    // so the line keeps its width.
    linhas[2].replace(230, 10, codigos);
    linhas[2].replace(154, 8, data);
    linhas[2].replace(93, 8, data);
    return linhas;
  };
  const struct {
    const char* banco;
    LeitorRetorno leitor;
    const char* codigos;
    const char* data;
    const char* situacao;  // "" for no verdict
    bool controle;
  } casos[] = {
      {"001", ProcessarRetornoCNAB240, "BD        ", "10032025", "OK", true},
      {"001", ProcessarRetornoCNAB240, "AB00      ", "10032025", "REJEITADO", true},
      {"001", ProcessarRetornoCNAB240, "00        ", "00000000", "", true},
      {"356", ProcessarRetornoREAL, "BD        ", "10032025", "OK", true},
      {"341", ProcessarRetornoItau, "BD        ", "10032025", "OK", false},
      {"341", ProcessarRetornoItau, "AB        ", "10032025", "REJEITADO", true},
      {"341", ProcessarRetornoItau, "AB00      ", "10032025", "OK", true},
      {"033", ProcessarRetornoSantander, "BD        ", "10032025", "REJEITADO", false},
      {"033", ProcessarRetornoSantander, "BD00      ", "10032025", "OK", true},
  };
  for (const auto& c : casos) {
    r.Grava(arquivo(c.banco, c.codigos, c.data));
    ASSERT_EQ(r.Le(c.leitor), "") << c.banco << c.codigos;
    ASSERT_EQ(r.form.DadosRetorno.size(), 1u) << c.banco << c.codigos;
    const LinhaRetorno& l = r.form.DadosRetorno[0];
    EXPECT_EQ(l.SITUACAO.IsNull() ? "" : l.SITUACAO.AsString(), c.situacao) << c.banco << c.codigos;
    // The payment date is filled only on an OK row. A rejected row leaves it null even though the
    // file carries a date.
    EXPECT_EQ(l.DATA_PAGAMENTO.IsNull(), std::string(c.situacao) != "OK") << c.banco << c.codigos;
    EXPECT_EQ(r.form.ControleProcessar, c.controle) << c.banco << c.codigos;
  }
  EXPECT_EQ(r.form.TipoRetorno, 0);
  // With "BD" as the only occurrence, Itau's file counts as a scheduling confirmation. The row is
  // OK, yet `ControleProcessar` is false, as the table expects.
  r.Grava(arquivo("341", "BD        ", "10032025"));
  r.Le(ProcessarRetornoItau);
  EXPECT_EQ(r.form.LabelTipoRetorno, "Confirmação de Agendamento");
  EXPECT_EQ(r.form.TipoRetorno, 1);
  // The generic reader: "BD" is a scheduled payment.
  r.Grava(arquivo("001", "BD        ", "10032025"));
  r.Le(ProcessarRetornoCNAB240);
  EXPECT_EQ(r.form.DadosRetorno[0].AGENDAMENTO.AsInteger(), 1);
  // A remittance is refused with the warning, by every reader.
  const std::pair<const char*, LeitorRetorno> leitores[] = {{"033", ProcessarRetornoSantander},
                                                            {"001", ProcessarRetornoCNAB240},
                                                            {"341", ProcessarRetornoItau}};
  for (const auto& [banco, leitor] : leitores) {
    std::vector<std::string> remessa = arquivo(banco, "00        ", "10032025");
    // Puts back the remittance mark in column 143 and leaves the rest a valid return, so this one
    // character causes the refusal.
    remessa[0][142] = '1';
    r.Grava(remessa);
    // Without this, the second reader would be compared with its own warning and the one before
    // it.
    r.avisos.clear();
    EXPECT_EQ(r.Le(leitor), "abort") << banco;
    EXPECT_EQ(r.avisos,
              std::vector<std::string>{
                  "Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"})
        << banco;
    EXPECT_TRUE(r.form.DadosRetorno.empty()) << banco;
  }
}

TEST(RetornoCNAB240, HsbcTransferBatchesMatchTransfers) {
  Retorno r;
  const std::vector<std::string> base = r.RetornoDoPagamento("399");
  std::vector<std::string> linhas = {base[0], base[1], base[4], base[6], base.back()};
  // The batch header's columns 10-11 now say 50, and the detail's number loses its letter and
  // becomes a bare "51". The reader must therefore know the transfer by its batch, not by a "T" in
  // the number.
  linhas[1].replace(9, 2, "50");
  linhas[2].replace(73, 20, "51                  ");
  r.Grava(linhas);
  ASSERT_EQ(r.Le(ProcessarRetornoHSBC), "");
  ASSERT_EQ(r.form.DadosRetorno.size(), 1u);
  const LinhaRetorno& l = r.form.DadosRetorno[0];
  EXPECT_EQ(l.TIPO.AsString(), "T");
  EXPECT_EQ(l.NUMERO_TITULO.AsString(), "51");
  EXPECT_EQ(l.TIPO_DOCUMENTO.AsString(), "50");
  EXPECT_EQ(l.ID_TITULO_PAGAR_MODALIDADE.AsInteger(), 0);
  EXPECT_TRUE(l.IR2.IsNull());
  EXPECT_EQ(r.form.LabelTipoRetorno, "Confirmação de Pagamentos");
  // Read again, the form holds only the second reading's rows.
  ASSERT_EQ(r.Le(ProcessarRetornoHSBC), "");
  EXPECT_EQ(r.form.DadosRetorno.size(), 1u);
}

TEST(RetornoCNAB240, ConfirmedItemsAreNotMatchedAgain) {
  Retorno r;
  r.Grava(r.RetornoDoPagamento("001"));
  // Marks item 1001 as already confirmed. Its line is still in the file but matches nothing, so
  // eight rows remain out of nine.
  r.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.ITEM_PAGAMENTO_ELETRONICO SET RETORNO = 'O' "
      "WHERE SEQUENCIAL_ITEM_PAGAMENTO = 1001");
  ASSERT_EQ(r.Le(ProcessarRetornoCNAB240), "");
  ASSERT_EQ(r.form.DadosRetorno.size(), 8u);
  EXPECT_EQ(r.form.DadosRetorno[0].ID.AsInteger(), 2);  // the unmatched line still counts
}

TEST(RetornoPagfor, ReadsSchedulingAndPaymentConfirmations) {
  Retorno r;
  // Each detail varies only in its number, payment form, occurrence codes and date. The amount
  // shown in the rows comes from the 15 digits at column 205: 000000018000000 is 180000.00, while
  // the field at 195 would give 1800.00.
  const auto detalhe = [](const std::string& numero, const std::string& forma,
                          const std::string& codigos, const std::string& data) {
    return Linha(500, {{1, "1"},
                       {3, "98765432000110"},
                       {18, "JOSÉ AÇOUGUE ME"},
                       {96, "237"},
                       {99, "04321"},
                       {104, "9"},
                       {105, "0000001234567"},
                       {118, "8 "},
                       {120, numero},
                       {166, "20250315"},
                       {195, "0000180000"},
                       {205, "000000018000000"},
                       {250, "01"},
                       {264, forma},
                       {266, data},
                       {279, codigos},
                       {416, "DUP-77"}});
  };
  const std::string header = Linha(500, {{1, "0"}, {68, "1"}, {106, "2"}});
  const std::string trailer = Linha(500, {{1, "9"}});
  // Gives one title a tracking code, so that the detail that carries "RAST123" in place of a
  // number can be traced back to item 1003.
  r.base.Conn->ExecSQL(
      "UPDATE KAPRO_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_RASTREAMENTO = 'RAST123' "
      "WHERE ID_TITULO_PAGAR_MODALIDADE = 9903");
  r.Grava({header, detalhe("D1002", "31", "BD", "20250310"),
           detalhe("0000000000001004", "11", "XX", "20250310"),
           detalhe("RAST123", "30", "HFAB", "20250310"), detalhe("T51", "01", "HA", "00000000"),
           trailer});
  ASSERT_EQ(r.Le(ProcessarRetornoBradesco), "");
  // "D1002" and "T51" lose their letter and the tracking code becomes 1003, but the zero-padded
  // number is kept as written. "HFAB" is split into the codes HF and AB. "HA" gives no verdict,
  // and that row has no payment date.
  EXPECT_EQ(r.Linhas(),
            (std::vector<std::string>{
                "OK\tBD\t\t\t\t\tJOSÉ AÇOUGUE ME\tDUP-77\t1002\t180000.00\t10/03/2025",
                "REJEITADO\tXX\t\t\t\t\tJOSÉ AÇOUGUE ME\tDUP-77\t0000000000001004\t180000.00\t",
                "OK\tHF\tAB\t\t\t\tJOSÉ AÇOUGUE ME\tDUP-77\t1003\t180000.00\t10/03/2025",
                "\tHA\t\t\t\t\tJOSÉ AÇOUGUE ME\tDUP-77\t51\t180000.00\t"}));
  EXPECT_EQ(r.form.LabelTipoRetorno, "Confirmação de Agendamento");
  EXPECT_EQ(r.form.DadosRetorno[1].TIPO.AsString(), "X");
  EXPECT_EQ(r.form.DadosRetorno[3].TIPO.AsString(), "T");
  EXPECT_EQ(r.form.DadosRetorno[0].CAMPO_TOTAL.AsString(), "237/04321-9/0000001234567-8");
  EXPECT_TRUE(r.form.ControleProcessar);  // a row was rejected under a scheduling return
  // Differs from the accepted header only in column 106, where '0' stands in place of '2'; that
  // alone calls the reading off.
  r.Grava({Linha(500, {{1, "0"}, {68, "1"}, {106, "0"}}), trailer});
  EXPECT_EQ(r.Le(ProcessarRetornoBradesco), "abort");
}

TEST(RetornoUnibanco, ReadsEveryLineKind) {
  Retorno r;
  const std::string header = Linha(500, {{1, "0"}});
  const std::string tipo1 = Linha(500, {{1, "1"},
                                        {165, "JOSE ACOUGUE ME"},
                                        {195, "4321"},
                                        {199, "123456"},
                                        {205, "7"},
                                        {215, "237"},
                                        {273, "0000001001"},
                                        {376, "17"},
                                        {378, "100325"},
                                        {399, "100325"},
                                        {405, "0000000150000"},
                                        {488, "0000000150000"}});
  const std::string tipo2 = Linha(500, {{1, "2"},
                                        {44, "0341"},
                                        {48, "1234"},
                                        {52, "0000012345"},
                                        {65, "3"},
                                        {66, "0000000180000"},
                                        {79, "000000000001002"},
                                        {106, "JOSE ACOUGUE ME"},
                                        {253, "150325"},
                                        {324, "56"},
                                        {351, "100325"},
                                        {376, "52"},
                                        {384, "AB"}});
  // This line yields no row but still takes a number, which is why the line after it gets ID 4 and
  // not 3.
  const std::string sub5 = Linha(500, {{1, "2"}, {65, "5"}});
  // The date at column 351 is written year first here: "250310" is 10/03/2025, while the other
  // line kinds write the same day as "100325". The amount 0000000045010 has two implied decimals
  // and reads as 450.10.
  const std::string sub6 = Linha(500, {{1, "2"},
                                       {2, "1234"},
                                       {6, "123456"},
                                       {12, "7"},
                                       {13, "RECEITA FEDERAL"},
                                       {65, "6"},
                                       {66, "0000000045010"},
                                       {334, "1"},
                                       {351, "250310"},
                                       {357, "00000001006"},
                                       {376, "52"}});
  r.Grava({header, tipo1, tipo2, sub5, sub6, Linha(500, {{1, "9"}})});
  ASSERT_EQ(r.Le(ProcessarRetornoUnibanco), "");
  // The second and third rows both come from lines with 52 at column 376. The second also carries
  // "AB" at column 384; it is rejected, shows that code and has no payment date.
  EXPECT_EQ(r.Linhas(),
            (std::vector<std::string>{
                "OK\t\t\t\t\t\tJOSE ACOUGUE ME\t901\t0000001001\t1500.00\t10/03/2025",
                "REJEITADO\tAB\t\t\t\t\tJOSE ACOUGUE ME\t902\t000000000001002\t1800.00\t",
                "OK\t\t\t\t\t\tRECEITA FEDERAL\t906\t00000001006\t450.10\t10/03/2025"}));
  EXPECT_EQ(r.form.DadosRetorno[0].CAMPO_TOTAL.AsString(), "237/4321/123456-7/JOSE ACOUGUE ME");
  EXPECT_EQ(r.form.DadosRetorno[2].CAMPO_TOTAL.AsString(), "409/DARF/RECEITA FEDERAL");
  EXPECT_EQ(r.form.DadosRetorno[2].ID.AsInteger(), 4);
  EXPECT_EQ(r.form.DadosRetorno[2].CODIGO_BANCO.AsInteger(), 409);
}

TEST(RetornoSafra, ReadsKindsCodesAndTwoDigitYears) {
  Retorno r;
  // Two dates differ on purpose: the due date at column 147 is in 2025 and the one at 385 in 2024.
  // The OK row shows 15/03/2024, so it takes the latter, with year 24 read as 2024.
  const auto detalhe = [](char tipo, const std::string& ocorrencia, const std::string& codigos) {
    return Linha(400, {{38, "D"},
                       {39, "1002"},
                       {63, "98765432000110"},
                       {80, "DUP-77"},
                       {108, std::string(1, tipo)},
                       {109, ocorrencia},
                       {127, "341"},
                       {147, "150325"},
                       {153, "0000000180000"},
                       {166, codigos},
                       {218, "0000000180000"},
                       {247, "341"},
                       {250, "1234"},
                       {260, "0000012345"},
                       {296, "JOSE ACOUGUE ME"},
                       {385, "150324"}});
  };
  // The codes after the second are read from 169-273, which reaches the L line's amount paid
  // (218-230): the fifth code reads the blanks before it.
  r.Grava({Linha(400, {{1, "0"}, {2, "2"}}), detalhe('L', "02", ""),
           detalhe('L', "13", "AB1CD2EF3"), detalhe('C', "02", ""), detalhe('K', "11", ""),
           Linha(400, {{1, "9"}})});
  ASSERT_EQ(r.Le(ProcessarRetornoSafra), "");
  // Four details go in and three rows come out. Blank codes appear as "00", while "AB1CD2EF3" is
  // cut into groups of three after the occurrence 13.
  EXPECT_EQ(r.Linhas(),
            (std::vector<std::string>{
                "OK\t00\t00\t00\t00\t00\tJOSE ACOUGUE ME\tDUP-77\t1002\t1800.00\t15/03/2024",
                "REJEITADO\t13\tAB1\tCD2\tEF3\t\tJOSE ACOUGUE ME\tDUP-77\t1002\t1800.00\t",
                "\t00\t00\t00\t00\t00\tJOSE ACOUGUE ME\tDUP-77\t1002\t1800.00\t"}));
  EXPECT_EQ(r.form.DadosRetorno[0].CAMPO_TOTAL.AsString(), "341/1234/0000012345");
  // Column 2 of the header is '1' here and '2' in the file accepted above, and the reader calls
  // the reading off.
  r.Grava({Linha(400, {{1, "0"}, {2, "1"}}), Linha(400, {{1, "9"}})});
  EXPECT_EQ(r.Le(ProcessarRetornoSafra), "abort");
}

// A number field is its value whatever its leading zeros; only more than 18 digits after
// them, or anything but digits, is no number.
TEST(RetornoPagamento, NumberFieldsKeepTheirValueWhateverTheirLeadingZeros) {
  // The limit counts digits after the leading zeros: 6 zeros and 18 nines pass, but 19 digits do
  // not, with or without zeros before them. A double cannot hold 18 nines exactly, but both sides
  // of the comparison round to the same value.
  const struct {
    const char* campo;
    std::optional<double> numero;
  } casos[] = {
      {"8811", 8811},
      {"00000000000000008811", 8811},
      {"000000000000000000001201", 1201},
      {"000000000000000000000000", 0},
      {"000000999999999999999999", 999999999999999999.0},
      {"1234567890123456789", std::nullopt},
      {"0000001234567890123456789", std::nullopt},
      {"", std::nullopt},
      {"00 12", std::nullopt},
      {"D1201", std::nullopt},
  };
  // Both sides are optionals, so a field of zeros must give the value 0 and an empty field no
  // value; the two are not equal.
  for (const auto& c : casos) EXPECT_EQ(NumeroCampo(c.campo), c.numero) << c.campo;
}

TEST(RetornoPagamento, BankCodesChooseTheirReaders) {
  // Neither "abc", which is no number, nor "1000", one digit longer than a bank code, may fall
  // through to some default reader.
  EXPECT_THROW(LeitorDoBanco("abc", ""), Exception);
  EXPECT_THROW(LeitorDoBanco("1000", ""), Exception);
}

}  // namespace
}  // namespace kapro
