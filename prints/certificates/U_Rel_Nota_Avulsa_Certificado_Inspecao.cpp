/*
 * Runs the dialog that prints a transit guide or a sanitary certificate for one outgoing invoice,
 * and holds the closing blocks that write the totals, seal and date of those forms. Showing the
 * form loads the company's parameters; a button then reads the configured routine name, and
 * Imprime opens the invoice query, sets the page, opens the printer, hands the form to the routine
 * and closes the printer. The form itself is the shared state: the closing blocks read the current
 * row of Q_Relatorio, the edits, the running totals and the DIVERSOS flag. The query must
 * therefore be open, and VerificaDiversos must have run, before a closing block is called.
 */
#include "prints/certificates/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

#include <QGridLayout>
#include <QTimeEdit>

#include "core/Rotinas.h"
#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "platform/ui/dialogs.h"

namespace kapro {
namespace {

// The invoice's rows, one per group of items of the same description, unit, product and date;
// the consignee, destination and address "DIVERSOS" when the rows name several.
constexpr const char* kSqlRelatorio = R"SQL(
SELECT Y.*,
  CASE WHEN Y.NOTA_INI = Y.NOTA_FIM THEN Y.NOTA_INI ELSE Y.NOTA_INI || ' a ' || Y.NOTA_FIM END NOTAS,
  CASE WHEN Y.CONSIGNATARIO_INI = Y.CONSIGNATARIO_FIM THEN Y.CONSIGNATARIO_INI
       ELSE 'DIVERSOS' END CONSIGNATARIO,
  CASE WHEN Y.DESTINO_INI = Y.DESTINO_FIM THEN Y.DESTINO_INI ELSE 'DIVERSOS' END DESTINO,
  CASE WHEN Y.ENDERECO_DESTINO_INI = Y.ENDERECO_DESTINO_FIM THEN Y.ENDERECO_DESTINO_INI
       ELSE 'DIVERSOS' END ENDERECO_DESTINO,
  CASE WHEN Y.PRODUTO IS NULL THEN Y.VOLUME1 ELSE Y.VOLUME2 END NATUREZA_VOLUME
FROM (
SELECT X.*,
  MIN(X.CONSIGNATARIO_LINHA) OVER () CONSIGNATARIO_INI,
  MAX(X.CONSIGNATARIO_LINHA) OVER () CONSIGNATARIO_FIM,
  MIN(X.DESTINO_LINHA) OVER () DESTINO_INI, MAX(X.DESTINO_LINHA) OVER () DESTINO_FIM,
  MIN(X.ENDERECO_LINHA) OVER () ENDERECO_DESTINO_INI,
  MAX(X.ENDERECO_LINHA) OVER () ENDERECO_DESTINO_FIM,
  MIN(X.NOTA_SAIDA) OVER () NOTA_INI, MAX(X.NOTA_SAIDA) OVER () NOTA_FIM,
  COUNT(*) OVER () QUANTIDADE_TOTAL, SUM(X.PESO) OVER () PESO_TOTAL
FROM (
SELECT %CODIGO_SIF%NVL(P.DESCRICAO_CERTIFICADO, I.DESCRICAO) DESCRICAO,
  I.CODIGO_UNIDADE_MEDIDA VOLUME1, P.ESPECIE_VOLUME VOLUME2, I.CODIGO_PRODUTO PRODUTO,
  E.CIDADE || ' - ' || E.UF PONTO_EMBARQUE, E.CIDADE, E.ENDERECO ENDERECO_ORIGEM,
  E.RAZAO_SOCIAL REMETENTE, E.RAZAO_SOCIAL EMBARCADOR, NVL(N.MARCA, ' ') MARCA,
  E.ESTABELECIMENTO_ORIGEM, E.SIF, C.RAZAO_SOCIAL CONSIGNATARIO_LINHA,
  C.CIDADE || ' - ' || C.UF DESTINO_LINHA, C.ENDERECO || ' ' || C.NUMERO ENDERECO_LINHA,
  N.NOTA_SAIDA, %DATA_EMISSAO%SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.PESO) PESO
FROM KAPRO_MAT.NOTA_SAIDA N
JOIN KAPRO_MAT.ITEM_NOTA_SERVICO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
LEFT JOIN KAPRO_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
WHERE N.SEQUENCIAL_NOTA_SAIDA = :NOTA_SAIDA AND N.SITUACAO = 'I'
GROUP BY %CODIGO_SIF_GRUPO%NVL(P.DESCRICAO_CERTIFICADO, I.DESCRICAO), I.CODIGO_UNIDADE_MEDIDA,
  P.ESPECIE_VOLUME, I.CODIGO_PRODUTO, E.CIDADE, E.UF, E.ENDERECO, E.RAZAO_SOCIAL, N.MARCA,
  E.ESTABELECIMENTO_ORIGEM, E.SIF, C.RAZAO_SOCIAL, C.CIDADE, C.UF, C.ENDERECO, C.NUMERO,
  N.NOTA_SAIDA%DATA_EMISSAO_GRUPO%
) X) Y
ORDER BY Y.DESCRICAO)SQL";

