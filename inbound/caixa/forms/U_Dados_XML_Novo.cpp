/*
 * Takes what the user entered, finds the XML, has it parsed and opens the import form that fits
 * its layout version. B_ImportaClick drives the flow: LeDocumento supplies the text, the parsed
 * kind must match the chosen one, and the version then selects one of three forms. The two
 * later-generation forms run from a shared lambda. The first-generation form gets further checks
 * here before it is filled and shown. The same form can be opened by name through the registration
 * at the end, with its fields filled from arguments.
 */
#include "inbound/caixa/forms/U_Dados_XML_Novo.h"

#include <QFileDialog>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/textfile.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos.h"
#include "inbound/caixa/forms/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "inbound/caixa/forms/formularios_caixa.h"
#include "inbound/importacao/documento_xml.h"
#include "inbound/importacao/sql_importacao.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace primeira = entrada::importacao::primeira;
using entrada::importacao::sql::Digitos;

TF_Dados_XML_Novo::TF_Dados_XML_Novo(db::Connection& conn, QWidget* owner)
    : TF_Global_Form(owner), conn_(conn) {
  setObjectName("F_Dados_XML_Novo");
  SetCaption("Dados do XML");
  resize(620, 240);
  B_Importa = ToolBar1->AddButton("B_Importa", "&Importa", "Importar o documento");
  B_Sair = ToolBar1->AddButton("B_Sair", "&Sair", "Fechar a janela");
  RGPTIPO = new ui::RadioGroup("RGPTIPO", "Documento", Client());
  RGPTIPO->SetItems({"NFe", "CTe"});
  RGPTIPO->SetItemIndex(0);
  codEmpresa = new ui::Edit("codEmpresa", Client());
  edt_ChaveAcesso = new ui::Edit("edt_ChaveAcesso", Client());
  edt_Arquivo = new ui::Edit("edt_Arquivo", Client());
  b_Arquivo = new ui::SpeedButton("b_Arquivo", "...", Client());
  ui::Lay(
      Client(),
      ui::Column({RGPTIPO,
                  ui::Fields({{"lblEmpresa", "Empresa", {ui::Chars(codEmpresa, 6)}},
                              {"lblChave", "Chave de Acesso", {ui::Chars(edt_ChaveAcesso, 46)}},
                              {"lblArquivo", "Arquivo XML", {ui::Grow(edt_Arquivo), b_Arquivo}}}),
                  ui::Stretch()}));
  B_Importa->OnClick = [this] { RunAction([this] { B_ImportaClick(); }); };
  B_Sair->OnClick = [this] { Close(); };
  b_Arquivo->OnClick = [this] {
    const QString f = QFileDialog::getOpenFileName(this, "Arquivo XML", {}, "XML (*.xml)");
    if (!f.isEmpty()) edt_Arquivo->setText(f);
  };
}

TF_Dados_XML_Novo::~TF_Dados_XML_Novo() {
  DestroyControls();
}

// The document of the file typed, else the one stored for the key.
std::string TF_Dados_XML_Novo::LeDocumento() const {
  // A typed file name wins even when a key is filled in too; the key is then only compared or
  // handed on by B_ImportaClick.
  if (!edt_Arquivo->Text().empty()) return XmlEmUtf8(ReadFileBytes(edt_Arquivo->Text()));
  const Variant xml =
      conn_.SelectValue("SELECT ARQUIVO_XML FROM KAPRO_FIS.MDE_XMLNFE WHERE CHAVE = :K",
                        {Variant(Digitos(edt_ChaveAcesso->Text()))});
  // A missing row and a row with an empty column end in the same message, so the caller never gets
  // an empty text from the database.
  if (xml.IsNullOrEmpty())
    throw Exception("Nenhum XML armazenado para a chave de acesso " + edt_ChaveAcesso->Text() +
                    ".");
  return xml.AsString();
}

