// Document templates over the database: the objects named after each query, the parameters
// typed, defaulted and bound, list values, details with and without their master, SQL that
// would write, the report printed to PDF; and the stored layout format's refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/environment.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "platform/ui/screen_fit.h"
#include "servicos/U_ImprimeDocumento.h"
#include "servicos/conversor_pdf.h"
#include "servicos/modelo_texto.h"
#include "servicos/modelos_documento.h"
#include "tests/framework/reports/xlsx_reader.h"
#include "tests/servicos/base_consultas.h"

namespace kapro::teste {
namespace {

using servicos::MotorModelos;
using servicos::RelatorioModelo;
using servicos::TelaModelo;
using servicos::ValoresModelo;

// Customers of the listed states from a typed code on, with the place and date the user types
// (a detail of the customers' query that the printing screen runs on its own).
const char* kLayoutDeclaracao = R"({
  "pagina": {"largura": 180, "altura": 180, "margens": [5, 5, 5, 5]},
  "dados": "CLIENTES",
  "titulo": {"altura": 20, "itens": [
    {"tipo": "texto", "texto": "DECLARAÇÃO DE CLIENTES", "x": 0, "y": 0, "largura": 170,
     "altura": 6, "alinhamento": "centro", "fonte": {"tamanho": 12, "negrito": true}},
    {"tipo": "campo", "campo": "EMISSAO.LOCAL", "x": 0, "y": 10, "largura": 60, "altura": 5},
    {"tipo": "campo", "campo": "EMISSAO.DIA", "x": 70, "y": 10, "largura": 30, "altura": 5},
    {"tipo": "campo", "campo": "EMISSAO.RESPONSAVEL", "x": 110, "y": 10, "largura": 50,
     "altura": 5}]},
  "detalhe": {"altura": 6, "itens": [
    {"tipo": "campo", "campo": "CODIGO_CLIENTE", "x": 0, "y": 0, "largura": 20, "altura": 5,
     "alinhamento": "direita"},
    {"tipo": "campo", "campo": "RAZAO_SOCIAL", "x": 25, "y": 0, "largura": 90, "altura": 5},
    {"tipo": "campo", "campo": "UF", "x": 120, "y": 0, "largura": 10, "altura": 5}]},
  "sumario": {"altura": 8, "itens": [
    {"tipo": "texto", "texto": "Clientes:", "x": 0, "y": 2, "largura": 25, "altura": 5},
    {"tipo": "contagem", "x": 25, "y": 2, "largura": 15, "altura": 5}]}
})";

// An OpenDocument text whose paragraph holds `texto` (placeholders escaped as the file keeps
// them), as the bytes the template row stores.
std::string Odt(const std::filesystem::path& pasta, const std::string& texto) {
  // The file name is fixed, so each call replaces the previous archive. The old file has to go
  // first: ZIP_CREATE would open it and the entries added below would meet names already there.
  // Callers get the bytes, so a later call does not affect them.
  const std::string arquivo = (pasta / "modelo-base.odt").string();
  std::filesystem::remove(arquivo);
  int erro = 0;
  zip_t* zip = zip_open(arquivo.c_str(), ZIP_CREATE, &erro);
  const std::string mimetype = "application/vnd.oasis.opendocument.text";
  const std::string content =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
      "<office:text><text:p>" +
      texto + "</text:p></office:text></office:body></office:document-content>";
  // With 0 as the last argument libzip neither copies nor frees the buffer, and it reads the data
  // only in zip_close. Both strings must therefore stay alive and unchanged until then. The
  // mimetype entry goes in first, the place an OpenDocument package gives it.
  zip_file_add(zip, "mimetype", zip_source_buffer(zip, mimetype.data(), mimetype.size(), 0), 0);
  zip_file_add(zip, "content.xml", zip_source_buffer(zip, content.data(), content.size(), 0), 0);
  zip_close(zip);
  return ReadFileBytes(arquivo);
}

// A Word (.docx) document whose paragraph holds `texto`, as the bytes the template row stores.
std::string Docx(const std::filesystem::path& pasta, const std::string& texto) {
  // Builds the archive as Odt does, under another fixed name, so both kinds of template can exist
  // in the same folder.
  const std::string arquivo = (pasta / "modelo-base.docx").string();
  std::filesystem::remove(arquivo);
  int erro = 0;
  zip_t* zip = zip_open(arquivo.c_str(), ZIP_CREATE, &erro);
  const std::string tipos =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
      "Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
      "Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/"
      "document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
  // The package's entry point: the relationship leads a reader to word/document.xml, so its target
  // must match the entry name used in the loop below, as must the part name in the content types.
  const std::string relacoes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
  const std::string documento =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p>"
      "<w:r><w:t>" +
      texto + "</w:t></w:r></w:p></w:body></w:document>";
  // The pairs hold pointers to the three strings rather than copies. The list lives only as long
  // as the loop, while libzip reads the buffers later, in zip_close; copies held in the list would
  // already be gone by then.
  for (const auto& [nome, conteudo] :
       {std::pair{"[Content_Types].xml", &tipos}, std::pair{"_rels/.rels", &relacoes},
        std::pair{"word/document.xml", &documento}})
    zip_file_add(zip, nome, zip_source_buffer(zip, conteudo->data(), conteudo->size(), 0), 0);
  zip_close(zip);
  return ReadFileBytes(arquivo);
}