// Builds the invoice query in one of two shapes. With ventrel true the rows gain
// CODIGO_PRODUTO_SIF and lose DATA_EMISSAO; with false it is the other way round. Code that reads
// either column depends on the shape chosen here.
std::string Relatorio(bool ventrel) {
  std::string sql = kSqlRelatorio;
  auto troca = [&sql](const std::string& marca, const std::string& texto) {
    // Replaces the first occurrence only, and the marker has to be in the text: a failed find
    // returns npos, which makes replace throw std::out_of_range. The closing percent sign keeps
    // "%CODIGO_SIF%" from matching inside "%CODIGO_SIF_GRUPO%".
    sql.replace(sql.find(marca), marca.size(), texto);
  };
  // Each optional column is filled in twice, here for the SELECT and below for the GROUP BY,
  // because a plain column beside SUM must also be grouped. The commas belong to the inserted
  // text, so an empty replacement still leaves a valid list. Product 15 with SIF 3102 gives
  // "15/3102".
  troca("%CODIGO_SIF%", ventrel ? "I.CODIGO_PRODUTO || '/' || E.SIF CODIGO_PRODUTO_SIF, " : "");
  troca("%DATA_EMISSAO%", ventrel ? "" : "N.DATA_EMISSAO, ");
  troca("%CODIGO_SIF_GRUPO%", ventrel ? "I.CODIGO_PRODUTO || '/' || E.SIF, " : "");
  troca("%DATA_EMISSAO_GRUPO%", ventrel ? "" : ", N.DATA_EMISSAO");
  return sql;
}

// NotaDaChave reads these two columns by position, so their order matters.
constexpr const char* kSqlNota =
    "SELECT CODIGO_EMPRESA, NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = "
    ":SEQ";

// Left open after FormShow, since ImprimeDados looks at its row each time a closing block runs.
constexpr const char* kSqlVerificaImprimeDados =
    "SELECT IMPRIME_DADOS_CERTIFICADO, CODIGO_EMPRESA FROM KAPRO_VEN.PARAMETROS "
    "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";
// The NVL defaults 1, 0 and 3 are the same values the constructor writes into the edits, so a null
// column and an absent parameter row show the same series, degrees and copies.
constexpr const char* kSqlParametroImpressao =
    "SELECT NVL(SERIE_CERTIFICADO, 1) SERIE, NVL(GRAUS_CERTIFICADO, 0) GRAUS, "
    "NVL(VIAS_CERTIFICADO, 3) VIAS, INFORMAR_NUMERO_SIF FROM KAPRO_VEN.PARAMETROS "
    "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA";
constexpr const char* kSqlSifEmpresa =
    "SELECT SIF FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1";
// Bound to the invoice key: the number alone would let other invoices of that number decide.
constexpr const char* kSqlComestivel =
    "SELECT /*PRG#8939*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL "
    "  FROM KAPRO_MAT.NOTA_SAIDA NOTA "
    "     , KAPRO_MAT.ITEM_NOTA_SERVICO ITEM "
    "     , KAPRO_VEN.PRODUTO PROD"
    " WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA"
    "   AND ITEM.CODIGO_PRODUTO        = PROD.CODIGO_PRODUTO "
    "   AND NOTA.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA";

// Page settings for one print routine. Columns, line spacing and pitch may be left unset, and
// AplicaPagina then keeps what the printer already holds; the line count is always applied.
struct Pagina {
  const char* nome;
  int linhas, colunas;  // 0: the printer's own
  std::optional<print::TLinha> lpp;
  std::optional<print::TSize> passo;
};

using print::TLinha;
using print::TSize;

// The page each configured routine prints on; the last row of each table serves other names.
constexpr Pagina kPaginasGuia[] = {
    {"ex_impressao_guia_transito_dunaxe", 57, 155, TLinha::Oito, TSize::S20cpp},
    {"ex_ImpressaoGuiaTransitoDunaxeQuindo", 57, 155, TLinha::Oito, TSize::S20cpp},
    {"ex_impressao_guia_transito_dunaxe_lenfar", 57, 155, TLinha::Oito, TSize::S20cpp},
    {"ex_impressao_guia_transito_quindo", 44, 136, TLinha::Seis, TSize::S20cpp},
    {"ex_impressao_guia_transito_yrcano", 64, 160, TLinha::Oito, TSize::S17cpp},
    {"ex_impressao_guia_transito_astrel", 51, 136, TLinha::Seis, TSize::S17cpp},
    {"ex_ImpressaoGuiaTransitoKelmar", 48, 133, TLinha::Seis, TSize::S17cpp},
    {"ex_impressao_guia_transito_senvoro", 64, 133, TLinha::Oito, TSize::S17cpp},
    {"ex_impressao_guia_transito_ventrel_merapo", 48, 136, std::nullopt, std::nullopt},
    {"ex_impressao_guia_transito_ruvon_alimentos", 44, 136, TLinha::Seis, TSize::S17cpp},
    {"", 44, 136, std::nullopt, std::nullopt},
};
// A certificate routine not named here gets 44 lines and nothing else. On a printer still holding
// the constructor's settings that means 142 columns, TLinha::Seis and TSize::S17cpp.
constexpr Pagina kPaginasCertificado[] = {
    {"ex_impressao_certificado_sanitario_dunaxe", 57, 155, TLinha::Oito, TSize::S20cpp},
    {"ex_impressao_certificado_sanitario_vinsor", 57, 155, TLinha::Oito, TSize::S20cpp},
    {"ex_impressao_certificado_sanitario_dunaxe_lenfar", 57, 155, TLinha::Oito, TSize::S20cpp},
    {"ex_ImpressaoCertificadoSanitarioDunaxeQuindo", 57, 155, TLinha::Oito, TSize::S20cpp},
    {"ex_impressao_certificado_sanitario_dunaxe_morvel", 57, 155, TLinha::Oito, TSize::S20cpp},
    {"ex_impressao_certificado_sanitario_yrcano", 64, 160, TLinha::Oito, TSize::S17cpp},
    {"ex_impressao_certificado_sanitario_kelmar", 48, 133, TLinha::Seis, TSize::S17cpp},
    {"ex_impressao_certificado_sanitario_senvoro", 64, 133, TLinha::Oito, TSize::S17cpp},
    {"ex_impressao_certificado_sanitario_avulso_daltor", 44, 136, TLinha::Seis, TSize::S17cpp},
    {"ex_impressao_certificado_sanitario_ruvon_alimentos", 48, 136, TLinha::Seis, TSize::S17cpp},
    {"", 44, 0, std::nullopt, std::nullopt},
};

