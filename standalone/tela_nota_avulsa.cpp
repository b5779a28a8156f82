/*
 * Builds what the invoice forms share, as free functions that keep no state between calls. Some
 * prepare a form: the SQL of its update objects, its data-bound fields and grid columns, and the
 * wiring of its buttons. Others read a dataset row through Numero and Texto, which turn a null or
 * empty field into 0 or an empty string, so calculations get plain values. LeItem fills a whole
 * ItemNotaAvulsa that way, while Destino, LeDestinatario and EmpresaAgri take codes from the
 * invoice row and look up the rest through the connection.
 */
#include "standalone/tela_nota_avulsa.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "database/routines/sql_nota_saida.h"
#include "framework/db/helpers.h"
#include "framework/db/regras_negocio.h"
#include "platform/ui/dialogs.h"

namespace kapro::avulsa::tela {

// Builds the three statements in one pass over the columns, so names and values keep the same
// order. With table T, key ID and columns A and B, where zeroQuandoVazio accepts only B, the
// insert is "INSERT INTO T (A, B) VALUES (:A, NVL(:B, 0))" and the update "UPDATE T SET A = :A, B
// = NVL(:B, 0) WHERE ID = :OLD_ID". The list needs at least one column, and the names go into the
// SQL as they are, so they must be fixed identifiers.
void DefineAtualizacao(data::UpdateSQL& upd, const char* tabela, const char* chave,
                       std::span<const char* const> lista,
                       bool (*zeroQuandoVazio)(const std::string&)) {
  std::string colunas, valores, sets;
  for (const char* c : lista) {
    const std::string coluna = c;
    // NVL stores 0 when the parameter is null, for the columns the callback picks; the others keep
    // the null.
    const std::string valor = zeroQuandoVazio(coluna) ? "NVL(:" + coluna + ", 0)" : ":" + coluna;
    colunas += (colunas.empty() ? "" : ", ") + coluna;
    valores += (valores.empty() ? "" : ", ") + valor;
    sets += (sets.empty() ? "" : ", ") + coluna + " = " + valor;
  }
  upd.InsertSQL.SetText(std::string("INSERT INTO ") + tabela + " (" + colunas + ") VALUES (" +
                        valores + ")");
  // The row is found by :OLD_ plus the key, so an update still reaches it when the key itself is
  // among the changed columns.
  upd.ModifySQL.SetText(std::string("UPDATE ") + tabela + " SET " + sets + " WHERE " + chave +
                        " = :OLD_" + chave);
  upd.DeleteSQL.SetText(std::string("DELETE FROM ") + tabela + " WHERE " + chave + " = :OLD_" +
                        chave);
}

// Callback for DefineAtualizacao when a table has no column that must turn null into 0.
bool NuncaZero(const std::string&) {
  return false;
}

ui::DBEdit* Edita(const std::string& nome, QWidget* pai, data::DataSource* ds,
                  const std::string& campo) {
  auto* e = new ui::DBEdit(nome, pai);
  e->SetDataSource(ds);
  e->SetDataField(campo);
  return e;
}

ui::DBText* Rotulo(const std::string& nome, QWidget* pai, data::DataSource* ds,
                   const std::string& campo) {
  auto* t = new ui::DBText(nome, pai);
  t->SetDataSource(ds);
  t->SetDataField(campo);
  return t;
}

ui::GridColumn Col(const char* campo, const char* legenda, int largura, const char* formato) {
  // The column's object name is "col" plus the field name, so the field TOTAL gives colTOTAL.
  ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
  c.Width = largura;
  c.DisplayFormat = formato;
  return c;
}

// The position in `botoes` is the command number, so reordering the list changes what each button
// runs. With a grid, the list must hold at least two buttons, because the double click is tied to
// the second.
void LigaComandos(QObject* dono, std::initializer_list<ui::Button*> botoes, ui::DBGrid* grade,
                  const std::function<void(int)>& comando) {
  int n = 0;
  for (ui::Button* b : botoes) {
    // `n` is captured by value, so each button keeps its own number while the loop counts on.
    // Passing `dono` as context ends the connection when that object is destroyed.
    QObject::connect(b, &QPushButton::clicked, dono, [comando, n] { comando(n); });
    ++n;
  }
  if (grade == nullptr) return;
  ui::Button* modifica = *std::next(botoes.begin());
  grade->OnDblClick = [modifica, comando] {
    // Enablement is tested at the moment of the double click, so the grid follows later changes of
    // the button's state.
    if (modifica->isEnabled()) comando(1);
  };
}

bool Editando(const data::DataSet& q) {
  return q.State() == data::DataSetState::Edit || q.State() == data::DataSetState::Insert;
}

double Numero(const Variant& v) {
  return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// Unlike the overload that reads a dataset field, this one returns the text without passing it
// through RetiraEspacos.
std::string Texto(const Variant& v) {
  return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

double Numero(data::DataSet& q, const char* campo) {
  return Numero(q.FieldByName(campo).Value());
}

std::string Texto(data::DataSet& q, const char* campo) {
  const Variant v = q.FieldByName(campo).Value();
  return v.IsNullOrEmpty() ? std::string() : RetiraEspacos(v.AsString());
}

// The alias becomes the heading of the first column: "Nome" for the kind "DE", "Descrição" for the
// others. `tipo` is joined into the statement, not bound as a parameter.
std::string SqlNaturezasSaida(const std::string& tipo) {
  return std::string("SELECT UPPER(NOME) \"") + (tipo == "DE" ? "Nome" : "Descrição") +
         "\", CODIGO_NATUREZA_OPERACAO \"Código\" FROM KAPRO_MAT.NATUREZA_OPERACAO WHERE "
         "OPERACAO = 'S' AND TIPO_NATUREZA = '" +
         tipo + "' ORDER BY NOME";
}

// Abort leaves by an exception, so the code after a call to Recusa does not run and callers need
// no return there.
[[noreturn]] void Recusa(const std::string& texto, MsgDlgType tipo) {
  ui::MessageDlg(texto, tipo, {ModalResult::Ok});
  Abort();
}

bool Confirma(const std::string& texto) {
  return ui::MessageDlg(texto, MsgDlgType::Confirmation, {ModalResult::Yes, ModalResult::No}) ==
         ModalResult::Yes;
}

void SairPorUltimo(ui::ToolBar* barra, QWidget* sair) {
  int esquerda = 0;
  for (QWidget* c : barra->Controls()) {
    // isHidden is true only for a control hidden explicitly, so the layout also works before the
    // window is shown. The exit button is skipped here and placed after the loop: shown buttons 80
    // and 60 wide sit at 0 and 80, and the exit button at 140.
    if (c == sair || c->isHidden()) continue;
    c->move(esquerda, 0);
    esquerda += c->width();
  }
  sair->move(esquerda, 0);
}

Variant Destino(db::Connection& conn, data::DataSet& nota) {
  const std::string regiao = RegiaoUFCliente(conn, Numero(nota, "CODIGO_CLIENTE"));
  // The region arrives as text and is stored as a number, so "3" becomes 3.0. The empty case must
  // be caught first, since std::stod throws on text without a number.
  return regiao.empty() ? Variant() : Variant(std::stod(regiao));
}

Destinatario LeDestinatario(db::Connection& conn, data::DataSet& nota) {
  // The NF-e's recipient: the customer's entity, else the supplier's (never a final consumer);
  // its ICMS standing as billing and the NF-e read it.
  const double cliente = Numero(nota, "CODIGO_CLIENTE");
  // The customer wins when both codes are filled; the supplier is read only when the customer code
  // is 0 or less.
  const double fornecedor = Numero(nota, "CODIGO_FORNECEDOR");
  Destinatario d;
  // Without either code the defaults go back as they are: Indicador is 9 but NaoContribuinte stays
  // false, so callers must not derive one from the other.
  if (cliente <= 0 && fornecedor <= 0) return d;
  // Both queries return the indicator first and the final-consumer flag second, so one reader
  // serves both. The supplier query joins CLIENTE on 1 = 0 to give the shared indicator expression
  // an alias C whose columns are all null.
  auto st = conn.Prepare(
      cliente > 0
          ? "SELECT /*PRG# 4489*/ " KAPRO_INDICADOR_IE_DESTINATARIO(
                "C", "E") ", NVL(C.CONSUMIDOR_FINAL, 0) FROM KAPRO_FIN.CLIENTE C LEFT JOIN "
                          "KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = " KAPRO_ENTIDADE_CLIENTE(
                              "C") " WHERE C.CODIGO_CLIENTE = :CODIGO"
          : "SELECT /*PRG# 4489*/ " KAPRO_INDICADOR_IE_DESTINATARIO(
                "C", "E") ", 0 FROM KAPRO_MAT.FORNECEDOR F LEFT JOIN KAPRO_VEN.ENTIDADE E ON "
                          "E.ID_ENTIDADE = F.ID_ENTIDADE LEFT JOIN KAPRO_FIN.CLIENTE C ON 1 = 0 "
                          "WHERE F.CODIGO_FORNECEDOR = :CODIGO");
  st->SetParam("CODIGO", Variant(cliente > 0 ? cliente : fornecedor));
  st->Execute();
  if (st->Next()) {
    d.Indicador = static_cast<int>(Numero(st->Value(0)));
    d.ConsumidorFinal = Numero(st->Value(1)) == 1;
  }
  st->Close();
  // Set after the lookup even when no row came back; Indicador is then still 9, and the recipient
  // counts as not a taxpayer.
  d.NaoContribuinte = d.Indicador == 9;
  return d;
}

bool EmpresaAgri(db::Connection& conn, data::DataSet& nota) {
  return RamoAtividadeEmpresa(conn, Numero(nota, "CODIGO_EMPRESA")) == "AGRI";
}

// Copies the row field by field without calculating anything. Null numbers become 0 and null texts
// empty, so the result cannot tell a missing value from a stored zero, except for MOTREDADREM.
ItemNotaAvulsa LeItem(data::DataSet& q) {
  ItemNotaAvulsa i;
  i.QUANTIDADE = Numero(q, "QUANTIDADE");
  i.PESO = Numero(q, "PESO");
  i.VALOR_UNITARIO = Numero(q, "VALOR_UNITARIO");
  i.VALOR_TOTAL = Numero(q, "VALOR_TOTAL");
  i.CODIGO_UNIDADE_MEDIDA = Texto(q, "CODIGO_UNIDADE_MEDIDA");
  i.CODIGO_SITUACAO_TRIBUTARIA = Texto(q, "CODIGO_SITUACAO_TRIBUTARIA");
  i.DESCONTO_PERCENTUAL = Numero(q, "DESCONTO_PERCENTUAL");
  i.DESCONTO_VALOR = Numero(q, "DESCONTO_VALOR");
  i.DESPESAS_ACESSORIAS = Numero(q, "DESPESAS_ACESSORIAS");
  i.IPI = Numero(q, "IPI");
  i.IPI_VALOR = Numero(q, "IPI_VALOR");
  i.BASE_CALCULO_IPI = Numero(q, "BASE_CALCULO_IPI");
  i.ICMS = Numero(q, "ICMS");
  i.REDUCAO_BASE_ICMS = Numero(q, "REDUCAO_BASE_ICMS");
  i.BASE_CALCULO_ICMS = Numero(q, "BASE_CALCULO_ICMS");
  i.VALOR_ICMS_NFE = Numero(q, "VALOR_ICMS_NFE");
  i.ICMS_DIFERIDO = Numero(q, "ICMS_DIFERIDO");
  i.BASE_ICMS_MANUAL = static_cast<int>(Numero(q, "BASE_ICMS_MANUAL"));
  i.ALIQUOTA_PERCENTUAL_PIS = Numero(q, "ALIQUOTA_PERCENTUAL_PIS");
  i.ALIQUOTA_PERCENTUAL_COFINS = Numero(q, "ALIQUOTA_PERCENTUAL_COFINS");
  i.BASE_CALCULO_PIS = Numero(q, "BASE_CALCULO_PIS");
  i.BASE_CALCULO_COFINS = Numero(q, "BASE_CALCULO_COFINS");
  i.VALOR_PIS_NFE = Numero(q, "VALOR_PIS_NFE");
  i.VALOR_COFINS_NFE = Numero(q, "VALOR_COFINS_NFE");
  i.BASE_PIS_MANUAL = static_cast<int>(Numero(q, "BASE_PIS_MANUAL"));
  i.BASE_COFINS_MANUAL = static_cast<int>(Numero(q, "BASE_COFINS_MANUAL"));
  i.BASE_CALCULO_ICMS_UF_DESTINO = Numero(q, "BASE_CALCULO_ICMS_UF_DESTINO");
  i.ALIQ_ICMS_INTERNA_UF_DESTINO = Numero(q, "ALIQ_ICMS_INTERNA_UF_DESTINO");
  i.PERCENTUAL_COMBATE_POBREZA = Numero(q, "PERCENTUAL_COMBATE_POBREZA");
  i.VALOR_COMBATE_POBREZA = Numero(q, "VALOR_COMBATE_POBREZA");
  i.ISS = Numero(q, "ISS");
  i.BASE_CALCULO_ISS = Numero(q, "BASE_CALCULO_ISS");
  i.VALOR_ISS = Numero(q, "VALOR_ISS");
  i.INSS = Numero(q, "INSS");
  i.IRRF = Numero(q, "IRRF");
  i.VALOR_ICMS_ST = Numero(q, "VALOR_ICMS_ST");
  i.VICMSMONORETEN = Numero(q, "VICMSMONORETEN");
  i.ALIQUOTA_DESONERACAO = Numero(q, "ALIQUOTA_DESONERACAO");
  i.VALOR_DESONERACAO = Numero(q, "VALOR_DESONERACAO");
  i.MOTIVO_DESONERACAO_ICMS = static_cast<int>(Numero(q, "MOTIVO_DESONERACAO_ICMS"));
  i.COD_AJUSTE_ICMS_DESONERADO = Texto(q, "COD_AJUSTE_ICMS_DESONERADO");
  i.QBCMONORETEN = Numero(q, "QBCMONORETEN");
  i.ADREMICMSRETEN = Numero(q, "ADREMICMSRETEN");
  i.QBCMONORET = Numero(q, "QBCMONORET");
  i.ADREMICMSRET = Numero(q, "ADREMICMSRET");
  i.VICMSMONORET = Numero(q, "VICMSMONORET");
  i.VICMSMONOOP = Numero(q, "VICMSMONOOP");
  i.VICMSMONODIF = Numero(q, "VICMSMONODIF");
  i.PERCENTUAL_INDICE_MISTURA = Numero(q, "PERCENTUAL_INDICE_MISTURA");
  i.PERCENTUAL_DESTINO = Numero(q, "PERCENTUAL_DESTINO");
  // A missing reason becomes 9 instead of the usual 0, while a stored 0 stays 0.
  i.MOTREDADREM = q.FieldByName("MOTREDADREM").Value().IsNullOrEmpty()
                      ? 9
                      : static_cast<int>(Numero(q, "MOTREDADREM"));
  i.CODIGO_PRODUTO_ANP = Texto(q, "CODIGO_PRODUTO_ANP");
  i.ALIQ_INT_REDUCAO_DEST_DIFAL = Numero(q, "ALIQ_INT_REDUCAO_DEST_DIFAL");
  i.ALIQUOTA_ICMS_INTER = Numero(q, "ALIQUOTA_ICMS_INTER");
  i.PERCENTUAL_ICMS_INTER_PART = Numero(q, "PERCENTUAL_ICMS_INTER_PART");
  i.VALOR_ICMS_INTER_UF_DESTINO = Numero(q, "VALOR_ICMS_INTER_UF_DESTINO");
  i.VALOR_ICMS_INTER_UF_REM = Numero(q, "VALOR_ICMS_INTER_UF_REM");
  i.FORMA_CALCULO_DIFAL = Texto(q, "FORMA_CALCULO_DIFAL");
  i.BASE_CALCULO_ICMS_ST = Numero(q, "BASE_CALCULO_ICMS_ST");
  i.ALIQUOTA_ICMS_ST = Numero(q, "ALIQUOTA_ICMS_ST");
  i.REDUCAO_BASE_ICMS_ST = Numero(q, "REDUCAO_BASE_ICMS_ST");
  i.BASE_CALCULO_ICMS_ST_RETIDO = Numero(q, "BASE_CALCULO_ICMS_ST_RETIDO");
  i.ALIQUOTA_RED_ICMS_ST_RETIDO = Numero(q, "ALIQUOTA_RED_ICMS_ST_RETIDO");
  i.ALIQUOTA_ICMS_ST_RETIDO = Numero(q, "ALIQUOTA_ICMS_ST_RETIDO");
  i.VALOR_ICMS_ST_RETIDO = Numero(q, "VALOR_ICMS_ST_RETIDO");
  return i;
}

}  // namespace kapro::avulsa::tela