void TF_Dados_XML_Novo::B_ImportaClick() {
  const std::string xml = LeDocumento();
  const entrada::importacao::TDocumentoXml d = entrada::importacao::LeDocumentoXml(xml, true);
  const bool cte = RGPTIPO->ItemIndex() != 0;
  if (d.CTe != cte)
    throw Exception(std::string("O arquivo não é um ") + (cte ? "CT-e" : "NF-e") + ".");
  // Text that is empty or not a number becomes company 0.
  const double empresa = std::atof(codEmpresa->Text().c_str());
  const std::string chave = Digitos(edt_ChaveAcesso->Text());
  // The version alone splits the paths. An NF-e 4.00 or a CT-e 3.00 or 4.00 opens the V3 form, an
  // NF-e 3.10 or a CT-e 2.00 the V2 form, and a version outside these and the first generation is
  // refused.
  if (!primeira::LeiauteDaPrimeiraGeracao(cte, d.Versao)) {
    const bool atual = cte ? d.Versao == "3.00" || d.Versao == "4.00" : d.Versao == "4.00";
    const bool anterior = cte ? d.Versao == "2.00" : d.Versao == "3.10";
    if (!atual && !anterior) throw Exception("Versão do XML não suportada: " + d.Versao);
    auto abre = [&](TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& f) {
      f.CodigoEmpresa = empresa;
      // The typed key has priority; without one, the key inside the document is used.
      f.nChaveAcesso = chave.empty() ? Digitos(d.ChaveAcessoNFe) : chave;
      f.nEspecie = cte ? "CTE" : "NFE";
      // The XML is handed over before the form shows, together with the company, key and kind set
      // above.
      f.ExecutaWS(xml);
      f.ShowModal();
    };
    if (atual) {
      TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo f(conn_, this);
      abre(f);
    } else {
      TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo f(conn_, this);
      abre(f);
    }
    // The checks below and the prefilled date and category belong to the first-generation form
    // only.
    return;
  }
  TF_Nota_Entrada_DE_PARA_Produtos f(conn_, this);
  f.CodigoEmpresa = empresa;
  f.ChaveNFe = chave;
  f.ExecutaWS(xml);
  // A reference into the form, taken after ExecutaWS because that call replaces the whole import
  // state; what is written through it is what FormShow loads.
  primeira::TImportacao& imp = f.Importacao();
  CNPJDestinatario = imp.CNPJDestinatario;
  // A CT-e skips these checks, so its key stays as typed and codigo_fornecedor is not set here.
  if (!cte) {
    const std::string doDocumento = Digitos(d.ChaveAcessoNFe);
    // An empty key accepts any document; a typed one must be that of the file.
    if (!chave.empty() && chave != doDocumento)
      throw Exception("A chave de acesso informada não confere com a do arquivo XML.");
    f.ChaveNFe = doDocumento;
    entrada::importacao::sql::ChecaChaveNaoImportada(conn_, empresa, d.ChaveAcessoNFe);
    const Variant cgc =
        BuscaValorCampo(conn_, "KAPRO_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "", Variant(empresa));
    // Both sides go through Digitos, so punctuation in the stored number does not cause a false
    // mismatch.
    if (cgc.IsNullOrEmpty() || Digitos(cgc.AsString()) != Digitos(CNPJDestinatario))
      throw Exception("O destinatário do XML (" + CNPJDestinatario +
                      ") não é a empresa informada.");
    // MIN returns exactly one row: null when no supplier has this number, the lowest code when
    // several share it.
    const Variant fornecedor =
        conn_.SelectValue("SELECT MIN(CODIGO_FORNECEDOR) FROM KAPRO_MAT.FORNECEDOR WHERE CGC = :C",
                          {Variant(imp.CNPJEmitente)});
    if (fornecedor.IsNullOrEmpty())
      throw Exception("Fornecedor " + imp.CNPJEmitente + " não cadastrado.");
    imp.codigo_fornecedor = fornecedor.AsFloat();
  }
  // FormShow must follow the supplier assignment, since it loads from that state, and precede the
  // prefilled values, since it blanks the category field.
  f.FormShow();
  if (!DataEntrada.empty()) f.edt_Data->SetText(DataEntrada);
  if (!Categoria.empty()) {
    f.edt_CategoriaEntrada->SetText(Categoria);
    // Text set by code does not leave the field, so the exit handler that confirms the category is
    // called directly.
    f.edt_CategoriaEntradaExit();
  }
  f.ShowModal();
  // The sequence becomes nonzero only after a successful save; otherwise the key stays for another
  // try.
  if (f.SequenceNotaEntradaImportacao != 0) edt_ChaveAcesso->SetText("");
}

namespace {

// The XML-data form over a file (ARQUIVO) or a stored key (CHAVE), of kind TIPO ("NFe" or
// "CTe"); for trying, with DATA_ENTRADA (dd/mm/yyyy) the import runs at once, the date and
// CATEGORIA typed in as a user would.
void AbreDadosXml(db::Connection& conn, const ArgumentosForm& argumentos) {
  TF_Dados_XML_Novo f(conn);
  auto arg = [&](const char* chave) {
    const auto it = argumentos.find(chave);
    // An argument that was not passed reads as empty text.
    return it == argumentos.end() ? std::string() : it->second;
  };
  f.codEmpresa->SetText(arg("CODIGO_EMPRESA"));
  f.RGPTIPO->SetItemIndex(arg("TIPO") == "CTe" ? 1 : 0);
  f.edt_ChaveAcesso->SetText(arg("CHAVE"));
  f.edt_Arquivo->SetText(arg("ARQUIVO"));
  f.DataEntrada = arg("DATA_ENTRADA");
  f.Categoria = arg("CATEGORIA");
  if (!f.DataEntrada.empty()) {
    // This skips showing the data form itself; the import form opened by the click is still modal.
    f.B_ImportaClick();
    return;
  }
  f.ShowModal();
}

const RegistraForm kDadosXml("TF_Dados_XML_Novo",
                             {"CODIGO_EMPRESA", "TIPO", "CHAVE", "ARQUIVO", "DATA_ENTRADA",
                              "CATEGORIA"},
                             AbreDadosXml);

}  // namespace

// The body is empty on purpose: a reference to this function is enough to link this object from a
// static library, and with it the registration above.
void LigaFormDadosXml() {}

}  // namespace kapro