// Must run before Abrir, as Imprime does. Zero columns or an empty optional means "leave as is",
// not "reset", so a value set earlier on the same printer stays in force.
void AplicaPagina(print::TRDprint& rd, const Pagina& p) {
  rd.TamanhoQteLinhas = p.linhas;
  if (p.colunas) rd.TamanhoQteColunas = p.colunas;
  if (p.lpp) rd.TamanhoQteLPP = *p.lpp;
  if (p.passo) rd.FonteTamanhoPadrao = *p.passo;
}

// Finds the page for a routine name, with the table size deduced so that the fallback is always
// the last element. The result refers into the table itself, which has static storage, so no copy
// is needed.
template <size_t N>
const Pagina& PaginaDe(const Pagina (&tabela)[N], const std::string& nome) {
  // The comparison is on the full text and case-sensitive: a name that differs only in capitals
  // falls through to the last row.
  for (const Pagina& p : tabela)
    if (nome == p.nome) return p;
  // New rows have to go above the last one, which would otherwise stop being the fallback. An
  // empty name ends here too, through the match on "".
  return tabela[N - 1];
}

// A null setting becomes an empty name rather than an error, and an empty name selects the
// fallback page in PaginaDe.
std::string NomeConfigurado(db::Connection& conn, const char* coluna) {
  const Variant v = LeConfiguracao(conn, coluna);
  return RemoveBrancos(v.IsNull() ? std::string() : v.AsString());
}

// The inspection registration the shared closing blocks print for the issuing plant, and the
// Astrel plant's identification on its guides.
constexpr const char* kInspecaoEmitente = "S.I.F. 1234";
constexpr const char* kIdentificacaoAstrel = "FRIGORIFICO ASTREL - S.I.F.: 3102";

// Opened, as an e-document manager does, on one standalone invoice.
const RegistraForm kRegistro("TF_Rel_Nota_Avulsa_Certificado_Inspecao", {"SEQUENCIAL_NOTA_SAIDA"},
                             [](db::Connection& conn, const ArgumentosForm& argumentos) {
                               // NotaDaChave is evaluated before the form is constructed, so a key
                               // without an invoice throws and no window appears. The form lives
                               // on the stack, and ShowModal returns only once it has been closed.
                               TF_Rel_Nota_Avulsa_Certificado_Inspecao form(
                                   conn,
                                   NotaDaChave(
                                       conn, ArgumentoNumero(argumentos, "SEQUENCIAL_NOTA_SAIDA")));
                               form.ShowModal();
                             });

}  // namespace

// Turns the invoice key into the company, key and number the form works with. It throws when the
// key matches no row, so a returned value always describes an existing invoice.
NotaCertificado NotaDaChave(db::Connection& conn, double sequencial) {
  auto q = conn.Prepare(kSqlNota);
  q->SetParam("SEQ", Variant(sequencial));
  q->Execute();
  if (!q->Next()) throw Exception("Nota fiscal de saída não encontrada.");
  // The initialisers follow the member order of NotaCertificado: company from column 0, the key as
  // passed in, then the invoice number from column 1.
  return {q->Value(0).AsFloat(), sequencial, q->Value(1).AsFloat()};
}

TF_Rel_Nota_Avulsa_Certificado_Inspecao::TF_Rel_Nota_Avulsa_Certificado_Inspecao(
    db::Connection& conn, NotaCertificado nota, QWidget* owner,
    std::shared_ptr<print::TextPrinterServices> impressora)
    : TF_Rel_Nota_Avulsa_Certificado_Inspecao(conn, nota,
                                              *new print::TRDprint(std::move(impressora)), owner) {
  // By now the delegated constructor has bound RDprint1 to the printer allocated above, and
  // propria_ takes ownership of it. With the other constructor propria_ is left alone and the
  // printer stays the caller's.
  propria_.reset(&RDprint1);
}

