// The CT-e's emission forms and modes, the statements that move its situation, the result line
// of a return and the checks of a send or resolve selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exceptions.h"
#include "edoc/U_eDoc.h"
#include "edoc/situacao_cte.h"
#include "framework/db/clausula_in.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

// Checks how a CT-e moves through its situations. The mappings from list item to form and mode,
// and from a return to its log line, run on plain values; the writers and the selection checks run
// on a BaseEdoc database that InsereCTes seeds with one closed and one open bill. Writers change a
// row by its id and the test reads the columns back. The selection checks take their bills from
// IN-clause list 1 on the same connection, so that list has to be cleared and filled before they
// are called.
TEST(SituacaoCTe, FormsAndModesByTheListItem) {
  struct Caso {
    const char* item;
    int codigo;
    const char* descricao;
    edoc::TModoOperacaoCTe modo;
  };
  using M = edoc::TModoOperacaoCTe;
  for (const Caso& c :
       {Caso{"Normal", 1, "Normal", M::moNormal}, Caso{"FS-DA", 5, "FS-DA", M::moFSDA},
        Caso{"SVC-RS", 7, "SVC-RS", M::moSVCRS}, Caso{"SVC-SP", 8, "SVC-SP", M::moSVCSP},
        Caso{"EPEC", 2, "EPEC", M::moEPEC}, Caso{"NFF", 3, "NFF", M::moNFF}}) {
    SCOPED_TRACE(c.item);
    const TFormaEmissao f = edoc::formaEmissaoCTe(c.item);
    EXPECT_EQ(f.codigo, c.codigo);
    EXPECT_EQ(f.descricao, c.descricao);
    // The mode is looked up from the description the form returned, so the two functions have to
    // agree on their spelling; each listed mode but moNormal asks for a reason.
    EXPECT_EQ(edoc::modoOperacaoCTe(f.descricao), c.modo);
    EXPECT_EQ(edoc::pedeMotivoContingenciaCTe(c.modo), c.modo != M::moNormal);
  }
  // An unknown item falls back to form 1, whereas an unknown mode gives an empty optional, which a
  // caller has to test before using it.
  EXPECT_EQ(edoc::formaEmissaoCTe("Outro").codigo, 1);
  EXPECT_EQ(edoc::modoOperacaoCTe("svc-rs"), M::moSVCRS);
  EXPECT_FALSE(edoc::modoOperacaoCTe("SCAN").has_value());
  EXPECT_EQ(edoc::mensagemModoCTe("Normal"), "Modo de Emissão alterado com sucesso para Normal");
  EXPECT_EQ(edoc::mensagemModoCTe("EPEC"),
            "Modo de Emissão alterado com sucesso para Contingência EPEC\rInforme o Motivo da "
            "Contingência.");
}

// Leaves two bills in typing and normal form: 5801 closed with an XML stored, 5802 open and
// without one. Nothing is committed here.
void InsereCTes(db::Connection& conn) {
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
      "FORMA_EMISSAO, FECHADO, ARQUIVO_CTE) VALUES (5801, 1, 81, '1', 'D', 1, 1, '<cteProc/>')");
  conn.ExecSQL(
      "INSERT INTO KAPRO_FIS.CTE (ID_CTE, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, SITUACAO, "
      "FORMA_EMISSAO, FECHADO) VALUES (5802, 1, 82, '1', 'D', 1, 0)");
}

