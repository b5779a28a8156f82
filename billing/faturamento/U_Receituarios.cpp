/*
 * Builds the prescription query, shows its rows in a grid to be marked, and prints prescriptions
 * on a pre-printed form. The two steps meet in the database table KAPRO.CLAUSULA_IN: key 1 holds
 * the invoices the grid lists, key 0 the prescriptions marked for printing. The same SQL serves
 * both keys, so a printed row has the columns of a listed one. The caller fills key 1 and opens
 * the grid's query before showing the window; the print button then rewrites key 0 and hands over
 * to the callback given to the constructor.
 */
#include "billing/faturamento/U_Receituarios.h"

#include <algorithm>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/app/form_registry.h"
#include "framework/db/clausula_in.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro::faturamento {

// `chave` does two jobs: it selects the key read from CLAUSULA_IN and the column compared with it,
// so the ids stored under a key must match that column. With 10 sold and a box of 5, method "E"
// gives 10 / 5 = 2 and the others 10 * 5 = 50; at a dose of 2 the areas are 1 and 25. A null box
// counts as 1.
std::string SqlReceituarios(int chave) {
  // The quantity bought in the prescribed (one-unit) product's unit: a box holds
  // QUANTIDADE_CAIXA of it, or is that part of it when the product converts by division ("E").
  // A box of 0 dividing, or a dose of 0, gives no quantity or area (Null): the print refuses it.
  const std::string adquirido =
      "(CASE WHEN P.METODO_CONVERSAO_UNIDADE = 'E' THEN ISP.QUANTIDADE / "
      "NULLIF(NVL(P.QUANTIDADE_CAIXA, 1), 0) ELSE ISP.QUANTIDADE * NVL(P.QUANTIDADE_CAIXA, 1) END)";
  // P is the product sold on the invoice item, PR the one prescribed, which is why the trade name
  // comes from P and the units from PR. The application method and the rural property are outer
  // joins, so a prescription without them is still listed; the CASE keeps bare separators from
  // showing as a property name. TO_NUMBER sorts invoice 9 before invoice 10, which text order
  // would reverse.
  return "SELECT /*PRG#4492*/ ER.ID_EMISSAO_RECEITUARIO, ISP.SEQUENCIAL_NOTA_SAIDA, "
         "ER.NUMERO_RECEITA, ART.NUMERO_ART, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, "
         "'Nota Fiscal Nr. ' || NS.NOTA_SAIDA NOTA_SAIDA, CASE WHEN PRP.ID_PROPRIEDADE_RURAL IS "
         "NOT NULL THEN PRP.NOME || ' / ' || PRP.ENDERECO || ' - ' || PRP.CIDADE END "
         "NOME_PROPRIEDADE, CU.DESCRICAO DESCRICAO_CULTURA, PG.NOME_COMUM DIAGNOSTICO, "
         "PR.CODIGO_PRODUTO || ' - ' || PR.NOME PRODUTO, P.NOME NOME_COMERCIAL, ROUND(" +
         adquirido +
         " / NULLIF(ER.DOSE, 0), 6) AREA, UA.UNIDADE_MEDIDA UNIDADE_MEDIDA_AREA, UA.DESCRICAO "
         "DESCRICAO_UNIDADE_AREA, ER.DOSE, PR.UNIDADE_MEDIDA UNIDADE_PRODUTO, ER.NUMERO_APLICACAO, "
         "ER.FORMULACAO, FA.DESCRICAO MODALIDADE_APLICACAO, " +
         adquirido +
         " TOTAL_ADQUIRIR, PR.UNIDADE_MEDIDA MEDIDA_ADQUIRIR, ER.CONCENTRACAO, ER.EPOCA_APLICACAO, "
         "ER.INTERVALO_SEGURANCA, ER.MANEJO, ER.RECOMENDACAO, AG.NOME NOME_AGRONOMO, "
         "AG.ENDERECO || ' ' || AG.BAIRRO || ' - ' || AG.CIDADE || '/' || AG.UF "
         "ENDERECO_AGRONOMO, NS.DATA_EMISSAO, AG.CPF CPF_AGRONOMO, AG.CREA CREA_AGRONOMO, "
         "AG.VISTO VISTO_AGRONOMO "
         "FROM KAPRO_AGR.EMISSAO_RECEITUARIO ER "
         "JOIN KAPRO_VEN.ITEM_SAIDA_PRODUTO ISP ON ISP.SEQUENCIAL_ITEM_SAIDA = "
         "ER.SEQUENCIAL_ITEM_SAIDA "
         "JOIN KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = ISP.SEQUENCIAL_NOTA_SAIDA "
         "JOIN KAPRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE "
         "JOIN KAPRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO "
         "JOIN KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = ER.SEQUENCIAL_PRODUTO "
         "JOIN KAPRO_AGR.AGRONOMO_ART ART ON ART.ID_AGRONOMO_ART = ER.ID_AGRONOMO_ART "
         "JOIN KAPRO_AGR.AGRONOMO AG ON AG.ID_AGRONOMO = ART.ID_AGRONOMO "
         "JOIN KAPRO_AGR.CULTURA CU ON CU.ID_CULTURA = ER.ID_CULTURA "
         "JOIN KAPRO_AGR.PRAGA PG ON PG.ID_PRAGA = ER.ID_PRAGA "
         "JOIN KAPRO_AGR.UNIDADE_AREA UA ON UA.ID_UNIDADE_AREA = ER.ID_UNIDADE_AREA "
         "LEFT JOIN KAPRO_AGR.FORMA_APLICACAO FA ON FA.ID_FORMA_APLICACAO = "
         "ER.ID_FORMA_APLICACAO "
         "LEFT JOIN KAPRO_AGR.PROPRIEDADE_RURAL PRP ON PRP.ID_PROPRIEDADE_RURAL = "
         "NS.ID_PROPRIEDADE_RURAL WHERE " +
         std::string(chave == 0 ? "ER.ID_EMISSAO_RECEITUARIO" : "ISP.SEQUENCIAL_NOTA_SAIDA") +
         " IN (SELECT CI.NUMERO FROM KAPRO.CLAUSULA_IN CI WHERE CI.CHAVE = " +
         std::to_string(chave) + ") ORDER BY TO_NUMBER(NS.NOTA_SAIDA), ER.NUMERO_RECEITA";
}

