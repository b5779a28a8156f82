/*
 * Links an inbound invoice to export invoices and guards the links. EscolheInvoice copies the
 * chosen export invoice into the link row, and VerificaInvoiceRelacionada then refuses one that
 * another link of the same inbound invoice already holds, by raising ERecusaNota.
 * VerificaSomaInvoices only compares two amounts handed to it and answers with text instead of
 * raising.
 */
#include "inbound/invoices_nota_entrada.h"

#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"

namespace kapro::entrada {

const char* const kSqlNotaEntradaInvoice =
    "SELECT /*PRG #1754*/ L.ID_NOTA_ENTRADA_INVOICE, L.SEQUENCIAL_NOTA_ENTRADA, L.ID_INVOICE, "
    "L.VALOR, I.NUMERO_INVOICE, O.ID_ORDEM_VENDA, O.DESCRICAO, O.CODIGO_EMPRESA FROM "
    "KAPRO_MAT.NOTA_ENTRADA_INVOICE L JOIN KAPRO_VEN.INVOICE I ON I.ID_INVOICE = L.ID_INVOICE "
    "JOIN KAPRO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA WHERE "
    "L.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY L.ID_NOTA_ENTRADA_INVOICE";

// NVL turns a missing container situation into a blank, which passes the comparison with 'C'; a
// bare Null would drop the row.
const char* const kSqlPesquisaInvoice =
    "SELECT O.CODIGO_EMPRESA \"Empresa\", I.ID_INVOICE \"Código\", I.NUMERO_INVOICE \"Número "
    "Invoice\", O.ID_ORDEM_VENDA \"Ordem de Venda\", O.DESCRICAO \"Descrição\" FROM "
    "KAPRO_VEN.INVOICE I JOIN KAPRO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA LEFT "
    "JOIN KAPRO_VEN.CONTAINER C ON C.ID_INVOICE = I.ID_INVOICE WHERE C.ID_CONTAINER IS NULL OR "
    "NVL(C.SITUACAO, ' ') <> 'C'";

void EscolheInvoice(db::Connection& conn, data::DataSet& link, const Variant& invoice) {
  auto st = conn.Prepare(
      "SELECT I.NUMERO_INVOICE, O.ID_ORDEM_VENDA, O.DESCRICAO, O.CODIGO_EMPRESA FROM "
      "KAPRO_VEN.INVOICE I JOIN KAPRO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA "
      "WHERE I.ID_INVOICE = :I");
  st->SetParam("I", ValorChave(invoice));
  st->Execute();
  // An unknown invoice leaves the link row as it was, its state included.
  if (!st->Next()) return;
  // Only a row in browse state is put into Edit; one being inserted stays an insert.
  if (link.State() == data::DataSetState::Browse) link.Edit();
  link.FieldByName("ID_INVOICE").SetValue(invoice);
  link.FieldByName("NUMERO_INVOICE").SetValue(st->Value(0));
  link.FieldByName("ID_ORDEM_VENDA").SetValue(st->Value(1));
  link.FieldByName("DESCRICAO").SetValue(st->Value(2));
  link.FieldByName("CODIGO_EMPRESA").SetValue(st->Value(3));
  st->Close();
}

void VerificaInvoiceRelacionada(db::Connection& conn, const data::DataSet& link) {
  // The link's own key is excluded, so posting an existing link again does not collide with
  // itself.
  if (!conn.SelectValue("SELECT 1 FROM KAPRO_MAT.NOTA_ENTRADA_INVOICE WHERE "
                        "SEQUENCIAL_NOTA_ENTRADA = :N AND ID_INVOICE = :I AND "
                        "ID_NOTA_ENTRADA_INVOICE <> :ID",
                        {ValorChave(link.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value()),
                         ValorChave(link.FieldByName("ID_INVOICE").Value()),
                         ValorChave(link.FieldByName("ID_NOTA_ENTRADA_INVOICE").Value())})
           .IsNull())
    throw ERecusaNota(
        "Operação não permitida ! Selecione uma invoice que não esteja relacionada para esta "
        "Nota de Entrada !",
        TipoRecusa::Advertencia);
}

std::string VerificaSomaInvoices(double soma, double valorTotal) {
  // The margin absorbs binary rounding: 100.0000005 against a total of 100 passes, 100.01 is
  // refused. A sum of zero or less passes whatever the total is.
  if (soma > 0 && soma > valorTotal + 0.000001)
    return "A soma das despesas por Invoice não pode ultrapassar o Valor Total da Nota! ";
  return {};
}

}  // namespace kapro::entrada