// PATH set to one folder for the lifetime of the object, the office converter stand-in
// written there as a shell script of `corpo` (none when empty): it reads the output folder and
// the document from the converter's arguments.
class ConversorFalso {
 public:
  // An unset PATH is kept as an empty string, since building a std::string from the null pointer
  // of getenv is not allowed. The destructor then leaves PATH set but empty.
  ConversorFalso(const std::filesystem::path& pasta, const std::string& corpo)
      : anterior_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    // The folder is emptied each time, so a script left by an earlier object cannot be found by
    // one built with an empty body.
    const std::filesystem::path programas = pasta / "programas";
    std::filesystem::remove_all(programas);
    std::filesystem::create_directories(programas);
    if (!corpo.empty()) {
      const std::filesystem::path script = programas / "soffice";
      // The loop shifts until one argument is left, noting the value after --outdir on the way;
      // the last argument is the document. For "/t/termo.odt0.odt", nome becomes "termo.odt0.odt"
      // and saida "termo.odt0.pdf" in the output folder, because only the last extension is cut.
      // The body runs after this and can use pasta, nome and saida.
      WriteFileBytes(script.string(),
                     "#!/bin/sh\nwhile [ $# -gt 1 ]; do\n  [ \"$1\" = --outdir ] && pasta=\"$2\"\n"
                     "  shift\ndone\nnome=\"${1##*/}\"\nsaida=\"$pasta/${nome%.*}.pdf\"\n" +
                         corpo + "\n");
      // Without the execute permission the script could not be started as a program.
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // PATH is replaced, not extended, so an office program installed on the machine is not found
    // through it. For the same reason a body may use only shell builtins or absolute paths such as
    // /bin/cp. The change holds for the whole process, so objects of this class must be nested or
    // follow one another, never overlap otherwise.
    setenv("PATH", programas.c_str(), 1);
  }
  ~ConversorFalso() { setenv("PATH", anterior_.c_str(), 1); }
  // A copy would put PATH back a second time, possibly while another object still needs its own
  // value.
  ConversorFalso(const ConversorFalso&) = delete;
  ConversorFalso& operator=(const ConversorFalso&) = delete;

 private:
  std::string anterior_;
};

// The format's doubled percent signs print as single ones, so for termo.odt the file holds
// "%PDF-1.4", then "% termo.odt". It starts as a PDF does, and its second line tells a test which
// document it came from.
const char* const kPdfFalso = "printf '%%PDF-1.4\\n%% %s\\n' \"$nome\" > \"$saida\"";

// Each test starts from four customers and report template 7801, which has a master query, a
// detail, a lookup and five parameters. Tests add their own templates and queries under other
// numbers, and some rewrite the rows made here.
class ModelosTeste : public BaseConsultas {
 protected:
  void SetUp() override {
    BaseConsultas::SetUp();
    // The customers are chosen so that each condition of the CLIENTES query drops one: 400 is
    // below the default minimum of 450 and PR is not among the states the tests usually list,
    // which leaves 500 and 510. The key 3 in the membership subquery equals the ORDEM of parameter
    // UF, and the tests fill listas under the same number. "minimo" is in lower case while the SQL
    // has :MINIMO, which exercises the matching of names.
    const char* comandos[] = {
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES "
        "(500, 'SUPERMERCADO BOA CARNE LTDA', 'SP')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES "
        "(510, 'AÇOUGUE SÃO JOSÉ', 'MG')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES "
        "(520, 'CASA DE CARNES PARANÁ', 'PR')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES "
        "(400, 'MERCADINHO ANTIGO', 'SP')",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO) VALUES "
        "(7801, 'DECLARACAO DE CLIENTES', 'R')",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, "
        "ID_MODELO_DOCUMENTO, NOME, COMANDO_SQL) VALUES (7801, 7801, 'CLIENTES', 'SELECT "
        "CODIGO_CLIENTE, RAZAO_SOCIAL, UF FROM KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE >= :MINIMO "
        "AND UF IN (SELECT CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 3) ORDER BY "
        "CODIGO_CLIENTE')",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, "
        "ID_MODELO_DOCUMENTO, NOME, COMANDO_SQL, ID_QUERY_MASTER) VALUES (7802, 7801, 'EMISSAO', "
        "'SELECT :LOCAL LOCAL, TO_CHAR(:DIA, ''DD/MM/YYYY'') DIA, NVL(:RESPONSAVEL, ''-'') "
        "RESPONSAVEL FROM DUAL', 7801)",
        // A parameter's lookup: never a data set of the document.
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, "
        "ID_MODELO_DOCUMENTO, NOME, COMANDO_SQL, PESQUISA) VALUES (7803, 7801, 'PSQ_UF', "
        "'SELECT DISTINCT UF FROM KAPRO_FIN.CLIENTE', 1)",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, "
        "VALOR_DEFAULT, ORDEM) VALUES (7801, 'minimo', 'Numérico', '450', 1)",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, "
        "VALOR_DEFAULT, ORDEM) VALUES (7801, 'LOCAL', 'Caracter', 'VALINHOS', 2)",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, ORDEM) "
        "VALUES (7801, 'UF', 'LISTA DE VALORES', 3)",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, ORDEM) "
        "VALUES (7801, 'DIA', 'Data', 4)",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, "
        "VALOR_DEFAULT, ORDEM, PARAMETRO_INTERNO) VALUES (7801, 'RESPONSAVEL', 'Caracter', "
        "'GERENTE', 5, 1)",
    };
    for (const char* comando : comandos) conn_->ExecSQL(comando);
    // The layout is bound as a value, so its quotes, colons and accented text are not parsed as
    // part of the statement.
    conn_->ExecSQL("UPDATE KAPRO.MODELO_DOCUMENTO SET MODELO = :m WHERE ID_MODELO_DOCUMENTO = 7801",
                   {Variant(std::string(kLayoutDeclaracao))});
  }

  // The session's user "DEMO" in a document group whose folder holds the templates so far.
  void GrupoDoUsuario() {
    // The last update has no WHERE, so it moves every template existing at the time of the call. A
    // template inserted afterwards stays outside the group unless its own insert names folder
    // 7801, and the tests rely on that difference.
    conn_->Session().User = "DEMO";
    for (const char* sql :
         {"INSERT INTO KAPRO.GRUPO_DOCUMENTO (ID_GRUPO_DOCUMENTO) VALUES (7801)",
          "INSERT INTO KAPRO.GRUPO_DOCUMENTO_PASTA (ID_GRUPO_DOCUMENTO_PASTA, ID_GRUPO_DOCUMENTO) "
          "VALUES (7801, 7801)",
          "INSERT INTO KAPRO.GRUPO_DOCUMENTO_USUARIO (ID_GRUPO_DOCUMENTO, USUARIO) VALUES (7801, "
          "'DEMO')",
          "UPDATE KAPRO.MODELO_DOCUMENTO SET ID_GRUPO_DOCUMENTO_PASTA = 7801"})
      conn_->ExecSQL(sql);
  }

  // The list parameter is given twice: as the text of its control, one state per line, and as the
  // split values under key 3, which the query's subquery reads. MINIMO and LOCAL are left out so
  // that their defaults apply.
  ValoresModelo Valores() const {
    ValoresModelo v;
    v.controles["DIA"] = Variant(EncodeDate(2026, 12, 18));
    v.controles["UF"] = Variant(std::string("SP\r\nMG"));
    v.listas[3] = {"SP", "MG"};
    return v;
  }
};