namespace {

// A null column becomes an empty string, so its place on the form stays blank.
std::string Texto(data::DataSet& q, const char* campo) {
  const data::Field& f = q.FieldByName(campo);
  return f.IsNull() ? std::string() : f.AsString();
}

// Null and 0 give the same result here; code that must tell them apart asks the field itself, as
// AreaCalculada does for AREA.
double Valor(data::DataSet& q, const char* campo) {
  const data::Field& f = q.FieldByName(campo);
  return f.IsNull() ? 0 : f.AsFloat();
}

// The memo's lines from `linha` on, at most `maximo` of them; a line of 126 characters or more
// goes on as its characters 126 to 250 on the next line. The line after the last one printed.
int ImprimeMemo(print::TRDprint& rd, int linha, const std::string& memo, int maximo) {
  const print::TFonte comprimido(print::TTipoFonte::comp17);
  std::vector<std::u32string> linhas;
  std::u32string atual;
  // Cutting is done on UTF-32, where one element is one code point; on the UTF-8 bytes, position
  // 125 could fall inside an accented letter.
  const std::u32string texto = Utf8ToU32(memo);
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == U'\r' || texto[i] == U'\n') {
      // CR followed by LF is one line break, while a lone CR or LF is also one. Without the skip,
      // text with Windows line ends would get a blank line after each line.
      if (texto[i] == U'\r' && i + 1 < texto.size() && texto[i + 1] == U'\n') ++i;
      linhas.push_back(atual);
      atual.clear();
    } else {
      atual += texto[i];
    }
  }
  // Text after the last break is kept as a line. A memo that ends in a break gains no blank line
  // from it, but empty lines in the middle stay and take up a printed row.
  if (!atual.empty()) linhas.push_back(atual);
  for (size_t i = 0; i < linhas.size() && static_cast<int>(i) < maximo; ++i) {
    const std::u32string& l = linhas[i];
    // The row number advances with what is printed: memo lines of 40 and 130 characters from row
    // 26 fill rows 26, 27 and 28, the last with 5 characters, and 29 is returned.
    rd.ImpF(linha++, 5, RemoveAcentos(U32ToUtf8(l.substr(0, 125))), comprimido);
    if (l.size() >= 126)
      rd.ImpF(linha++, 5, RemoveAcentos(U32ToUtf8(l.substr(125, 125))), comprimido);
  }
  return linha;
}