// Does the real construction on a printer it does not own: sets the query texts and printer
// defaults, then builds the controls row by row. No query is opened here; that waits for FormShow
// and Imprime.
TF_Rel_Nota_Avulsa_Certificado_Inspecao::TF_Rel_Nota_Avulsa_Certificado_Inspecao(
    db::Connection& conn, NotaCertificado nota, print::TRDprint& impressora, QWidget* owner)
    : TF_Print_Form(owner),
      Q_Relatorio(&conn),
      Q_Verifica_Imprime_Dados(&conn),
      Q_Parametro_Impressao(&conn),
      RDprint1(impressora),
      conn_(conn),
      nota_(nota) {
  setObjectName("F_Rel_Nota_Avulsa_Certificado_Inspecao");
  SetCaption("Parâmetros de Impressão do Certificado / Guia");
  Q_Relatorio.SQL.SetText(Relatorio(false));
  Q_Verifica_Imprime_Dados.SQL.SetText(kSqlVerificaImprimeDados);
  Q_Parametro_Impressao.SQL.SetText(kSqlParametroImpressao);
  // Starting page. These values also fill the gaps of page entries that leave columns, line
  // spacing or pitch unset.
  RDprint1.TamanhoQteLinhas = 44;
  RDprint1.TamanhoQteColunas = 142;
  RDprint1.TamanhoQteLPP = TLinha::Seis;
  RDprint1.FonteTamanhoPadrao = TSize::S17cpp;
  RDprint1.Titulo = "Configuração da Impressora";
  // Some layouts print past their page's declared columns (Senvoro's asterisk rows and
  // continuation mark): the forms are wider than that.
  RDprint1.CortaColunas = false;

  QWidget* area = Client();
  auto* grade = new QGridLayout(area);
  rgTipoDocumento = new ui::RadioGroup("rgTipoDocumento", "Tipo Documento", area);
  // The item order is a contract: index 0 is the guide and 1 the certificate, and B_VisualizaClick
  // and Imprime test for 0.
  rgTipoDocumento->SetItems({"Guia Trânsito", "Certificado Sanitário"});
  grade->addWidget(rgTipoDocumento, 0, 0, 1, 4);
  int linha = 1;
  // Puts a label at the given column and its edit in the next one, on the current row. The row
  // counter is captured by reference, so each ++linha below moves the fields that follow. The
  // label is named "lbl" plus the edit's name.
  auto campo = [&](const char* nome, const char* rotulo, int coluna) {
    auto* e = new ui::Edit(nome, area);
    grade->addWidget(new ui::Label(std::string("lbl") + nome, rotulo, area), linha, coluna);
    grade->addWidget(e, linha, coluna + 1);
    return e;
  };
  edSerie = campo("edSerie", "Série", 0);
  edVias = campo("edVias", "Vias", 2);
  ++linha;
  edGrau1 = campo("edGrau1", "Graus", 0);
  // Second half of the degrees field, without a label and two columns wide. The closing blocks
  // join both edits with a space, so the initial texts print as "0 GRAUS".
  edGrau2 = new ui::Edit("edGrau2", area);
  grade->addWidget(edGrau2, linha, 2, 1, 2);
  ++linha;
  grade->addWidget(new ui::Label("lblHoraLacre", "Hora Lacre", area), linha, 0);
  RadiveDateTimeEdit3 = new QTimeEdit(area);
  RadiveDateTimeEdit3->setObjectName("RadiveDateTimeEdit3");
  RadiveDateTimeEdit3->setDisplayFormat("HH:mm");
  grade->addWidget(RadiveDateTimeEdit3, linha, 1);
  edNumeroLacre = campo("edNumeroLacre", "Número Lacre", 2);
  ++linha;
  edtEstabelecimentoOrigem = campo("edtEstabelecimentoOrigem", "Estabelecimento de Origem", 0);
  EdtSif = campo("EdtSif", "SIF", 2);
  // campo returns only the edit, so its label is looked up by the name campo gave it. Renaming
  // EdtSif would make this search return null, and FormShow dereferences lblSif.
  lblSif = findChild<ui::Label*>("lblEdtSif");
  ++linha;
  edMeioTransporte = campo("edMeioTransporte", "Meio Transporte", 0);
  edPlaca = campo("edPlaca", "Placa", 2);
  ++linha;
  grade->addWidget(new ui::Label("lblObservacoes", "Observações", area), linha++, 0, 1, 4);
  Memo1 = new ui::Memo("Memo1", area);
  Memo1->setFont(QFont("Monospace"));
  grade->addWidget(Memo1, linha, 0, 1, 4);
  // Upper-cases these three fields as the user types. The handler listens to textEdited, which
  // setText does not emit, so it cannot call itself; text set from code is likewise not converted.
  for (ui::Edit* e : {edtEstabelecimentoOrigem, edMeioTransporte, edPlaca})
    connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
      // setText moves the cursor to the end, so the position is saved first and restored
      // afterwards. Without that, typing in the middle of a word would jump to its end after each
      // key.
      const int cursor = e->cursorPosition();
      e->setText(t.toUpper());
      e->setCursorPosition(cursor);
    });
  // Values that remain when the company has no parameter row. FormShow overwrites the series,
  // first degrees field and copies, but not the "GRAUS" text.
  edSerie->setText("1");
  edGrau1->setText("0");
  edGrau2->setText("GRAUS");
  edVias->setText("3");
  resize(560, 420);
  // Both buttons share one handler, which tells preview from printing by the button it receives.
  B_Visualiza->OnClick = [this] { B_VisualizaClick(B_Visualiza); };
  B_Imprime->OnClick = [this] { B_VisualizaClick(B_Imprime); };
}

TF_Rel_Nota_Avulsa_Certificado_Inspecao::~TF_Rel_Nota_Avulsa_Certificado_Inspecao() {
  // Called in the destructor body, while the members of this class still exist; they are destroyed
  // only after the body ends.
  DestroyControls();
}

