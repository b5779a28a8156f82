#pragma once
// The stored routines of the database, written in C++ and registered by full name.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/difal.h"
#include "core/variant.h"
#include "database/routines/sql_nota_saida.h"
#include "platform/db/batch.h"
#include "platform/db/connection.h"

namespace kapro::database::routines {

void RegisterAll(db::Connection& conn);

// KAPRO_PEC.PKG_FRETE_CTRC: a freight bill's titles, their undoing and its cancellation.
void RegisterFreteCtrc(db::Connection& conn);

// A routine of exactly `args` arguments; `returns` declares its result's type where the server
// must know it.
db::RoutineSpec Funcao(int args, db::RoutineBody body,
                       db::FieldType returns = db::FieldType::Unknown);
// The routine marked as one that only reads (RoutineSpec::ReadsOnly).
db::RoutineSpec SoLeitura(db::RoutineSpec spec);

// KAPRO.PKG_KAPRO: the session's company and restriction flags.
void RegisterPkgKapro(db::Connection& conn);
// KAPRO.PKG_ERRO: the user-facing text of a database message.
void RegisterPkgErro(db::Connection& conn);
// KAPRO.SO_NUMERO, KAPRO.SET_NLS_PARAMETERS.
void RegisterKaproFunctions(db::Connection& conn);
// KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL: the online accounting's inconsistency list.
void RegisterPkgInconsistenciaContabil(db::Connection& conn);
// The entry invoice's fiscal functions (KAPRO_MAT.F_BASE_ICMS, ...) that invoice prints call.
void RegisterNotaEntrada(db::Connection& conn);
// KAPRO_FIN.PKG_REMESSA and the other collection routines (cobranca.h).
void RegisterCobranca(db::Connection& conn);
// KAPRO_FIN.DESCRICAO_TITULO and F_TITULOS_PAGOS_CHEQUE (the cheque prints and receipts).
void RegisterCheques(db::Connection& conn);
// KAPRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS and KAPRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO
// (the receivable title's save).
void RegisterFinanceiro(db::Connection& conn);
// KAPRO_FIN.PKG_TITULO_PAGAR (paid, open, settled and updated values of a payable title),
// PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO and PKG_CLIENTE (a customer's credit).
void RegisterTituloPagar(db::Connection& conn);
// KAPRO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR: a payable title's distribution from
// its inbound invoice's, the sharing table's distribution and KAPRO_FIN.PROCURA_CONTA_EMPENHO,
// a share's accounting account (custo_titulo_pagar.cpp).
void RegisterCustoTituloPagar(db::Connection& conn);
// KAPRO_MAT.PKG_NOTA_ENTRADA.ATUALIZAORDEMCOMPRA: an invoice's items received on the lines of
// the purchase orders it delivers (ordem_compra.cpp).
void RegisterOrdemCompra(db::Connection& conn);

// KAPRO_FIN.PKG_TIPO_BAIXA (who may settle with a type, into which account), the settlement
// state of a receivable title (PKG_TITULO_RECEBER.APLICA_BAIXA), PKG_CHEQUE_PRE.EXCLUIR and
// DESCRICAO_TITULO_RECEBER and KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO.RELACIONA_INSTRUCAO (liquidacao.cpp).
void RegisterLiquidacao(db::Connection& conn);

// KAPRO.CODIGO_UF_IBGE and the access keys KAPRO_MAT.CHAVE_ACESSO_NFE, _CTE and _MDFE
// (chave_acesso.cpp).
void RegisterChaveAcesso(db::Connection& conn);
// The access key of an NF-e row by the published rule, from the row and its company; the row's
// stored numeric code is kept. Null without the row.
Variant ChaveAcessoNotaFiscal(db::Connection& conn, const Variant& idNotaFiscal);
// The same for many NF-e rows in one read: ChavesNotasFiscaisSql reads `quantos` rows (:ID0
// ...), ChavesLidas gives their keys from the read, in the order of `ids`.
std::string ChavesNotasFiscaisSql(size_t quantos);
std::vector<Variant> ChavesLidas(db::Statement& q, const std::vector<Variant>& ids);
// The key from its parts: the company's UF and CNPJ, the emission date, model (empty:
// `modeloPadrao`), series, number, emission type and the stored key.
Variant ChaveDasPartes(const std::vector<Variant>& partes, int modeloPadrao);
// Stores the key above in the NF-e row and in its outgoing invoice.
void GravaChaveAcesso(db::Connection& conn, const Variant& idNotaFiscal);
// The town (KAPRO_FIN.CIDADE.ID_CIDADE) of the entity aliased D: by its name and state, as the
// documents name it, among the towns with their official code, else its postal code's.
extern const char* const kCidadeEntidade;
// The manifests in typing billing makes for load list `romaneio`, one per state of unloading of
// its invoices (their NF-e recipients' towns'), numbered after the company's largest, each filled
// from the company, its state's invoices, their customers and the load list, with its key
// (mdfe_romaneio.cpp). The reads it takes go on `lote` (its states, none drawn while the load
// list has a manifest not cancelled, and its invoices); Gera writes the manifests after Envia,
// false when there was none to write (the load list has a manifest, or no invoice).
class MdfesRomaneio {
 public:
  MdfesRomaneio(db::Connection& conn, db::Lote& lote, const Variant& romaneio);
  bool Gera();