// A prescription whose area cannot be worked out (a dose of 0, or a box of 0 units of a product
// converted by division) stops the print before any page, by its number.
void AreaCalculada(data::DataSet& receitas) {
  // Runs through the whole set and leaves it at its end, so the print has to go back to the first
  // row itself.
  for (receitas.First(); !receitas.Eof(); receitas.Next()) {
    if (!receitas.FieldByName("AREA").IsNull()) continue;
    const std::string receita = FormatFloat("0", Valor(receitas, "NUMERO_RECEITA"));
    // The dose is tested first because a zero dose leaves TOTAL_ADQUIRIR filled. A null dose also
    // lands here, as Valor reads it as 0. AREA is the total divided by the dose, so when the dose
    // is not the cause the total must be null, and the next test catches that.
    if (Valor(receitas, "DOSE") == 0)
      throw Exception("Receita " + receita + ": a dose é zero, a área não pode ser calculada.");
    if (receitas.FieldByName("TOTAL_ADQUIRIR").IsNull())
      throw Exception("Receita " + receita + ": o produto " + Texto(receitas, "NOME_COMERCIAL") +
                      " tem quantidade por caixa zero, a área não pode ser calculada.");
  }
}

}  // namespace

// Expects `receitas` open. The area check comes before the printer is touched, so a bad
// prescription in the middle of the set cannot leave half of the batch on paper.
void ImprimeReceituarios(data::DataSet& receitas, print::TRDprint& RDReceituario) {
  AreaCalculada(receitas);
  print::TRDprint& rd = RDReceituario;
  rd.TamanhoQteLinhas = 66;
  rd.TamanhoQteColunas = 166;
  rd.FonteTamanhoPadrao = print::TSize::S12cpp;
  rd.Abrir();
  // On a cancelled set-up the job is dropped and `receitas` stays open, unlike after a full print,
  // which closes it.
  if (!rd.Setup()) {
    rd.Descarta(0);
    return;
  }
  const print::TFonte comprimido(print::TTipoFonte::comp17);
  bool primeira = true;
  for (receitas.First(); !receitas.Eof(); receitas.Next()) {
    // The page break comes before a prescription, not after it: three prescriptions make two
    // breaks and no blank form is fed at the end.
    if (!primeira) rd.Novapagina();
    primeira = false;
    // Imp and ImpF take row, then column. These positions follow the boxes of the pre-printed
    // form, so moving one puts text over another box.
    rd.Imp(5, 49, CompletaEsquerda(FormatFloat("0", Valor(receitas, "NUMERO_RECEITA")), 8));
    rd.Imp(5, 70, CompletaEsquerda(FormatFloat("0", Valor(receitas, "NUMERO_ART")), 12));
    rd.Imp(8, 5, Texto(receitas, "RAZAO_SOCIAL_CLIENTE"));
    rd.Imp(10, 60, Texto(receitas, "NOTA_SAIDA"));
    rd.Imp(11, 5, Texto(receitas, "NOME_PROPRIEDADE"));
    rd.Imp(14, 5, Texto(receitas, "DESCRICAO_CULTURA"));
    rd.Imp(14, 30, Texto(receitas, "DIAGNOSTICO"));
    rd.ImpF(18, 5, Texto(receitas, "NOME_COMERCIAL"), comprimido);
    // Two decimals at least and six at most, matching the ROUND to 6 in the query: an area of 25
    // shows two decimals, 0.123456 shows all six.
    rd.ImpF(18, 30, CompletaEsquerda(FormatFloat(",0.00####", Valor(receitas, "AREA")), 12),
            comprimido);
    rd.ImpF(18, 40, Texto(receitas, "DESCRICAO_UNIDADE_AREA"), comprimido);
    // The dose is in the prescribed product's unit per unit of area, for example 1.5 with units L
    // and HA gives the dose to three decimals followed by "L/HA".
    rd.Imp(18, 50,
           FormatFloat("0.000", Valor(receitas, "DOSE")) + " " +
               Texto(receitas, "UNIDADE_PRODUTO") + "/" + Texto(receitas, "UNIDADE_MEDIDA_AREA"));
    rd.Imp(18, 78, CompletaEsquerda(Texto(receitas, "NUMERO_APLICACAO"), 3));
    rd.ImpF(21, 5, Texto(receitas, "FORMULACAO"), comprimido);
    rd.Imp(21, 30, Texto(receitas, "MODALIDADE_APLICACAO"));
    rd.Imp(21, 71, FormatFloat(",0.0000", Valor(receitas, "TOTAL_ADQUIRIR")));
    rd.Imp(21, 90, Texto(receitas, "MEDIDA_ADQUIRIR"));
    rd.ImpF(24, 5, Texto(receitas, "CONCENTRACAO"), comprimido);
    rd.Imp(24, 30, Texto(receitas, "EPOCA_APLICACAO"));
    rd.Imp(24, 71, Texto(receitas, "INTERVALO_SEGURANCA"));
    // The returned row is not used: the recommendation starts at row 37 however short this memo
    // is, because the form fixes its place.
    ImprimeMemo(rd, 26, Texto(receitas, "MANEJO"), 11);
    ImprimeMemo(rd, 37, Texto(receitas, "RECOMENDACAO"), 13);
    rd.Imp(52, 26, Texto(receitas, "NOME_AGRONOMO"));
    rd.Imp(54, 12, Texto(receitas, "ENDERECO_AGRONOMO"));
    const data::Field& emissao = receitas.FieldByName("DATA_EMISSAO");
    rd.Imp(56, 7, emissao.IsNull() ? "" : DateToStr(emissao.AsDateTime()));
    rd.Imp(56, 32, Texto(receitas, "CPF_AGRONOMO"));
    rd.Imp(56, 60, Texto(receitas, "CREA_AGRONOMO"));
    rd.Imp(56, 82, Texto(receitas, "VISTO_AGRONOMO"));
  }
  // The set is left closed, so a second print of it needs a new Open.
  receitas.Close();
  rd.Fechar();
}