// Loads the invoice company's parameters into the edits. It closes each query before setting its
// parameter, so showing the form again reads fresh values and replaces what was typed in the
// series, degrees, copies and SIF fields.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::FormShow() {
  TF_Print_Form::FormShow();
  B_Visualiza->setEnabled(true);
  B_Imprime->setEnabled(true);
  Q_Verifica_Imprime_Dados.Close();
  Q_Verifica_Imprime_Dados.ParamByName("CODIGO_EMPRESA").SetValue(Variant(nota_.empresa));
  Q_Verifica_Imprime_Dados.Open();
  Q_Parametro_Impressao.Close();
  Q_Parametro_Impressao.ParamByName("CODIGO_EMPRESA").SetValue(Variant(nota_.empresa));
  Q_Parametro_Impressao.Open();
  // Without a row the edits keep the constructor's defaults.
  if (!Q_Parametro_Impressao.Eof()) {
    edSerie->setText(QString::fromStdString(Q_Parametro_Impressao.FieldByName("SERIE").AsString()));
    edGrau1->setText(QString::fromStdString(Q_Parametro_Impressao.FieldByName("GRAUS").AsString()));
    edVias->setText(QString::fromStdString(Q_Parametro_Impressao.FieldByName("VIAS").AsString()));
  }
  // Only the value 1 shows the SIF field and its label. Otherwise the field is hidden and empty,
  // and the closing blocks that print it get an empty text.
  const bool informaSif = Q_Parametro_Impressao.FieldByName("INFORMAR_NUMERO_SIF").AsFloat() == 1;
  EdtSif->setText({});
  if (informaSif) {
    const Variant sif = conn_.SelectValue(kSqlSifEmpresa, {EmpresaAtual(conn_)});
    EdtSif->setText(QString::fromStdString(sif.IsNull() ? std::string() : sif.AsString()));
  }
  EdtSif->setVisible(informaSif);
  lblSif->setVisible(informaSif);
  Q_Parametro_Impressao.Close();
}

// Checks the document type, then passes on the routine name configured for it.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::B_VisualizaClick(ui::SpeedButton* sender) {
  const int tipo = rgTipoDocumento->ItemIndex();
  // The index is negative while no radio item is selected. The form stays open so the user can
  // choose one and click again.
  if (tipo < 0) {
    ui::MessageDlg("Informe o tipo de Documento para imprimir!", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    return;
  }
  Imprime(
      tipo, sender == B_Visualiza,
      NomeConfigurado(conn_, tipo == 0 ? "imprime_guia_transito" : "imprime_certificado_inspecao"));
}

// Prints one document from start to end. The order matters: the query shape is fixed before the
// query opens, an empty result stops everything before the printer is touched, and the page is set
// before Abrir.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::Imprime(int tipo, bool preview,
                                                      const std::string& rotina) {
  // The guide's name is needed for a certificate as well, because it decides the query shape: a
  // company configured with the quindo guide gets the CODIGO_PRODUTO_SIF rows on both documents.
  const std::string guia = tipo == 0 ? rotina : NomeConfigurado(conn_, "imprime_guia_transito");
  if (guia == "ex_impressao_guia_transito_quindo") Q_Relatorio.SQL.SetText(Relatorio(true));
  Q_Relatorio.Close();
  Q_Relatorio.ParamByName("NOTA_SAIDA").SetValue(Variant(nota_.sequencial));
  Q_Relatorio.Open();
  if (Q_Relatorio.Eof()) {
    ui::MessageDlg("Não há produtos para imprimir!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    // The user has already seen the message; the exception only abandons the print, before the
    // printer is opened.
    throw EAbort();
  }
  RDprint1.OpcoesPreview.Preview = preview;
  if (tipo == 0) {
    // These two guides depend on whether the products are edible, so the flag is read from the
    // invoice before the page is chosen. For Daltor it also picks the page: 63 lines by 140
    // columns when set, 44 by 136 when not. Ruvon takes its page from the table either way.
    if (guia == "ex_impressao_guia_transito_avulso_daltor" ||
        guia == "ex_impressao_guia_transito_ruvon_alimentos")
      layout_comestivel = VerificaProdutoComestivelNaoComestivel();
    if (guia == "ex_impressao_guia_transito_avulso_daltor")
      AplicaPagina(RDprint1, layout_comestivel ? Pagina{"", 63, 140, TLinha::Oito, TSize::S17cpp}
                                               : Pagina{"", 44, 136, TLinha::Seis, TSize::S17cpp});
    else
      AplicaPagina(RDprint1, PaginaDe(kPaginasGuia, guia));
  } else {
    // Certificates use the routine name as passed in, not the guide name read above.
    AplicaPagina(RDprint1, PaginaDe(kPaginasCertificado, rotina));
  }
  RDprint1.Abrir();
  // A routine that cannot be loaded is reported inside ImprimeRotina and does not throw out of it,
  // so Fechar still follows Abrir in that case.
  ImprimeRotina(rotina, tipo == 0 ? TipoRotina::GuiaTransito : TipoRotina::CertificadoSanitario);
  RDprint1.Fechar();
}

// Resolves the routine by document type and name and runs it on this form. Only a loading failure
// is handled here; an error raised by the routine while printing passes on to the caller.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeRotina(const std::string& nome,
                                                            TipoRotina tipo) {
  try {
    // The cast fixes the signature without a check, so a resolved routine has to match
    // RotinaCertificado exactly.
    auto rotina = reinterpret_cast<RotinaCertificado>(ResolveRotina(tipo, nome));
    // The routine takes the address of a form pointer, and the address of this cannot be taken,
    // hence the local variable. It lives only for the duration of the call.
    TF_Rel_Nota_Avulsa_Certificado_Inspecao* form = this;
    rotina(&form);
  } catch (const ErroCarregandoDll&) {
    ui::MessageDlg(MensagemFalhaRotina(tipo), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  }
}

// Decides whether the closing blocks print "DIVERSOS". The final consignee and destination are
// refreshed on every call, but the decision is made once and stays until ChecouDiversos is
// cleared. Consignatario_Ini and Destino_Ini must be set before the first call.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaDiversos() {
  Consignatario_Fim = Q_Relatorio.FieldByName("CONSIGNATARIO").AsString();
  Destino_Fim = Q_Relatorio.FieldByName("DESTINO").AsString();
  if (ChecouDiversos) return;
  // Both pairs have to differ: a second consignee at the same destination leaves the flag false,
  // and the consignee's name is printed.
  ImprimeDiversos = Consignatario_Ini != Consignatario_Fim && Destino_Ini != Destino_Fim;
  ChecouDiversos = true;
}

