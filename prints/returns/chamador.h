#pragma once
// What the return-invoice prints need of their caller, the host's return list form
// ("Devoluções Notas Saída"): the host implements it and passes itself as Owner with its text
// printer as RDprint. Before the call the form lists the returns to print under key 0 of
// KAPRO.CLAUSULA_IN, on the database session the library shares with it.
namespace kapro {

class TF_Devolucao_Nota_Saida {
 public:
  virtual ~TF_Devolucao_Nota_Saida() = default;
  // ID_DEVOLUCAO_CLIENTE of the return under the grid's cursor (Q_Devolucao).
  virtual double DevolucaoAtual() const = 0;
  // PrintDialog1.Execute: true prints, false prints nothing.
  virtual bool ExecutaPrintDialog() = 0;
  // id_propriedade: a KAPRO_COOP.PROPRIEDADE_RURAL whose address replaces the customer's on
  // the forms; 0, or an id without a property, leaves the customer's.
  virtual double IdPropriedade() const = 0;
};

}  // namespace kapro