// Sets the query's text but does not run it; whoever creates the window opens Q_ReceituarioB once
// key 1 is filled.
TF_Receituarios::TF_Receituarios(db::Connection& conn, std::function<void()> imprime,
                                 QWidget* owner)
    : TF_Single_Form(owner), conn_(conn), imprime_(std::move(imprime)) {
  setObjectName("F_Receituarios");
  SetCaption("Receituarios");
  Q_ReceituarioB.SetConnection(&conn_);
  Q_ReceituarioB.SQL.SetText(SqlReceituarios(1));
  btSelecionaTodos =
      ToolBar1->AddButton("btSelecionaTodos", "&Selecionar Todos", "Adicionar Safra Cultura");
  b_imprimir = ToolBar1->AddButton("b_imprimir", "&Imprimir");
  btSelecionaTodos->OnClick = [this] { btSelecionaTodosClick(); };
  b_imprimir->OnClick = [this] { b_imprimirClick(); };
  PopupMenu1 = new ui::PopupMenu("PopupMenu1", this);
  SelecionarTodos1 = PopupMenu1->Add("SelecionarTodos1", "Selecionar Todos",
                                     QKeySequence(Qt::CTRL | Qt::Key_A), [] {});
  Imprimir1 = PopupMenu1->Add("Imprimir1", "Imprimir", QKeySequence(Qt::CTRL | Qt::Key_P),
                              [this] { b_imprimirClick(); });
  DBGrid1 = new ui::DBGrid("DBGrid1", Client());
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several whole rows can be marked, and b_imprimirClick turns the marked positions into the list
  // to print.
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->SetDataSource(&DS_ReceituarioB);
  auto coluna = [](const char* campo, const char* legenda, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    return c;
  };
  DBGrid1->SetColumns(
      {coluna("NUMERO_RECEITA", "Receita", 60), coluna("NOTA_SAIDA", "Nota", 140),
       coluna("PRODUTO", "Produto", 200), coluna("RAZAO_SOCIAL_CLIENTE", "Cliente", 220),
       coluna("NOME_PROPRIEDADE", "Propriedade", 220), coluna("DESCRICAO_CULTURA", "Cultura", 100),
       coluna("DIAGNOSTICO", "Diagnóstico", 160)});
  ui::Lay(Client(), ui::Column({ui::Grow(DBGrid1)}));
  resize(1380, 420);
}