// Turns line breaks into spaces one character at a time, so the length never changes and a CR LF
// pair becomes two spaces. The scan covers as many characters as the trimmed text has:
// "AB\r\nCD\r\n" trims to 6, so the final pair at positions 6 and 7 stays.
std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(const std::string& Line) {
  const size_t limite = Apara(Line).size();
  std::string texto = Line;
  for (size_t k = 0; k < limite && k < texto.size(); ++k)
    if (texto[k] == '\r' || texto[k] == '\n') texto[k] = ' ';
  return texto;
}

// Trims both ends of everything up to and including the space, so tabs and line breaks go as well.
// Text made only of such characters gives an empty string.
std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::Apara(std::string_view texto) {
  // Where char is signed, the bytes of accented UTF-8 letters are negative and would count as
  // blank; the unsigned cast keeps them.
  auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t inicio = 0, fim = texto.size();
  while (inicio < fim && branco(texto[inicio])) ++inicio;
  while (fim > inicio && branco(texto[fim - 1])) --fim;
  return std::string(texto.substr(inicio, fim - inicio));
}

int TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaProdutoComestivelNaoComestivel() {
  const Variant comestivel = conn_.SelectValue(kSqlComestivel, {Variant(nota_.sequencial)});
  // The query wraps its column in NVL, so a null here means no item of the invoice joined to a
  // product, not an unfilled flag.
  if (comestivel.IsNull()) {
    ui::MessageDlg("Não há produtos para imprimir!", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    throw EAbort();
  }
  return static_cast<int>(comestivel.AsInteger());
}

std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::TextoObservacao() const {
  // toPlainText separates lines with a bare line feed; the text handed out uses CR LF instead.
  return Memo1->toPlainText().replace("\n", "\r\n").toStdString();
}

// Writes the closing block of the standard certificate. Total_Peso, Total_Quantidade,
// Consignatario_Ini and ImprimeDiversos are only read here, so they must be final before the call.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitario() {
  // METODO_C selects a second set of positions for the same form: the invoice numbers, for
  // example, start at column 24 instead of 32. A change to one position usually means checking
  // both branches of its conditional.
  const bool c = NomeConfigurado(conn_, "calculo_faturamento") == "METODO_C";
  const bool dados = ImprimeDados();
  // The e-document manager's NF-e: its company's city and name, as the invoice's company has them.
  const std::string cidade = CampoRelatorio("PONTO_EMBARQUE"),
                    empresa = CampoRelatorio("REMETENTE");
  ImpBloco(23, c ? 24 : 32, CampoRelatorio("NOTAS"));
  ImpBloco(23, c ? 44 : 60, TextoEdit(edSerie));
  ImpBloco(23, c ? 66 : 76, CompletaEsquerda(FormatFloat(",0.000", Total_Peso), 15));
  ImpBloco(23, c ? 87 : 97, CompletaEsquerda(FormatFloat(",0.00", Total_Quantidade), 10));
  ImpBloco(23, c ? 103 : 113, TextoEdit(edGrau1) + " " + TextoEdit(edGrau2));
  if (c) {
    ImpBloco(26, 31, CampoRelatorio("PONTO_EMBARQUE"));
    ImpBloco(26, 95, CampoRelatorio("REMETENTE"));
    ImpBloco(28, 97, CampoRelatorio("EMBARCADOR"));
  }
  if (dados) {
    ImpBloco(26, 37, cidade);
    ImpBloco(26, 103, empresa);
  }
  ImpBloco(27, c ? 25 : 33, "VENTREL");
  if (ImprimeDiversos)
    ImpBloco(27, c ? 89 : 103, "DIVERSOS");
  else
    ImpBloco(c ? 27 : 26, c ? 99 : 95, Consignatario_Ini);
  if (dados) {
    ImpBloco(28, 47, kInspecaoEmitente);
    ImpBloco(28, 103, empresa);
    ImpBloco(29, 39, "Rodoviário - " + TextoEdit(edMeioTransporte));
  } else {
    ImpBloco(29, c ? 28 : 35, TextoEdit(edMeioTransporte));
  }
  // The condition groups as (ImprimeDiversos || !c), so column 92 is used only for a real
  // destination under METODO_C.
  ImpBloco(29, ImprimeDiversos || !c ? 96 : 92,
           ImprimeDiversos ? "DIVERSOS" : CampoRelatorio("DESTINO"));
  ImpBloco(30, c ? 38 : 47, TimeToStr(TDateTime(HoraLacre())));
  ImpBloco(30, c ? 89 : 100, TextoEdit(edNumeroLacre));
  ImpBloco(31, c ? 79 : 87, FormatFloat("00", Vias()));
  // Read once from the server, so day, month and year belong to the same date even around midnight
  // and do not depend on the workstation's clock.
  const TDateTime hoje = DataServidor(conn_);
  ImpBloco(34, c ? 87 : 94, FormatDateTime("dd", hoje), print::TTipoFonte::normal);
  ImpBloco(34, c ? 97 : 106, MesPorExtenso(DecodeDate(hoje).Month), print::TTipoFonte::normal);
  ImpBloco(34, c ? 122 : 135, FormatDateTime("yyyy", hoje), print::TTipoFonte::normal);
}