TEST_F(ModelosTeste, ObjetosNomeadosPorConsultaELiberados) {
  MotorModelos impressao(*conn_, TelaModelo::Impressao);
  // In the printing screen a report query yields three objects, with the prefixes RBqry_, RBds_
  // and RBpp_. Two queries of the template are data sets, hence the six counted below.
  impressao.CriaQuerys('R', 7801);
  for (const char* nome : {"RBqry_CLIENTES", "RBds_CLIENTES", "RBpp_CLIENTES", "RBqry_EMISSAO",
                           "RBds_EMISSAO", "RBpp_EMISSAO"})
    EXPECT_TRUE(impressao.Existe(nome)) << nome;
  EXPECT_EQ(impressao.Objetos(), 6u);  // the lookup query builds nothing
  impressao.LiberaQuerys(7801);
  EXPECT_EQ(impressao.Objetos(), 0u);
  impressao.LiberaQuerys(7801);  // nothing left: skipped

  // The word-processor kind has no pipelines; the CT-e screen names its data sets "RBspd_".
  MotorModelos cte(*conn_, TelaModelo::CTe);
  cte.CriaQuerys('D', 7801);
  EXPECT_TRUE(cte.Existe("RBspd_CLIENTES"));
  EXPECT_FALSE(cte.Existe("RBpp_CLIENTES"));
  // Two objects for each of the same two queries, since this kind builds no RBpp_ object.
  EXPECT_EQ(cte.Objetos(), 4u);
}

TEST_F(ModelosTeste, ParametrosTipadosComPadraoEValoresDosControles) {
  MotorModelos motor(*conn_, TelaModelo::Impressao);
  motor.CriaQuerys('R', 7801);
  // These references are taken once and used after both later calls to PreencheParametros, so the
  // engine has to fill the existing queries and not build new ones in their place.
  data::Query& clientes = *motor.DataSet("RBqry_CLIENTES");
  data::Query& emissao = *motor.DataSet("RBqry_EMISSAO");
  // The name matches ignoring case; the default is typed as a number.
  EXPECT_EQ(clientes.ParamByName("MINIMO").DataType, data::FieldType::Float);
  EXPECT_EQ(clientes.ParamByName("MINIMO").AsFloat(), 450);
  EXPECT_EQ(emissao.ParamByName("LOCAL").AsString(), "VALINHOS");
  EXPECT_EQ(emissao.ParamByName("DIA").DataType, data::FieldType::DateTime);
  // Internal: typed, never defaulted.
  EXPECT_EQ(emissao.ParamByName("RESPONSAVEL").DataType, data::FieldType::String);
  EXPECT_TRUE(emissao.ParamByName("RESPONSAVEL").IsNull());

  // DIA had only a type until now and receives its value here. The list under key 3 also has to be
  // in place before the query is opened, because the SQL reads it from a table and not from a
  // parameter.
  motor.PreencheParametros('R', 7801, Valores());
  EXPECT_EQ(emissao.ParamByName("DIA").AsDateTime(), EncodeDate(2026, 12, 18));
  EXPECT_EQ(clientes.ParamByName("MINIMO").AsFloat(), 450);  // no control: keeps its default
  clientes.Open();
  std::vector<int64_t> codigos;
  for (; !clientes.Eof(); clientes.Next())
    codigos.push_back(clientes.FieldByName("CODIGO_CLIENTE").AsInteger());
  EXPECT_EQ(codigos, (std::vector<int64_t>{500, 510}));  // PR is not listed, 400 below 450

  // An empty list clears its key: the membership finds nothing.
  ValoresModelo vazia;
  // The key is present with no values, which is how the caller asks for the states stored by the
  // previous call to be removed. If they stayed, customers 500 and 510 would be found again.
  vazia.listas[3] = {};
  motor.PreencheParametros('R', 7801, vazia);
  clientes.Open();
  EXPECT_TRUE(clientes.Eof());
}