TEST(SituacaoCTe, StatementsMoveTheLetterAndKeepTheirData) {
  BaseEdoc base;
  InsereCTes(*base.Conn);
  db::Connection& conn = *base.Conn;
  // Takes any SQL expression over the row, not just a column name, as the TO_CHAR read below
  // needs.
  const auto coluna = [&base](const char* c) {
    return base.Valor(std::string("SELECT ") + c + " FROM KAPRO_FIS.CTE WHERE ID_CTE = 5801");
  };
  edoc::setarSituacaoCTeProcessamento(conn, 5801);
  EXPECT_EQ(coluna("SITUACAO"), "P");
  EXPECT_FALSE(coluna("USUARIO_TRANSMISSAO").empty());

  TRetornoManager r;
  r.id_documento = 5801;
  // Protocol and date are already complete, so the unchanged P shows that the letter alone stops
  // the write.
  r.situacao = "G";
  r.protocolo = "135250000012345";
  r.dataAutorizacao = "18/12/2025 10:31:05";
  edoc::setarSituacaoCTeAutorizado(conn, r);  // another letter: nothing
  EXPECT_EQ(coluna("SITUACAO"), "P");
  r.situacao = "A";
  edoc::setarSituacaoCTeAutorizado(conn, r);
  EXPECT_EQ(coluna("SITUACAO"), "A");
  EXPECT_EQ(coluna("NUMERO_PROTOCOLO"), "135250000012345");
  EXPECT_EQ(coluna("TO_CHAR(DATA_AUTORIZACAO, 'DD/MM/YYYY HH24:MI:SS')"), "18/12/2025 10:31:05");

  edoc::salvarXmlCTe(conn, {}, 5801);  // nothing to store: the XML stays
  EXPECT_EQ(coluna("ARQUIVO_CTE"), "<cteProc/>");
  // Each line is stored with CRLF after it, the last one included.
  edoc::salvarXmlCTe(conn, {"<cteProc>", "</cteProc>"}, 5801);
  EXPECT_EQ(coluna("ARQUIVO_CTE"), "<cteProc>\r\n</cteProc>\r\n");

  edoc::TCTe cte;
  cte.id_cte = 5801;
  edoc::setarFormaEmissaoCTe(conn, cte, edoc::formaEmissaoCTe("FS-DA"), "SEFAZ FORA DO AR");
  EXPECT_EQ(cte.descricaoFormaEmissao, "FS-DA");
  EXPECT_EQ(coluna("FORMA_EMISSAO"), "5");
  EXPECT_EQ(coluna("CONTINGENCIA_JUSTIFICATIVA"), "SEFAZ FORA DO AR");
  EXPECT_FALSE(coluna("CONTINGENCIA_DATA").empty());
  // EPEC clears the reason and the date that FS-DA wrote, even though the same reason is passed
  // again.
  edoc::setarFormaEmissaoCTe(conn, cte, edoc::formaEmissaoCTe("EPEC"), "SEFAZ FORA DO AR");
  EXPECT_EQ(coluna("FORMA_EMISSAO"), "2");
  EXPECT_EQ(coluna("CONTINGENCIA_JUSTIFICATIVA"), "");
  EXPECT_EQ(coluna("CONTINGENCIA_DATA"), "");

  // Going back to typing also resets the emission form, here from 2 to 1.
  edoc::setarSituacaoCTeDigitacao(conn, 5801);
  EXPECT_EQ(coluna("SITUACAO"), "D");
  EXPECT_EQ(coluna("FORMA_EMISSAO"), "1");
}

// The denied writer's failure is the database's message alone; the others name the writer.
TEST(SituacaoCTe, DeniedWriterFailsWithTheDatabasesMessage) {
  BaseEdoc base;
  db::Connection& conn = *base.Conn;
  std::string banco;
  try {
    // The test inserts no bill 5899 and calls the procedure directly to learn the database's own
    // text, which the writer's failure then has to equal.
    conn.ExecSQL("BEGIN KAPRO_FIS.PKG_CTE.CANCELAR_CTE(:ID, SYSDATE, 'G'); END;",
                 {Variant(int64_t{5899})});
  } catch (const std::exception& e) {
    banco = e.what();
  }
  // Ends the failed call's transaction before the writer runs on the same id.
  conn.Rollback();
  ASSERT_FALSE(banco.empty());
  try {
    edoc::setarSituacaoCTeDenegado(conn, 5899);
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), banco);
  }
}