// Members are destroyed before the base class, so the controls are taken down here, while the data
// source and query the grid is bound to still exist.
TF_Receituarios::~TF_Receituarios() {
  DestroyControls();
}

// Moves to the first record and then marks the rows, so the current record is among the marked
// ones, as b_imprimirClick requires.
void TF_Receituarios::btSelecionaTodosClick() {
  Q_ReceituarioB.First();
  DBGrid1->selectAll();
}

// Key 0 is emptied before the selection is checked, so a refused click leaves no earlier choice
// behind to be printed.
void TF_Receituarios::b_imprimirClick() {
  LimpaClausulaIn(conn_, 0);
  // Positions count from 0 and RecNo from 1. The current record must itself be marked: with
  // positions 0 and 2 marked, the click goes on from record 1 or 3 and is refused from record 2.
  const std::vector<int> marcadas = DBGrid1->SelectedPositions();
  if (marcadas.empty() ||
      std::find(marcadas.begin(), marcadas.end(), Q_ReceituarioB.RecNo() - 1) == marcadas.end()) {
    ui::MessageDlg("ATENÇÃO: É necessário selecionar o(s) receituario(s) !",
                   ui::MsgDlgType::Information, {ui::ModalResult::Ok});
    DBGrid1->setFocus();
    return;
  }
  const int atual = Q_ReceituarioB.RecNo();
  // The loop moves the query's own cursor to read the ids. Controls are disabled so that the grid
  // does not follow these moves, and the record the user was on is restored before they are
  // enabled again.
  Q_ReceituarioB.DisableControls();
  for (int posicao : marcadas) {
    Q_ReceituarioB.SetRecNo(posicao + 1);
    InsereClausulaIn(conn_, 0, Q_ReceituarioB.FieldByName("ID_EMISSAO_RECEITUARIO").Value());
  }
  Q_ReceituarioB.SetRecNo(atual);
  Q_ReceituarioB.EnableControls();
  imprime_();
}

namespace {

// The prescriptions of the invoices NOTAS ("12,15") as the list's run shows them.
const RegistraForm kReceituarios("TF_Receituarios", {"NOTAS"},
                                 [](db::Connection& conn, const ArgumentosForm& a) {
                                   // Key 1 is cleared and filled before Open, because the query
                                   // reads it when it runs. The numbers are compared with
                                   // SEQUENCIAL_NOTA_SAIDA, not with the invoice number shown in
                                   // the grid. Without NOTAS the key stays empty and so does the
                                   // list.
                                   LimpaClausulaIn(conn, 1);
                                   const auto notas = a.find("NOTAS");
                                   if (notas != a.end())
                                     for (const std::string& n : SeparaTexto(notas->second, ","))
                                       InsereClausulaIn(conn, 1, Variant(StrToFloat(n)));
                                   TF_Receituarios form(conn, [] {});
                                   form.Q_ReceituarioB.Open();
                                   form.ShowModal();
                                 });

}  // namespace

}  // namespace kapro::faturamento