 private:
  db::Connection& conn_;
  Variant romaneio_;
  std::unique_ptr<db::Statement> estados_, notas_;
};
// The CT-e of road freight bill `frete` in a company that issues CT-e: made, or brought up to
// date while in typing or rejected, from the bill, its invoices and the company, with its key;
// AbreCteFreteCtrc opens it again for typing (cte_frete_ctrc.cpp).
void GeraCteFreteCtrc(db::Connection& conn, const Variant& frete);
void AbreCteFreteCtrc(db::Connection& conn, const Variant& frete);
// KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA: an outgoing invoice's NF-e row with its
// recipient, items and key (nfe_nota_saida.cpp).
void RegisterNfeNotaSaida(db::Connection& conn);
// The same for C++ callers: the NF-e row of outgoing invoice `nota` in "D" (an NF-e already
// sent is left as it is). A new row takes `novaNfe` when given (a number already drawn from
// KAPRO_NFE.SQ_NOTA_FISCAL).
void GravaNfeNotaSaida(db::Connection& conn, const Variant& nota, const Variant& novaNfe = {});
// The same for many invoices, each statement for all of them (`novasNfe`: each one's new key).
void GravaNfeNotasSaida(db::Connection& conn, const std::vector<Variant>& notas,
                        const std::vector<Variant>& novasNfe);
// The invoices and their recipients as GravaNfeNotasSaida reads them, queued on a batch the
// caller sends (with reads of its own) before the write below; the batch keeps the statements.
// The invoices' read gives their companies' state and CNPJ, of which the keys of invoices just
// billed are made; of those (`novas`, none with an NF-e row) also their items, their NF-e item
// numbers drawn.
struct LeituraNfeNotas {
  LeituraNfeNotas(db::Lote& lote, const std::vector<Variant>& notas, bool novas = false);
  db::Statement& Notas;
  db::Statement& Destinatarios;
  db::Statement* Itens = nullptr;
};
void GravaNfeNotasSaida(db::Connection& conn, const std::vector<Variant>& notas,
                        const std::vector<Variant>& novasNfe, LeituraNfeNotas& leitura);
// The NF-e row of outgoing invoice `nota` before its values change (null when it has none);
// refuses an invoice whose NF-e has left typing (in process, authorised, ...): it can no longer
// change. A rejected NF-e goes back to typing to be written again.
Variant NfeDaNotaAlteravel(db::Connection& conn, const Variant& nota);
// Writes again the NF-e item of one item of the outgoing invoice (source 1 billed
// KAPRO_VEN.ITEM_SAIDA_PRODUTO, 2 typed KAPRO_MAT.ITEM_NOTA_SERVICO), at its number.
void GravaItemNfeNotaSaida(db::Connection& conn, const Variant& nota, const Variant& nfe, int fonte,
                           const Variant& item);
// NF-e item `numero` of NF-e `nfe` written again from `valores`, read in the column order of the
// outgoing items (product to the ST retained; 53 columns), keeping the digits alone of its NCM,
// CFOP and tax situations, as of a typed item.
void TrocaItemNfeDigitado(db::Connection& conn, const Variant& nfe, int numero,
                          std::vector<Variant> valores);

// KAPRO_NFE.PKG_NOTA_FISCAL.GERAR_NFE: an outgoing invoice's NF-e made again (geracao_nfe.cpp).
void RegisterGeracaoNfe(db::Connection& conn);
void RegisterGeracaoItemNfe(db::Connection& conn);

// KAPRO_VEN.PKG_NOTA_SAIDA (billing and its undo, an invoice's titles), the billing-date control,
// the load list's MDF-e and digitable lines, KAPRO.POS and KAPRO.SO_CARACTER (faturamento.cpp).
void RegisterFaturamento(db::Connection& conn);
// PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO, which RegisterFaturamento registers
// (desfazer_faturamento.cpp).
Variant DesfazerFaturamento(db::RoutineCall& call);
// The first title (by invoice, then title) of the invoices `notas` (a parenthesised query of
// SEQUENCIAL_NOTA_SAIDA over the named `params`) that money or the bank already reached, which
// neither an undo nor a cancellation may delete: settled, partly received, registered by an
// instruction sent in a remittance, or holding a bank instruction typed and not yet sent (which
// only a user with the right deletes); `Motivo` says which, after the title's name.
struct TituloMovimentado {
  std::string Nota, Titulo, Motivo;
  bool Baixado = false;
};
std::optional<TituloMovimentado> TituloMovimentadoDasNotas(
    db::Connection& conn, const std::string& notas,
    const std::vector<std::pair<std::string, Variant>>& params);
// KAPRO_VEN.PKG_ROMANEIO (the warehouse return file), PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO,
// PESO_BRUTO_PRODUTO, PKG_FRETE_DESTINO_FAIXA_KM and KAPRO_FIS.PKG_CTE_PEDIDO (romaneio.cpp).
void RegisterRomaneio(db::Connection& conn);
// KAPRO.FORMATA_RG_INSCRICAO and KAPRO_PCP.NUMERO_CONTRATO, which the outgoing-invoice prints
// call (impressao_saida.cpp).
void RegisterImpressaoSaida(db::Connection& conn);
// KAPRO.EXTENSO_ESPANHOL and KAPRO.EXTENSO_INGLES: amounts in words of the paper-form invoices
// (extenso.cpp).
void RegisterExtenso(db::Connection& conn);
// KAPRO_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE: the titles a
// withholding receipt covers (comprovante_retencao_iva.cpp).
void RegisterComprovanteRetencaoIva(db::Connection& conn);

// The sales order's routines (KAPRO_VEN.PKG_PEDIDO, PKG_ITEM_PEDIDO, PKG_TABELA_PRECO;
// KAPRO_FIN.PKG_CLIENTE is RegisterTituloPagar's).
void RegisterPedido(db::Connection& conn);

// KAPRO_VEN.PKG_PEDIDO of the order list: CANCELAR, MOVER_PEDIDO_EMPRESA and the loading
// positions ADIANTA_ORDEM_CARREGAMENTO, RETARDA_ORDEM_CARREGAMENTO, and an order's weight
// KAPRO_VEN.CALCULA_PESO_ITENS_PEDIDO, PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO
// (pedido_lista.cpp).
void RegisterPedidoLista(db::Connection& conn);
// KAPRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO, the stock average weight of the order item form.
void RegisterItemPedido(db::Connection& conn);
// The outgoing invoice's fiscal functions the standalone-invoice prints call
// (KAPRO_VEN.CODIGO_NATUREZA, KAPRO_FIS.BASE_ICMS, ...).
void RegisterNotaSaida(db::Connection& conn);
// KAPRO_NFE: DESCRICAO_SITUACAO, DESCRICAO_FORMA_EMISSAO and the PKG_NOTA_FISCAL procedures of
// the e-document managers (nfe.cpp).
void RegisterNfe(db::Connection& conn);
// KAPRO_FIS.PKG_CTE: a cancelled or denied CT-e and its situation text (cte.cpp).
void RegisterCte(db::Connection& conn);
// The receivable titles of CT-e `id` and their links deleted; a title with an amount received
// or settled refuses (its message ending in `recusa`) before anything changes (cte.cpp).
void ExcluiTitulosCte(db::Connection& conn, const Variant& id, const std::string& recusa);
// KAPRO_FIS.PKG_CTE of trips and freight letters: DESFATURAR_CTE, DESFATURAR_CTE_ROMANEIO and
// GERAR_NOTA_ENTRADA_CARTA_FRETE (cte_frete.cpp).
void RegisterCteFrete(db::Connection& conn);
// KAPRO_FIS.PKG_MDFE: the texts of a manifest's situation, emission form and issuer kind
// (mdfe.cpp).
void RegisterMdfe(db::Connection& conn);
// KAPRO_MAT.COMPOSICAO_VIRTUAL: whether a material's product is made of components, and
// PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL, the stock available for production (material.cpp).
void RegisterMaterial(db::Connection& conn);

// KAPRO_FIN.PKG_TITULO_RECEBER.POSSUI_RETIRADA_BANCO and the credit-bureau boleto item's
// temporary title (PKG_SERASA_PEFIN_ITEM.GERA_BOLETO_PEFIN), the complementary and substitute
// titles (GERA_TITULO_COMPLEMENTAR, EXCLUI_TITULO_COMPLEMENTAR) (boleto_titulo.cpp).
void RegisterBoletoTitulo(db::Connection& conn);
// KAPRO_AGR.PKG_EMISSAO_RECEITUARIO.IMPRIME_RECEITUARIO, the agronomic prescriptions of an
// invoice (receituario.cpp).
void RegisterReceituario(db::Connection& conn);

// The receivable titles of an invoice: one per installment of the payment condition (one at the
// invoice date without installments), each its share of the total rounded to the cent, the
// last taking what rounding left, each linked to the invoice (and its order): of origin "F",
// with the collection species' bank, account, commitment and title species (else `Especie`),
// in the given currency or else the company's.
struct TitulosNota {
  Variant Nota, Empresa, Cliente, Pedido, Condicao, IdEspecie, Representante, Indice;
  std::string Numero, Especie;
  TDateTime Emissao;
  double Total = 0;
};
void GeraParcelasTitulos(db::Connection& conn, const TitulosNota& t);

// Statements over many rows, each a few round trips whatever the rows (faturamento.cpp).
// InsereLinhas runs `insercao` ("INSERT INTO T (A, B) VALUES ") with `linha` ("(:A, :B)") once
// per row, each row's values in the order its parameters first appear. AtualizaLinhas sets the
// `colunas` of the rows of `tabela` by their `chave`, each row its key and then its values.
// NumerosEmOrdem sorts numbers a query drew from a sequence, to give them to rows in order.
void InsereLinhas(db::Connection& conn, const std::string& insercao, const std::string& linha,
                  const std::vector<std::vector<Variant>>& linhas);
void AtualizaLinhas(db::Connection& conn, const std::string& tabela, const std::string& chave,
                    const std::vector<std::string>& colunas,
                    const std::vector<std::vector<Variant>>& linhas);
void NumerosEmOrdem(std::vector<Variant>& numeros);
// "(:N0, :N1, ...)": `quantos` parameters named after `nome`, for an IN list.
std::string ListaParametros(const std::string& nome, size_t quantos);
// The rows of the invoices :N0 ... (`quantos` of them) of the table `itens` joined to the invoice
// table `notas` by the invoice: both by the invoices' list, so that the server reads each table
// by its index (by the join alone it may read every invoice so far).
std::string ItensDasNotas(const std::string& itens, const std::string& notas, size_t quantos);

// Taxes of a billed invoice (faturamento_impostos.cpp). AplicaGrupoIcmsItens gives each item
// the situation, ICMS rate, base reduction and operation of its product's ICMS group for the
// invoice's order category and the region of the customer's state, and the IPI rate of its
// fiscal classification when the product is taxed by IPI and the company pays it;
// DescontosPedidoNota writes the order's promotional (Suframa) and special discounts as the
// invoice's discount rows (on its items' values net of their own rates); DescontoFinanceiroTitulos
// gives each title of the invoice the order's financial discount rate (its DESCONTO_DUPLICATA, a
// percentage, as every reader of the title's DESCONTO takes it) up to its due date;
// TributaNotaSaida shares the invoice's discount rows, freight, insurance and other expenses among
// its items by value and computes every item's ICMS, IPI and ICMS ST on its value less its discount
// plus its freight, insurance and expenses, its PIS and COFINS on its value less its discount, its
// DIFAL, and the invoice's totals: the products before any discount (TOTAL_PRODUTOS), the discount
// as a value (DESCONTO: the items' own rates and the shared rows) and VALOR_TOTAL = products -
// discount + IPI + ST + freight + insurance + expenses (the DIFAL is the issuer's, not the
// customer's). AplicaGrupoIcmsItens also gives each item its CFOP with the first digit of the
// destination (5 in the company's state, 6 in another, 7 abroad) and its PIS/COFINS situation and
// rates from the product's fiscal class, and refuses an item whose group has no row for the
// destination.
// AplicaGrupoIcmsItens reads with the statements waiting on `junto`; DescontosPedidoNotas
// writes from the read LeDescontosPedidoNotas prepares (to run on a Lote).
// An item's values that its taxes take, and its invoice's (the sum of its discount rows, its
// freight, insurance and expenses, its recipient), as TributaNotasSaida reads them or as
// AplicaGrupoIcmsItens wrote them (billing's invoices, read back no more); DescontosPedidoNotas
// adds each invoice's discount rows.
struct ItemTributar {
  Variant Id;
  double Valor = 0, Aliquota = 0, Reducao = 0, AliquotaIpi = 0, Margem = 0, ReducaoSt = 0,
         Interno = 0, AliquotaPis = 0, AliquotaCofins = 0;
  std::string Cst, CstPisCofins, FormaDifal;
  std::string Cfop;  // CODIGO_NATUREZA_OPERACAO; empty: none
  DifalItem Difal;
  // What AplicaGrupoIcmsItens gives the item, in the order of its columns, written with the
  // item's taxes in one statement.
  std::vector<Variant> Grupo;
};
struct NotaTributar {
  Variant Chave;
  std::vector<ItemTributar> Itens;
  std::vector<double> Valores;
  double Desconto = 0, Frete = 0, Seguro = 0, Despesas = 0;
  ContextoDifal Consumidor;
};
std::vector<NotaTributar> AplicaGrupoIcmsItens(db::Connection& conn,
                                               const std::vector<Variant>& notas, db::Lote& junto);
std::unique_ptr<db::Statement> LeDescontosPedidoNotas(db::Connection& conn,
                                                      const std::vector<Variant>& notas);
void DescontosPedidoNotas(db::Connection& conn, db::Statement& lidos,
                          std::vector<NotaTributar>& tributar);
void DescontoFinanceiroTitulos(db::Connection& conn, const Variant& nota, double financeiro);
void TributaNotasSaida(db::Connection& conn, const std::vector<Variant>& notas);
// The same from the items' values given (`lidas`, of invoices among `notas`); `novas`: invoices
// just written, without tax lines to replace.
void TributaNotasSaida(db::Connection& conn, const std::vector<Variant>& notas,
                       std::vector<NotaTributar>& lidas, bool novas);
// The generated tax lines (ORIGEM 'A') of an outgoing invoice written again from its items in
// the table `itens`: for each tax, one line per CFOP and rate with the sums of the base and
// value expressions, taxed (1) when it carries tax, else exempt (2); a tax of a fixed treatment
// (5 for the ICMS by substitution) only where it carries tax. Typed lines stay (nota_avulsa.cpp).
struct ImpostoItens {
  int Tipo;  // CODIGO_TIPO_IMPOSTO: 1 ICMS, 2 IPI, 3 PIS, 4 COFINS
  const char *Aliquota, *Base, *Valor;
  int Tributacao = 0;  // CODIGO_TIPO_TRIBUTACAO when fixed; 0 by the tax carried
};
void GeraTributacaoSaida(db::Connection& conn, const Variant& nota, const std::string& itens,
                         std::span<const ImpostoItens> impostos);
// The load list's MDF-e that billing made, after an undo: still unsent, it carries only the
// invoices left (documents and totals), and goes with its typed rows when none is left; a
// manifest already sent refuses the undo (mdfe_romaneio.cpp).
void DesfazMdfeRomaneio(db::Connection& conn, const Variant& romaneio);

// The one counter of outgoing invoice numbers (numeracao_nota.cpp): a row of
// KAPRO_MAT.NUMERACAO_NFE per company, number type ("NS" NF-e, "NSP" rural-producer NF-e, "NFS"
// NFS-e) and series, whatever the species. ProximoNumeroNota advances it in the caller's
// transaction (a rollback gives the number back; two desks queue on the row); a missing row starts
// past every number the company's series carries on its invoices and NF-e. DevolveNumerosNota steps
// it back over the numbers of undone invoices at its top. KAPRO_MAT.GERAR_NUMERO_NFE draws from it.
struct SerieNota {
  Variant Empresa;
  std::string Tipo, Serie, Especie;
};
// The series and species of the sales parameters where none is given (SERIE_NFSE and
// ESPECIE_NFSE for "NFS"; series "1" and species "NFe" when they have none); a missing NFS-e
// series is refused.
SerieNota SerieDaNota(db::Connection& conn, const Variant& empresa, const std::string& tipo,
                      const std::string& serie = {}, const std::string& especie = {});
// The same from the parameters' series and species the caller read (empty where they have none).
SerieNota SerieDosParametros(const Variant& empresa, const std::string& tipo,
                             const std::string& serie, const std::string& especie);
long long ProximoNumeroNota(db::Connection& conn, const SerieNota& serie);
// The first of `quantos` numbers in a row, drawn at once; the statements waiting on `junto` go
// with the read-back.
long long ProximosNumerosNota(db::Connection& conn, const SerieNota& serie, long long quantos,
                              db::Lote* junto = nullptr);
// The number the next draw would give, drawing none (KAPRO_MAT.PROXIMO_NUMERO_NFE).
long long NumeroNotaSugerido(db::Connection& conn, const SerieNota& serie);
void DevolveNumerosNota(db::Connection& conn, const SerieNota& serie,
                        const std::vector<long long>& numeros);
void RegisterNumeracaoNota(db::Connection& conn);

// The standalone invoice's routines: PKG_NOTA_SAIDA's validation,
// cancellation and paper check, PKG_ITEM_NOTA_SERVICO.RATEIO_VALOR_FRETE, the invoice's tax
// lines, the write-off of a cancelled invoice's titles, the item's IPI-in-ICMS-base rule and
// KAPRO_VEN.PKG_PRODUTO_ORIGEM_COMBUSTIVEL.PRODUTO_TRIBUTACAO_MONOFASICA (nota_avulsa.cpp).
void RegisterNotaAvulsa(db::Connection& conn);

// KAPRO_VEN.PKG_DEVOLUCAO_PEDIDO of the goods-return wizard: INCLUI_DEVOLUCAO, ATUALIZA_PEDIDO
// and EXCLUI_DEVOLUCAO (devolucao_pedido.cpp).
void RegisterDevolucaoPedido(db::Connection& conn);

// KAPRO_VEN.PKG_SUPPLIER_PAY: the outside credit financing's calls for an invoice
// (supplier_pay.h).
void RegisterSupplierPay(db::Connection& conn);

// The text a user sees for a database message: the text of the first application error
// ("ORA-20001: text" lines), without the error stack lines that follow it; other messages
// unchanged.
// A broken unique key of the system's (db::UniqueKeyMessage) is its text (TextoChaveUnica).
std::string MensagemErro(const std::string& message);
// The system's text of a unique key that keeps a number or a document from being stored twice,
// empty for another key.
std::string TextoChaveUnica(const std::string& chave);

}  // namespace kapro::database::routines