TEST(SituacaoCTe, ResultLineByLetter) {
  struct Caso {
    const char* letra;
    const char* forma;
    std::string texto;
    int cor;
  };
  const std::string inicio = "CTe: 81 : Resultado: ";
  // An authorised CT-e keeps its code in the line, but a cancelled one and one in process under
  // FS-DA lose it. Letter R, which has no colour of its own, gives black with the code. The code "
  // 100 " is trimmed.
  for (const Caso& c : {
           Caso{"A", "Normal", inicio + "100  Autorizado o uso do CT-e", kCorVerde},
           Caso{"C", "Normal", inicio + "Autorizado o uso do CT-e", kCorVerde},
           Caso{"P", "FS-DA", inicio + "Autorizado o uso do CT-e", kCorVerde},
           Caso{"P", "Normal", inicio + "100  Autorizado o uso do CT-e", kCorVermelho},
           Caso{"D", "Normal", inicio + "100  Autorizado o uso do CT-e", kCorVermelho},
           Caso{"G", "Normal", inicio + "100  Autorizado o uso do CT-e", kCorVermelho},
           Caso{"R", "Normal", inicio + "100  Autorizado o uso do CT-e", kCorPreto},
       }) {
    SCOPED_TRACE(std::string(c.letra) + " " + c.forma);
    TRetornoManager r;
    r.numero_documento = "81";
    r.situacao = c.letra;
    r.descricaoFormaEmissao = c.forma;
    r.codigoRetorno = " 100 ";
    r.descricaoRetorno = "Autorizado o uso do CT-e";
    const edoc::LinhaLogCTe linha = edoc::resultadoCTe(r);
    EXPECT_EQ(linha.Texto, c.texto);
    EXPECT_EQ(linha.Cor, c.cor);
  }
}

TEST(SituacaoCTe, SelectionChecksOfSendAndResolve) {
  BaseEdoc base;
  InsereCTes(*base.Conn);
  db::Connection& conn = *base.Conn;
  const TFormaEmissao normal = edoc::formaEmissaoCTe("Normal"),
                      fsda = edoc::formaEmissaoCTe("FS-DA");
  const std::string vazia = "Atenção! Selecione um CTe para prosseguir! ",
                    envio =
                        "Atenção! Somente é permitido enviar CTe fechado e em Digitação!\rUtilize "
                        "o botão resolver caso tenha CTe em Processamento.",
                    resolve =
                        "Atenção! Somente é permitido resolver CTe em Processamento!\rUtilize o "
                        "botão enviar caso tenha CTe em Digitação.",
                    motivo = "Atenção! Informe o motivo da Contingência para prosseguir! ";
  using Avisos = std::vector<std::string>;
  // List 1 holds the marked bills and keeps its rows between calls, so it is cleared to start and
  // then grows: none, 5801, then 5801 and 5802.
  LimpaClausulaIn(conn, 1);
  EXPECT_EQ(edoc::validarOperacaoCTe(conn, 'E', normal, "", false), Avisos{vazia});
  InsereClausulaIn(conn, 1, Variant(5801.0));
  EXPECT_EQ(edoc::validarOperacaoCTe(conn, 'E', normal, "", false), Avisos{});
  EXPECT_EQ(edoc::validarOperacaoCTe(conn, 'R', normal, "", false), Avisos{resolve});
  // Every failing check is told: an open CT-e and FS-DA without a reason.
  InsereClausulaIn(conn, 1, Variant(5802.0));
  // A reason of blanks counts as missing. The extra parentheses keep the macro from splitting the
  // braces at the comma.
  EXPECT_EQ(edoc::validarOperacaoCTe(conn, 'E', fsda, "  ", false), (Avisos{envio, motivo}));
  // Resolving does not ask for the reason, though the form is FS-DA.
  EXPECT_EQ(edoc::validarOperacaoCTe(conn, 'R', fsda, "", false), Avisos{resolve});

  // Opened for a load list: the trip's NF-e must be authorised first.
  LimpaClausulaIn(conn, 1);
  InsereClausulaIn(conn, 1, Variant(5801.0));
  // Invoice 4202 is authorised and 4201 left as it was, both on the trip of CT-e 5801, so the
  // notice has to name just 4201.
  for (const char* sql : {
           "UPDATE KAPRO_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 4202",
           "INSERT INTO KAPRO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, ID_CTE) VALUES (5801, 5801)",
           "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, "
           "SEQUENCIAL_NOTA_SAIDA) VALUES (1, 5801, 4201)",
           "INSERT INTO KAPRO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, "
           "SEQUENCIAL_NOTA_SAIDA) VALUES (2, 5801, 4202)",
       })
    conn.ExecSQL(sql);
  EXPECT_EQ(edoc::validarOperacaoCTe(conn, 'E', normal, "", false), Avisos{});
  // The last argument turns the trip check on; with false the same selection has just passed.
  EXPECT_EQ(edoc::validarOperacaoCTe(conn, 'E', normal, "", true),
            Avisos{"Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram "
                   "Autorizadas!\rVerifique: \rCTe 81 - NFe 4201"});
}

}  // namespace
}  // namespace kapro::teste
