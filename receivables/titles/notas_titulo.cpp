#include "receivables/titles/notas_titulo.h"

#include "core/format.h"
#include "framework/db/helpers.h"
#include "platform/ui/layout.h"

namespace kapro {

TNotaFaturadaTitulos* F_Nota_Faturada = nullptr;
TNotaAvulsaTitulos* F_Nota_Avulsa = nullptr;
QWidget* F_Faturamento_Nota_Saida = nullptr;

namespace {

const char* const kSqlNota =
    "SELECT SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SERIE "
    "FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL";

// Opens the invoice and tells that the form is still to come.
ui::Label* Aviso(TCF_Global_Form7& form, data::Query& nota, double sequencial,
                 const std::string& tela) {
  nota.SQL.SetText(kSqlNota);
  nota.ParamByName("SEQUENCIAL").SetAsFloat(sequencial);
  nota.Open();
  std::string texto = "A tela de " + tela + " ainda não está disponível neste sistema.";
  if (!nota.IsEmpty())
    texto +=
        "\nNota fiscal " + nota.FieldByName("NOTA_SAIDA").AsString() + ", série " +
        nota.FieldByName("SERIE").AsString() +
        ": os títulos a receber gravados enquanto esta janela está aberta ficam ligados a ela.";
  auto* aviso = new ui::Label("lblAviso", texto, form.Client());
  aviso->setWordWrap(true);
  ui::Lay(form.Client(), ui::Column({aviso, ui::Stretch()}));
  form.resize(520, 160);
  return aviso;
}

}  // namespace

TNotaFaturadaTitulos::TNotaFaturadaTitulos(db::Connection& conn) : Q_Nota_Fiscal(&conn) {
  F_Nota_Faturada = this;
}

TNotaFaturadaTitulos::~TNotaFaturadaTitulos() {
  if (F_Nota_Faturada == this) F_Nota_Faturada = nullptr;
}

TNotaAvulsaTitulos::TNotaAvulsaTitulos(db::Connection& conn) : Q_Nota_Saida(&conn) {
  F_Nota_Avulsa = this;
}

TNotaAvulsaTitulos::~TNotaAvulsaTitulos() {
  if (F_Nota_Avulsa == this) F_Nota_Avulsa = nullptr;
}

TF_Nota_Avulsa::TF_Nota_Avulsa(db::Connection& conn, double sequencialNotaSaida, QWidget* owner)
    : TNotaAvulsaTitulos(conn), TCF_Global_Form7(owner) {
  setObjectName("F_Nota_Avulsa");
  SetCaption("Nota Fiscal Avulsa");
  lblAviso = Aviso(*this, Q_Nota_Saida, sequencialNotaSaida, "notas fiscais avulsas");
}

TF_Nota_Avulsa::~TF_Nota_Avulsa() {
  DestroyControls();
}

void RelacionaTituloNota(db::Connection& conn, const Variant& titulo, const Variant& nota,
                         const Variant& pedido, bool mantemPedido) {
  if (nota.IsNullOrEmpty()) return;  // a form without a current invoice links nothing
  auto altera = conn.Prepare(
      mantemPedido ? "UPDATE KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                     "SET SEQUENCIAL_TITULO_RECEBER = :TITULO "
                     "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND SEQUENCIAL_TITULO_RECEBER = :TITULO"
                   : "UPDATE KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                     "SET SEQUENCIAL_PEDIDO = :PEDIDO "
                     "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND SEQUENCIAL_TITULO_RECEBER = :TITULO");
  altera->SetParam("TITULO", titulo);
  altera->SetParam("NOTA", nota);
  if (!mantemPedido) altera->SetParam("PEDIDO", pedido);
  altera->Execute();
  if (altera->RowsAffected() > 0) return;
  auto insere = conn.Prepare(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA) "
      "VALUES (:ID, :TITULO, :PEDIDO, :NOTA)");
  insere->SetParam("ID",
                   Variant(ProximoSequencial(conn, "KAPRO_FIN.SQ_RELACIONAMENTO_TITULO_RECEB")));
  insere->SetParam("TITULO", titulo);
  insere->SetParam("PEDIDO", pedido);
  insere->SetParam("NOTA", nota);
  insere->Execute();
}

}  // namespace kapro
