#pragma once
// What the outgoing-invoice prints need of their caller, the billed-invoice form ("Notas
// Faturadas"): its fields, its five text printers and the texts of its statements, which the
// layouts run on the library's database session. Before the call the form lists the invoices to
// print under key 0 of KAPRO.CLAUSULA_IN (companies of line of business FRIG or SOAP) or in
// `clausula_in` (the others), and, when `controla_formulario` is above 0, puts the first form
// number the user typed in `numero_nota_inicial`.
#include <string>

#include "platform/print/text_printer.h"

namespace kapro {

class TF_Nota_Faturada {
 public:
  virtual ~TF_Nota_Faturada() = default;

  // The form's statements. Parameters are named as the column they take (":SEQUENCIAL_NOTA_SAIDA",
  // ":NOTA", ...); a statement that writes may hold several commands separated by ";".
  enum class Comando {
    ItemNota,            // Q_Item_Nota: one row per product
    ItemNotaFrig,        // Q_Item_Nota_Frig: products, discounts, seal, body texts, free-zone texts
    ItemNotaMetodoC,     // Q_Item_Nota_MetodoC: one row per item, by product code
    ItemNotaHestral,     // Q_Item_Nota_Hestral: products, discounts, ICMS-group remarks
    ItemNotaGelvaro,     // Q_Item_Nota_Gelvaro: Q_Item_Nota_Frig's rows, the products' operation
    ItemNotaGeral,       // Q_Item_Nota_Geral: Q_Item_Nota_Gelvaro's and the ICMS-group remarks
    Fatura,              // Q_Fatura: the invoice's installments
    ItemPedido,          // Q_Item_Pedido: products by unit, then discounts, remarks (:SEQ_NOTA)
    TituloNota,          // Q_TituloNota: the titles numbered after the invoice
    ObsCalvento,         // Q_Obs_Calvento: the ICMS groups' remarks and the invoice's (:SEQ_NOTA)
    ObservacaoMetodoC,   // Q_Observacao_MetodoC: the ICMS groups' remarks of the items
    ObservacaoMarchant,  // Q_ObservacaoMarchant: the same, the customer taken from the order
    Parametros,          // Q_Parametros: a company's sales parameters
    Frete,               // Q_Frete: the freight price of the invoice's destination
    PesoNota,            // Q_PesoNota: the invoice's net and gross weight
    PesquisaEmpresa,     // Q_PesquisaEmpresa: the company's state and the invoice's
    Resumo,              // Q_Resumo: the invoice's ICMS by nature of operation
    VerificaPauta,       // Q_VerificaPauta: a product's price in a price table
    VerificaReducao,     // Q_VerificaReducao: the ICMS rate and reduction of a product in an order
    AtualizaTitulo,      // Q_Atualiza_Titulo: the invoice's titles renumbered with the form number
    AtualizaNotaC,       // Q_Atualiza_NotaC: invoice printed with number, serie and kind
    AtualizaNota,        // Q_Atualiza_Nota: invoice printed with number and serie "1"
    DuplicataSemTitulo,  // Q_DuplicataSemTitulo: the installments of invoices without titles
  };
  virtual std::string Sql(Comando comando) const = 0;

  // The design text of Q_Imprime_Nota: one row per invoice, its conditions in a WHERE clause
  // that a layout extends with " AND ..." lines, and no ORDER BY.
  std::string sql_impressao;
  std::string clausula_in;  // "12,15,18": the invoices of the other lines of business
  double controla_formulario = 0;
  double numero_nota_inicial = 0;  // the form number being printed
  std::string extenso;             // the total in words of the layouts that print it
  // The duplicata prints: the select of the duplicatas (one row per title, no list filter, no
  // order; see prints/duplicatas/sql_duplicatas.h), the amount in words and its printed pieces.
  std::string sql_impressao_duplicata;
  std::string texto1, texto2, texto3;
  // The special-conditions line of a duplicata layout that asks for it, once per print command.
  std::string CondEspeciais;
  bool VerificouCondEspeciais = false;

  // SEQUENCIAL_NOTA_SAIDA of the grid's current row (Q_Nota_Fiscal).
  virtual double NotaAtual() const = 0;
  // TIPO_FRETE of the grid's current row ("C", "F").
  virtual std::string TipoFreteAtual() const = 0;
  // Q_VerificaMarchant and Q_VerificaDistribuicao, open for the load list the form shows.
  virtual double VerificaMarchant() const = 0;
  virtual double VerificaDistribuicao() const = 0;
  // PrintDialog1.Execute: true prints, false prints nothing.
  virtual bool ExecutaPrintDialog() = 0;
  // RDprint (0) and RDprint1 to RDprint4; RDprint's cancel ends the run with the silent abort.
  virtual print::TRDprint& Componente(int numero) = 0;
  // RDPrintDup: the duplicatas' printer (36 lines of 80 columns, 10 cpi); the text-file layouts
  // send their file to its port.
  virtual print::TRDprint& RDPrintDup() = 0;
};

// The exports of the outgoing-invoice and duplicata layouts: the form the print command runs
// them for.
using ExportaNotaSaida = void (*)(TF_Nota_Faturada* F_Nota_Faturada);

}  // namespace kapro