// Covers the whole path from template to file: queries built and filled, layout drawn, PDF
// written, objects freed. The page size expected at the end comes from the layout: 180 mm / 25.4 *
// 72 is 510.2 points, shown as 510.
TEST_F(ModelosTeste, RelatorioImpressoEmPdfComOsCamposPreenchidos) {
  const std::string pdf = (pasta_ / "declaracao.pdf").string();
  ui::RecordingDialogs dialogos;
  // The answer naming the output file is given before printing, since ImprimeRelatorio runs to its
  // end in one call.
  dialogos.AnswerPrint(ui::PrintSettings{pdf});
  ui::ScopedDialogs escopo(dialogos);
  MotorModelos motor(*conn_, TelaModelo::Impressao);
  ValoresModelo valores = Valores();
  // Replaces the default VALINHOS. The name is in lower case while the parameter is LOCAL, so
  // controls too are matched ignoring case.
  valores.controles["local"] = Variant(std::string("CAMPINAS"));
  motor.ImprimeRelatorio(7801, valores);
  EXPECT_EQ(motor.Objetos(), 0u);
  const std::string texto = Shell("pdftotext -layout '" + pdf + "' -");
  for (const char* esperado : {"DECLARAÇÃO DE CLIENTES", "CAMPINAS", "18/12/2026",
                               "SUPERMERCADO BOA CARNE LTDA", "AÇOUGUE SÃO JOSÉ", "Clientes:"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // The PR customer passes the minimum of 450, so its absence shows that the list of states was
  // applied to the printed report.
  EXPECT_EQ(texto.find("PARANÁ"), std::string::npos);
  EXPECT_EQ(texto.find("GERENTE"), std::string::npos);  // the internal parameter stays null
  // 180 mm square.
  EXPECT_NE(Shell("pdfinfo '" + pdf + "'").find("Page size:       510 x 510 pts"),
            std::string::npos);
}

TEST_F(ModelosTeste, ModeloSemConsultasImprimeSoOConteudoFixo) {
  // This layout also leaves out "pagina", "dados" and "detalhe", so it shows that a title band
  // alone is enough for a printable page.
  conn_->ExecSQL(
      "INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, MODELO) VALUES "
      "(7802, 'AVISO', 'R', :m)",
      {Variant(std::string(R"({"titulo": {"altura": 10, "itens": [{"tipo": "texto",
         "texto": "TERMO DE COMPROMISSO", "x": 0, "y": 0, "largura": 100, "altura": 6}]}})"))});
  MotorModelos motor(*conn_, TelaModelo::Impressao);
  RelatorioModelo& relatorio = motor.CriaRelatorio(7802);
  EXPECT_EQ(motor.Objetos(), 0u);
  // Stops the test unless there is exactly one page, because the next line indexes the first one.
  ASSERT_EQ(relatorio.Prepare(), 1);
  EXPECT_EQ(relatorio.Pages()[0].Text(), "TERMO DE COMPROMISSO\n");
}

TEST_F(ModelosTeste, DetalheDaTelaDeCTeSegueOMestre) {
  conn_->ExecSQL(
      "INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO) VALUES "
      "(7803, 'ESTADOS', 'D')");
  // The master must offer a column named UF, because the detail below takes its :UF from it. No
  // parameter row is added for this template, so the value can come only from the master.
  conn_->ExecSQL(
      "INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, "
      "NOME, COMANDO_SQL) VALUES (7811, 7803, 'ESTADOS', 'SELECT DISTINCT UF FROM "
      "KAPRO_FIN.CLIENTE ORDER BY UF')");
  conn_->ExecSQL(
      "INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, "
      "NOME, COMANDO_SQL, ID_QUERY_MASTER) VALUES (7812, 7803, 'CLIENTES', 'SELECT "
      "CODIGO_CLIENTE FROM KAPRO_FIN.CLIENTE WHERE UF = :UF ORDER BY CODIGO_CLIENTE', 7811)");
  MotorModelos motor(*conn_, TelaModelo::CTe);
  motor.CriaQuerys('D', 7803);
  data::Query& estados = *motor.DataSet("RBspd_ESTADOS");
  data::Query& clientes = *motor.DataSet("RBspd_CLIENTES");
  // The ordered states are MG, PR and SP. The detail is opened once, on MG, and then read again
  // after the master moves, without another Open: two steps lead to SP, whose customers in code
  // order are 400 and 500.
  estados.Open();
  clientes.Open();
  EXPECT_EQ(estados.FieldByName("UF").AsString(), "MG");
  EXPECT_EQ(clientes.FieldByName("CODIGO_CLIENTE").AsInteger(), 510);
  estados.Next();
  estados.Next();  // SP
  EXPECT_EQ(clientes.FieldByName("CODIGO_CLIENTE").AsInteger(), 400);
  clientes.Next();
  EXPECT_EQ(clientes.FieldByName("CODIGO_CLIENTE").AsInteger(), 500);
  motor.LiberaQuerys(7803);
  EXPECT_EQ(motor.Objetos(), 0u);
}

// The third statement begins as a harmless SELECT and hides the delete after a semicolon, so
// looking at the first word alone would let it through.
TEST_F(ModelosTeste, SqlQueEscreveERecusadoAntesDeRodar) {
  for (const char* sql :
       {"DELETE FROM KAPRO_FIN.CLIENTE", "UPDATE KAPRO_FIN.CLIENTE SET RAZAO_SOCIAL = 'X'",
        "SELECT 1 FROM DUAL; DELETE FROM KAPRO_FIN.CLIENTE"}) {
    // The detail query is removed so that the statement under test is the only data query left,
    // and the exception can be put down to it.
    conn_->ExecSQL(
        "DELETE FROM KAPRO.MODELO_DOCUMENTO_QUERY WHERE ID_MODELO_DOCUMENTO_QUERY = 7802");
    conn_->ExecSQL(
        "UPDATE KAPRO.MODELO_DOCUMENTO_QUERY SET COMANDO_SQL = :s WHERE "
        "ID_MODELO_DOCUMENTO_QUERY = 7801",
        {Variant(std::string(sql))});
    MotorModelos motor(*conn_, TelaModelo::Impressao);
    // The refusal has to come while the queries are being built: the test never opens one. The
    // count of four then confirms that the customers of the fixture are all still there.
    EXPECT_THROW(motor.CriaQuerys('R', 7801), Exception) << sql;
    EXPECT_EQ(conn_->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.CLIENTE").AsInteger(), 4);
  }
}

// The printing screen: templates of the user's groups only, the visible parameters as rows,
// the print without the screen with the caller's values, and its refusals.
TEST_F(ModelosTeste, TelaDeImpressaoDeDocumentos) {
  // Must come before the inserts below. Otherwise its update would also move 7804 into the user's
  // folder, and the test needs that template to stay out of reach; 7805 names the folder itself.
  GrupoDoUsuario();
  for (const char* sql :
       {"INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO) VALUES (7804, "
        "'CONTRATO', 'D')",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, "
        "ID_GRUPO_DOCUMENTO_PASTA) VALUES (7805, 'TERMO', 'D', 7801)"})
    conn_->ExecSQL(sql);
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  TF_ImprimeDocumento tela(*conn_);
  // Types a number and leaves the field, as a user would. The exit handler may raise EAbort after
  // telling the user of a refusal, which is swallowed so the test can go on to inspect the
  // messages.
  const auto digita = [&](const std::string& numero) {
    tela.edtDocumento->SetText(numero);
    try {
      tela.edtDocumentoExit();
    } catch (const EAbort&) {
    }
  };
  tela.B_VisualizaClick(tela.B_Visualiza);
  ASSERT_EQ(dialogos.Messages().size(), 1u);
  EXPECT_EQ(dialogos.Messages().back().text, "Informe um modelo antes !!!");
  // Outside the user's groups: not found, and the same number is not searched again.
  digita("7804");
  ASSERT_EQ(dialogos.Messages().size(), 2u);
  EXPECT_EQ(dialogos.Messages().back().text,
            "Atenção! Documento não localizado. Por favor verifique.");
  digita("7804");
  EXPECT_EQ(dialogos.Messages().size(), 2u);

  // The lookup and the parameter that uses it are added before 7801 is typed, because the rows of
  // the screen are made when the template is chosen.
  conn_->ExecSQL(
      "INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, "
      "NOME, COMANDO_SQL, PESQUISA) VALUES (7806, 7801, 'PSQ_CLIENTE', 'SELECT CODIGO_CLIENTE, "
      "RAZAO_SOCIAL FROM KAPRO_FIN.CLIENTE', 1)");
  conn_->ExecSQL(
      "INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, ORDEM, "
      "PESQUISA_DESCRICAO, ID_MODELO_DOCUMENTO_QUERY) VALUES (7801, 'CLIENTE', 'Caracter', 6, 1, "
      "7806)");
  digita("7801");
  EXPECT_EQ(tela.lblDocumento->text().toStdString(), "DECLARACAO DE CLIENTES");
  // The lookup's description for the typed code; a quote in the text stays a literal.
  auto* cliente = dynamic_cast<ui::Edit*>(tela.Parametro("CLIENTE"));
  ASSERT_NE(cliente, nullptr);
  auto* descricao = tela.findChild<QLabel*>("lblPsqCLIENTE");
  ASSERT_NE(descricao, nullptr);
  // The search control exists for CLIENTE, whose parameter names a lookup query, and not for
  // MINIMO, which has none.
  EXPECT_NE(tela.findChild<QWidget*>("psqCLIENTE"), nullptr);
  EXPECT_EQ(tela.findChild<QWidget*>("psqMINIMO"), nullptr);
  // The order matters: 510 fills the label first, so the two empty results that follow show that
  // an old description is cleared and not left beside a code it does not belong to.
  for (const auto& [texto, esperado] :
       {std::pair{"510", "AÇOUGUE SÃO JOSÉ"}, std::pair{"5'10", ""}, std::pair{"", ""}}) {
    cliente->SetText(texto);
    tela.ParametroExit("CLIENTE");
    EXPECT_EQ(descricao->text().toStdString(), esperado) << texto;
  }
  // A list of values gets a field of several lines, and the others checked here a single-line one.
  // The name in lower case finds the row as well.
  EXPECT_NE(dynamic_cast<ui::Memo*>(tela.Parametro("uf")), nullptr);
  EXPECT_EQ(dynamic_cast<ui::Edit*>(tela.Parametro("MINIMO"))->Text(), "450");
  EXPECT_EQ(tela.Parametro("RESPONSAVEL"), nullptr);  // internal: no row

  const std::string pdf = (pasta_ / "sem_tela.pdf").string();
  dialogos.AnswerPrint(ui::PrintSettings{pdf});
  // The caller passes the states only as text, so the screen has to split the lines into the list
  // the query reads. NENHUM matches no parameter of the template and must not stop the print.
  // MINIMO is not passed and keeps 450, so 510 and 520 are printed, while both SP customers are
  // left out.
  data::Params params;
  params.Add("UF").SetAsString("MG\r\nPR");
  params.Add("DIA").SetAsDateTime(EncodeDate(2026, 12, 19));
  params.Add("NENHUM").SetAsString("x");
  tela.ImprimeDocumentoSemTela(7801, params, tela.B_Visualiza);
  const std::string texto = Shell("pdftotext -layout '" + pdf + "' -");
  for (const char* esperado : {"19/12/2026", "AÇOUGUE SÃO JOSÉ", "CASA DE CARNES PARANÁ"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_EQ(texto.find("SUPERMERCADO"), std::string::npos);

  // A word-processor template: its copies filled in the temporary folder (never outside it),
  // converted to PDF in a private folder and printed.
  ConversorFalso conversor(pasta_, kPdfFalso);
  // From here the copies go to the test's own folder, and the checks below look for them there.
  ui::FixedEnvironment ambiente;
  ambiente.tempFolder = pasta_.string() + "/";
  ui::ScopedEnvironment env(ambiente);
  // The stored name climbs two folders up. The checks below expect termo.odt directly in the
  // temporary folder, so only the last part of the name may be used.
  conn_->ExecSQL(
      "UPDATE KAPRO.MODELO_DOCUMENTO SET NOME_ARQUIVO = '../../termo.odt', MODELO = :M WHERE "
      "ID_MODELO_DOCUMENTO = 7805",
      {Variant(Odt(pasta_, "Termo de &lt;&lt;RAZAO_SOCIAL&gt;&gt;"))});
  // Two records give two copies, and the order by code decides which gets the plain file name:
  // 520, the last one, becomes termo.odt and 400 becomes termo.odt0.odt.
  conn_->ExecSQL(
      "INSERT INTO KAPRO.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, "
      "NOME, COMANDO_SQL) VALUES (7851, 7805, 'CLIENTE', 'SELECT RAZAO_SOCIAL FROM "
      "KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE IN (400, 520) ORDER BY CODIGO_CLIENTE')");
  digita("7805");
  tela.B_VisualizaClick(tela.B_Imprime);
  EXPECT_EQ(dialogos.Messages().back().text, "Processo Concluído!");
  const std::string termo = (pasta_ / "termo.odt").string();
  // Checked before the list is indexed: one PDF for each of the two records.
  ASSERT_EQ(dialogos.printed.size(), 2u);
  // The folder is taken from the first printed file, as its name is not known beforehand. It must
  // lie directly under the temporary folder and give access to its owner alone, since the filled
  // documents hold customer data.
  const std::filesystem::path privada = std::filesystem::path(dialogos.printed[0]).parent_path();
  EXPECT_EQ(privada.parent_path(), pasta_);
  EXPECT_EQ(std::filesystem::status(privada).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // The PDF names follow from cutting the last extension of each copy: termo.odt0.odt gives
  // termo.odt0.pdf and termo.odt gives termo.pdf. They are printed in the order of the records.
  EXPECT_EQ(dialogos.printed, (std::vector<std::string>{(privada / "termo.odt0.pdf").string(),
                                                        (privada / "termo.pdf").string()}));
  EXPECT_EQ(ReadFileBytes(dialogos.printed[0]), "%PDF-1.4\n% termo.odt0.odt\n");
  EXPECT_NE(XlsxEntry(termo, "content.xml").find("Termo de CASA DE CARNES PARANÁ"),
            std::string::npos);
  // Its query without records: no copy, so nothing printed with its placeholders unfilled.
  std::filesystem::remove(termo);
  // The query is changed without typing the template's number again, so the click has to work from
  // the stored SQL as it is now. The copy of the earlier print was deleted above, so a file found
  // at the end could only be a new one.
  conn_->ExecSQL(
      "UPDATE KAPRO.MODELO_DOCUMENTO_QUERY SET COMANDO_SQL = 'SELECT RAZAO_SOCIAL FROM "
      "KAPRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = -1' WHERE ID_MODELO_DOCUMENTO_QUERY = 7851");
  tela.B_VisualizaClick(tela.B_Imprime);
  EXPECT_EQ(dialogos.printed.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(termo));
}

// The screen grows with a template's rows and shrinks back for one without rows; a template
// with more rows than the screen holds keeps the form within the screen.
TEST_F(ModelosTeste, TelaDeImpressaoSegueAsLinhasDentroDaTela) {
  // Called before the inserts, which name folder 7801 themselves, so the user's group reaches
  // these templates as well as the fixture's.
  GrupoDoUsuario();
  for (const char* sql :
       {"INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, "
        "ID_GRUPO_DOCUMENTO_PASTA) VALUES (7807, 'SEM PARAMETROS', 'R', 7801)",
        "INSERT INTO KAPRO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO, TIPO, "
        "ID_GRUPO_DOCUMENTO_PASTA) VALUES (7808, 'MUITOS', 'R', 7801)"})
    conn_->ExecSQL(sql);
  // P1 to P60, meant to need more height than the screen has.
  for (int i = 1; i <= 60; ++i)
    conn_->ExecSQL(
        "INSERT INTO KAPRO.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, ORDEM) "
        "VALUES (7808, :N, 'Caracter', :O)",
        {Variant("P" + std::to_string(i)), Variant(static_cast<int64_t>(i))});
  ui::RecordingDialogs dialogos;
  ui::ScopedDialogs escopo(dialogos);
  TF_ImprimeDocumento tela(*conn_);
  tela.show();
  // Returns the height of the form right after the template's rows are in place. Unlike the helper
  // of the previous test it lets EAbort through, so a template that is refused fails the test.
  const auto digita = [&](const std::string& numero) {
    tela.edtDocumento->SetText(numero);
    tela.edtDocumentoExit();
    return tela.height();
  };
  // The height without rows is the reference for the rest: 7801 must add more than 60 pixels for
  // its four visible parameters, and going back to 7807 must give exactly this value again.
  const int vazia = digita("7807");
  EXPECT_GT(digita("7801"), vazia + 3 * 20);  // four rows, one of them a list
  EXPECT_EQ(digita("7807"), vazia);
  EXPECT_LE(digita("7808"), ui::ScreenRoom(&tela).height());
  // Without this, a form that stopped growing altogether would also pass the limit above.
  EXPECT_GT(tela.height(), vazia + 3 * 20);
  EXPECT_TRUE(dialogos.Messages().empty());
}

// Printing copies without a converter saves them and says where; a converter that fails,
// writes no PDF or hangs prints none of them.
TEST_F(ModelosTeste, CopiasSemConversorOuComConversorComFalha) {
  ui::FixedEnvironment ambiente;
  ambiente.tempFolder = pasta_.string() + "/";
  ui::ScopedEnvironment env(ambiente);
  // The copies are made once and shared by all the cases: copias[0] is contrato.odt0.odt and
  // copias[1] is contrato.odt, the last record keeping the plain name. This works only because a
  // failed conversion leaves them on disk, which each case checks.
  const auto copias =
      servicos::CopiasModeloTexto(Odt(pasta_, "Contrato"), (pasta_ / "contrato.odt").string(),
                                  std::vector<servicos::CamposTexto>{{{"A", "1"}}, {{"A", "2"}}});
  struct Caso {
    std::string corpo, mensagem;
  };
  // The expected text changes with the way the converter fails. What it printed follows a colon
  // when there is any, and the sentence just ends when it failed silently. An exit code of success
  // is not enough either: the third script writes a file under the right name whose content is not
  // a PDF.
  const Caso casos[] = {
      {"", "Nenhum conversor de documentos para PDF está instalado. As cópias foram gravadas em " +
               pasta_.string() + " para serem impressas."},
      {"echo sem licença; exit 3",
       "O conversor de documentos falhou ao converter " + copias[0] + ": sem licença"},
      {"printf 'erro' > \"$saida\"",
       "O conversor de documentos não gerou um PDF de " + copias[0] + "."},
      // The first copy converted, the second not: nothing printed either.
      {"[ \"$nome\" = contrato.odt ] && exit 1\n" + std::string(kPdfFalso),
       "O conversor de documentos falhou ao converter " + copias[1] + "."},
  };
  for (const Caso& c : casos) {
    // Built anew for each case and destroyed at the end of the iteration, so PATH is back to its
    // former value before the next script is installed. The empty body of the first case leaves no
    // converter to find.
    ConversorFalso conversor(pasta_, c.corpo);
    ui::RecordingDialogs dialogos;
    ui::ScopedDialogs escopo(dialogos);
    EXPECT_FALSE(EntregaCopias(copias, true)) << c.corpo;
    ASSERT_EQ(dialogos.Messages().size(), 1u) << c.corpo;
    EXPECT_EQ(dialogos.Messages().back().text, c.mensagem);
    EXPECT_TRUE(dialogos.printed.empty());
    for (const std::string& copia : copias) EXPECT_TRUE(std::filesystem::exists(copia));
  }
  // The script waits for a line of input, which stands for a converter that never ends.
  ConversorFalso parado(pasta_, "read x");
  // The limit of 1000 is in milliseconds and is reported as 1 s. The inner catch compares the
  // message and throws again, so that the outer check still sees the exception and its type;
  // without the rethrow it would fail.
  EXPECT_THROW(
      {
        try {
          servicos::ConvertePdf(servicos::ConversorPdf(), copias[0], servicos::PastaConversao(),
                                1000);
        } catch (const Exception& e) {
          EXPECT_EQ(std::string(e.what()),
                    "O conversor de documentos não terminou em 1 s a "
                    "conversão de " +
                        copias[0] + ".");
          throw;
        }
      },
      Exception);
}

// A Word template is converted to OpenDocument by the office converter, then filled as one:
// its copies are OpenDocument files named after the template with the extension ".odt".
TEST_F(ModelosTeste, ModeloDoWordConvertidoEmOpenDocumentAntesDePreencher) {
  ui::FixedEnvironment ambiente;
  ambiente.tempFolder = pasta_.string() + "/";
  ui::ScopedEnvironment env(ambiente);
  // The first check below matters because both formats are zip archives, so a Word document has to
  // be told from an OpenDocument one by more than its container.
  const std::string docx = Docx(pasta_, "Contratante: &lt;&lt;RAZAO_SOCIAL&gt;&gt;");
  EXPECT_TRUE(servicos::EhDocumentoWord(docx));
  EXPECT_FALSE(servicos::EhOpenDocument(docx));
  const std::string arquivo = (pasta_ / "contrato.docx").string();
  const std::vector<servicos::CamposTexto> registros = {{{"RAZAO_SOCIAL", "BOA CARNE"}},
                                                        {{"RAZAO_SOCIAL", "SÃO JOSÉ"}}};
  const std::string odt = (pasta_ / "contrato.odt").string();
  {
    // The stand-in writes the OpenDocument text the program would make of it.
    const std::string convertido = (pasta_ / "convertido.odt").string();
    WriteFileBytes(convertido, Odt(pasta_, "Contratante: &lt;&lt;RAZAO_SOCIAL&gt;&gt;"));
    ConversorFalso conversor(pasta_, "/bin/cp '" + convertido + "' \"$pasta/${nome%.*}.odt\"");
    const auto copias = servicos::CopiasModeloTexto(docx, arquivo, registros);
    // Numbering works on the name already changed to .odt: the first of the two records gives
    // contrato.odt0.odt and the last contrato.odt. No file may be left under the original .docx
    // name.
    ASSERT_EQ(copias, (std::vector<std::string>{odt + "0.odt", odt}));
    EXPECT_NE(XlsxEntry(copias[0], "content.xml").find("Contratante: BOA CARNE"),
              std::string::npos);
    EXPECT_NE(XlsxEntry(copias[1], "content.xml").find("Contratante: SÃO JOSÉ"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(arquivo));
  }
  {
    ConversorFalso semConversor(pasta_, "");
    try {
      servicos::CopiasModeloTexto(docx, arquivo, registros);
      ADD_FAILURE() << "filled without a converter";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()),
                "O modelo " + arquivo +
                    " é um documento do Word e nenhum conversor de documentos (soffice) está "
                    "instalado para convertê-lo em OpenDocument.");
    }
  }
  // The office program itself, where one is installed.
  if (servicos::ConversorPdf().empty()) GTEST_SKIP() << "no office converter installed";
  // Reached with PATH as it was before the test, so the conversion is done by the installed
  // program, and the result must again be an OpenDocument package with both records' copies.
  const auto copias = servicos::CopiasModeloTexto(docx, arquivo, registros);
  ASSERT_EQ(copias, (std::vector<std::string>{odt + "0.odt", odt}));
  EXPECT_EQ(XlsxEntry(copias[0], "mimetype"), "application/vnd.oasis.opendocument.text");
  EXPECT_NE(XlsxEntry(copias[1], "content.xml").find("SÃO JOSÉ"), std::string::npos);
}

// One copy per record, numbered as the template's file name; values written as text; a value
// holding a later column's placeholder is replaced too; unknown placeholders stay.
TEST_F(ModelosTeste, CopiasDoModeloDeTextoPorRegistro) {
  // The placeholders are written <<NAME>> by the user, but the XML keeps them escaped, so that is
  // the form to be found and replaced.
  const std::string modelo = Odt(pasta_,
                                 "Contratante: &lt;&lt;RAZAO_SOCIAL&gt;&gt; - &lt;&lt;UF&gt;&gt; "
                                 "&lt;&lt;OUTRO&gt;&gt;");
  const std::string arquivo = (pasta_ / "contrato.odt").string();
  // The columns are replaced in order. In the second record RAZAO_SOCIAL is put in first and
  // brings another <<UF>> with it, which the next column then replaces, giving "ESTADO MG - MG".
  // The ampersand of the first record must be stored as &amp; or the document would no longer be
  // valid XML.
  const std::vector<servicos::CamposTexto> registros = {
      {{"RAZAO_SOCIAL", "BOA CARNE & CIA"}, {"UF", "SP"}},
      {{"RAZAO_SOCIAL", "ESTADO <<UF>>"}, {"UF", "MG"}},
      {{"RAZAO_SOCIAL", "AÇOUGUE SÃO JOSÉ"}, {"UF", "PR"}},
  };
  const auto copias = servicos::CopiasModeloTexto(modelo, arquivo, registros);
  // With three records the first two take the suffixes 0 and 1 after the full file name, and the
  // last one takes the name itself.
  ASSERT_EQ(copias, (std::vector<std::string>{arquivo + "0.odt", arquivo + "1.odt", arquivo}));
  const std::string esperados[] = {"Contratante: BOA CARNE &amp; CIA - SP &lt;&lt;OUTRO&gt;&gt;",
                                   "Contratante: ESTADO MG - MG &lt;&lt;OUTRO&gt;&gt;",
                                   "Contratante: AÇOUGUE SÃO JOSÉ - PR &lt;&lt;OUTRO&gt;&gt;"};
  for (size_t i = 0; i < copias.size(); ++i)
    EXPECT_NE(XlsxEntry(copias[i], "content.xml").find(esperados[i]), std::string::npos)
        << copias[i];
  EXPECT_EQ(XlsxEntry(copias[0], "mimetype"), "application/vnd.oasis.opendocument.text");
  // Without data queries: the template as it is; queries without records: no copy.
  EXPECT_EQ(servicos::CopiasModeloTexto(modelo, arquivo, std::nullopt),
            std::vector<std::string>{arquivo});
  // Byte for byte the same, so a template without data queries is written as it is and not packed
  // again.
  EXPECT_EQ(ReadFileBytes(arquivo), modelo);
  // Removed so that the check after the next call can tell whether an empty list of records wrote
  // anything. An empty list and nullopt are different requests: the first yields no copy, the
  // second one unfilled copy.
  std::filesystem::remove(arquivo);
  EXPECT_TRUE(
      servicos::CopiasModeloTexto(modelo, arquivo, std::vector<servicos::CamposTexto>{}).empty());
  EXPECT_FALSE(std::filesystem::exists(arquivo));
  EXPECT_THROW(servicos::CopiasModeloTexto("não é zip", arquivo, registros), Exception);
}

// Names are matched whole and with their case, so UF fills both :UF but neither :UFS nor :uf. The
// values arrive already quoted and go in as they are. In the second case all replacements must be
// made in one pass over the original text: replacing A and then B would find the :B inside the
// literal just inserted for A and break it open.
TEST(LayoutModelo, ParametrosDaPesquisaViramLiterais) {
  EXPECT_EQ(SubstituiParametrosPesquisa(
                "SELECT * FROM T WHERE UF = :UF AND X = :UFS AND Y = :uf AND Z = :UF",
                {{"UF", "'O''BRIEN'"}}),
            "SELECT * FROM T WHERE UF = 'O''BRIEN' AND X = :UFS AND Y = :uf AND Z = 'O''BRIEN'");
  // A value typed as another control's placeholder stays inside its own literal.
  EXPECT_EQ(SubstituiParametrosPesquisa("SELECT * FROM T WHERE A = :A AND B = :B",
                                        {{"A", "':B'"}, {"B", "'x'' OR 1 = 1 --'"}}),
            "SELECT * FROM T WHERE A = ':B' AND B = 'x'' OR 1 = 1 --'");
}

TEST(LayoutModelo, TextosQueNaoSaoLayoutSaoRecusados) {
  // A null source is enough here: the layouts are refused while being read, before a row is
  // needed, and only the name NotaFiscal counts.
  print::DataSetRows* nenhuma = nullptr;
  const servicos::Pipelines pipelines{{"NotaFiscal", nenhuma}};
  // Each layout has a single mistake, so the reason is unambiguous. "[1, 2]" is valid JSON but an
  // array, not an object, and gets the same answer as text that is no JSON at all. A field's
  // pipeline is the part before the dot, so "ItemNota.X" is refused for ItemNota. Numbers must be
  // JSON numbers: "180" in quotes does not count.
  const std::pair<const char*, const char*> casos[] = {
      {"não é json", "o texto não é um layout."},
      {"[1, 2]", "o texto não é um layout."},
      {R"({"detalhe": {"itens": [{"tipo": "script", "texto": "x"}]}})",
       "tipo de item desconhecido \"script\"."},
      {R"({"detalhe": {"itens": [{"tipo": "campo", "campo": "ItemNota.X"}]}})",
       "o pipeline \"ItemNota\" não existe."},
      {R"({"dados": "ItemNota"})", "o pipeline \"ItemNota\" não existe."},
      {R"({"detalhe": {"itens": [{"tipo": "campo"}]}})", "item \"campo\" sem \"campo\"."},
      {R"({"pagina": {"margens": [1, 2]}})", "\"margens\" não tem quatro números."},
      {R"({"pagina": {"largura": "180"}})", "\"largura\" não é um número."},
  };
  for (const auto& [layout, motivo] : casos) {
    try {
      // The constructor itself must throw, without waiting for the report to be prepared. If it
      // returns, the next line records the failure with the layout and the loop goes on to the
      // other cases.
      RelatorioModelo relatorio(layout, pipelines);
      ADD_FAILURE() << layout;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Layout inválido: ") + motivo) << layout;
    }
  }
}

}  // namespace
}  // namespace kapro::teste