// Closing block of the Yrcano form, with a single set of positions. It prints neither weight nor
// quantity.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitarioYrcano() {
  const bool dados = ImprimeDados();
  ImpBloco(38, 25, CampoRelatorio("NOTAS"));
  ImpBloco(38, 83, TextoEdit(edSerie));
  ImpBloco(38, 135, TextoEdit(edGrau1) + " " + TextoEdit(edGrau2));
  ImpBloco(41, 34, CampoRelatorio("PONTO_EMBARQUE"));
  ImpBloco(41, 101, CampoRelatorio("REMETENTE"));
  ImpBloco(42, 103, ImprimeDiversos ? "DIVERSOS" : Consignatario_Ini);
  if (dados) {
    ImpBloco(43, 41, kInspecaoEmitente);
    ImpBloco(43, 41, CampoRelatorio("REMETENTE"));
  } else {
    // Without the company-data option the plant is identified by its establishment text and the
    // SIF edit, which is empty unless FormShow filled it or the user typed one.
    ImpBloco(43, 41, CampoRelatorio("ESTABELECIMENTO_ORIGEM") + "- S.I.F " + TextoEdit(EdtSif));
  }
  ImpBloco(43, 100, CampoRelatorio("EMBARCADOR"));
  ImpBloco(44, 33,
           dados ? "Rodoviário - " + TextoEdit(edMeioTransporte) : TextoEdit(edMeioTransporte));
  ImpBloco(44, 98, ImprimeDiversos ? "DIVERSOS" : CampoRelatorio("DESTINO"));
  ImpBloco(45, 48, TimeToStr(TDateTime(HoraLacre())));
  ImpBloco(46, 30, TextoEdit(edNumeroLacre));
  ImpBloco(47, 99, FormatFloat("00", Vias()));
  const TDateTime hoje = DataServidor(conn_);
  ImpBloco(51, 68, CompletaEsquerda(CampoRelatorio("CIDADE"), 24) + ",", print::TTipoFonte::normal);
  ImpBloco(51, 114, FormatDateTime("dd", hoje), print::TTipoFonte::normal);
  ImpBloco(51, 125, MesPorExtenso(DecodeDate(hoje).Month), print::TTipoFonte::normal);
  ImpBloco(51, 151, FormatDateTime("yyyy", hoje), print::TTipoFonte::normal);
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoYrcano() {
  // Guide and certificate close alike on the Yrcano form, so a change to the certificate block
  // also moves the guide.
  ImprimeTotaisCertificadoSanitarioYrcano();
}

// Closing block of the Ventrel guide, which needs the same state as the standard certificate's.
// Here METODO_C changes rows as well as columns: the seal time goes to row 28, column 40 instead
// of row 30, column 47, while the totals stay on row 23.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoVentrel() {
  const bool c = NomeConfigurado(conn_, "calculo_faturamento") == "METODO_C";
  const bool dados = ImprimeDados();
  const std::string cidade = CampoRelatorio("PONTO_EMBARQUE"),
                    empresa = CampoRelatorio("REMETENTE");
  ImpBloco(23, c ? 25 : 32, CampoRelatorio("NOTAS"));
  ImpBloco(23, c ? 55 : 60, TextoEdit(edSerie));
  ImpBloco(23, c ? 71 : 76, CompletaEsquerda(FormatFloat(",0.000", Total_Peso), 15));
  ImpBloco(23, c ? 92 : 97, CompletaEsquerda(FormatFloat(",0.00", Total_Quantidade), 10));
  ImpBloco(23, c ? 107 : 113, TextoEdit(edGrau1) + " " + TextoEdit(edGrau2));
  if (c) {
    ImpBloco(24, 31, CampoRelatorio("PONTO_EMBARQUE"));
    ImpBloco(24, 95, CampoRelatorio("REMETENTE"));
    ImpBloco(26, 97, CampoRelatorio("EMBARCADOR"));
    ImpBloco(26, 41, CampoRelatorio("ESTABELECIMENTO_ORIGEM") + "- S.I.F " + TextoEdit(EdtSif));
  }
  if (dados) {
    ImpBloco(26, 37, cidade);
    ImpBloco(26, 103, empresa);
  }
  ImpBloco(c ? 25 : 27, c ? 28 : 33, "VENTREL");
  ImpBloco(c ? 25 : 27, c ? 98 : 103, ImprimeDiversos ? "DIVERSOS" : Consignatario_Ini);
  if (dados) {
    ImpBloco(28, 47, kInspecaoEmitente);
    ImpBloco(28, 103, empresa);
    ImpBloco(29, 39, "Rodoviário - " + TextoEdit(edMeioTransporte));
  } else {
    ImpBloco(c ? 27 : 28, c ? 30 : 35, TextoEdit(edMeioTransporte));
  }
  if (ImprimeDiversos)
    ImpBloco(27, 92, "DIVERSOS");
  else
    ImpBloco(c ? 27 : 29, c ? 92 : 96, CampoRelatorio("DESTINO"));
  ImpBloco(c ? 28 : 30, c ? 40 : 47, TimeToStr(TDateTime(HoraLacre())));
  ImpBloco(c ? 28 : 30, c ? 96 : 100, TextoEdit(edNumeroLacre));
  ImpBloco(c ? 29 : 31, c ? 80 : 87, FormatFloat("00", Vias()));
  const TDateTime hoje = DataServidor(conn_);
  const print::TFonte normal = print::TTipoFonte::normal;
  // Only the METODO_C positions include the city in front of the date.
  if (c) ImpBloco(32, 25, CompletaEsquerda(CampoRelatorio("CIDADE"), 24) + ",", normal);
  ImpBloco(c ? 32 : 34, c ? 77 : 94, FormatDateTime("dd", hoje), normal);
  ImpBloco(c ? 32 : 34, c ? 95 : 106, MesPorExtenso(DecodeDate(hoje).Month), normal);
  ImpBloco(c ? 32 : 34, c ? 126 : 135, FormatDateTime("yyyy", hoje), normal);
}

// The date parts are those of the invoice's issue, not today's.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoAstrel() {
  const bool dados = ImprimeDados();
  const std::string cidade = CampoRelatorio("PONTO_EMBARQUE"),
                    empresa = CampoRelatorio("REMETENTE");
  ImpBloco(24, 25, CampoRelatorio("NOTAS"));
  ImpBloco(24, 55, TextoEdit(edSerie));
  ImpBloco(24, 71, CompletaEsquerda(FormatFloat(",0.000", Total_Peso), 15));
  ImpBloco(24, 89, CompletaEsquerda(FormatFloat(",0.00", Total_Quantidade), 10));
  ImpBloco(24, 107, TextoEdit(edGrau1) + " " + TextoEdit(edGrau2));
  ImpBloco(27, 28, CampoRelatorio("PONTO_EMBARQUE"));
  ImpBloco(27, 88, CampoRelatorio("REMETENTE"));
  ImpBloco(29, 90, CampoRelatorio("EMBARCADOR"));
  // A typed establishment takes precedence; when the edit is empty, the company's own text is
  // printed with the SIF edit after it.
  const std::string origem = TextoEdit(edtEstabelecimentoOrigem);
  ImpBloco(29, 36,
           !origem.empty()
               ? origem
               : CampoRelatorio("ESTABELECIMENTO_ORIGEM") + "- S.I.F " + TextoEdit(EdtSif));
  if (dados) {
    ImpBloco(29, 37, cidade);
    ImpBloco(29, 103, empresa);
  }
  ImpBloco(28, 26, kIdentificacaoAstrel);
  ImpBloco(28, 90, ImprimeDiversos ? "DIVERSOS" : Consignatario_Ini);
  if (dados) {
    ImpBloco(29, 47, kInspecaoEmitente);
    ImpBloco(29, 103, empresa);
    ImpBloco(30, 39, "Rodoviário - " + TextoEdit(edMeioTransporte));
  } else {
    ImpBloco(30, 27, TextoEdit(edMeioTransporte));
  }
  ImpBloco(30, 87, ImprimeDiversos ? "DIVERSOS" : CampoRelatorio("DESTINO"));
  ImpBloco(31, 38, TimeToStr(TDateTime(HoraLacre())));
  ImpBloco(31, 89, TextoEdit(edNumeroLacre));
  ImpBloco(32, 78, FormatFloat("00", Vias()));
  // DATA_EMISSAO exists only in the query shape built by Relatorio(false), so this block cannot
  // run on the CODIGO_PRODUTO_SIF rows.
  const TDateTime emissao = Q_Relatorio.FieldByName("DATA_EMISSAO").AsDateTime();
  const print::TFonte normal = print::TTipoFonte::normal;
  ImpBloco(35, 28, CompletaEsquerda(CampoRelatorio("CIDADE"), 24) + ",", normal);
  ImpBloco(35, 73, FormatDateTime("dd", emissao), normal);
  ImpBloco(35, 96, MesPorExtenso(DecodeDate(emissao).Month), normal);
  ImpBloco(35, 121, FormatDateTime("yyyy", emissao), normal);
}

// The closing blocks write through here, which lets Col shift them sideways as a whole: with Col
// at 2, a text meant for column 24 is printed at 26. Rows are not shifted.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImpBloco(int linha, int coluna,
                                                       const std::string& texto,
                                                       print::TFonte fonte) {
  RDprint1.ImpF(linha, coluna + Col, texto, fonte);
}

// Reads from the row the query stands on, so the result changes as the routine advances through
// the rows.
std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::CampoRelatorio(const char* coluna) const {
  return Q_Relatorio.FieldByName(coluna).AsString();
}

std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::TextoEdit(const QLineEdit* e) {
  return e->text().toStdString();
}

// Text that is not a whole number counts as 0 copies instead of raising an error. The blocks print
// the number with two digits, 3 as "03" and 0 as "00".
int TF_Rel_Nota_Avulsa_Certificado_Inspecao::Vias() const {
  int64_t vias = 0;
  return TryStrToInt(edVias->text().toStdString(), vias) ? static_cast<int>(vias) : 0;
}

// Gives the seal time as a fraction of a day, the form TDateTime expects: 06:30 is 23400 seconds,
// and 23400 / 86400 is about 0.2708. Seconds are left out, as the control shows only hours and
// minutes.
double TF_Rel_Nota_Avulsa_Certificado_Inspecao::HoraLacre() const {
  const QTime t = RadiveDateTimeEdit3->time();
  return (t.hour() * 3600 + t.minute() * 60) / 86400.0;
}

// The first two tests guard the field access. Before FormShow has opened the query, or for a
// company without a parameter row, the answer is simply false.
bool TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeDados() const {
  return Q_Verifica_Imprime_Dados.Active() && !Q_Verifica_Imprime_Dados.Eof() &&
         Q_Verifica_Imprime_Dados.FieldByName("IMPRIME_DADOS_CERTIFICADO").AsFloat() == 1;
}

}  // namespace kapro
