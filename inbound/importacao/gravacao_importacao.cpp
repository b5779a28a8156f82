/*
 * Writes an imported NF-e or CT-e as an entry invoice, with its items, cost rows, purchase order
 * links, payable titles and referenced documents. Grava drives it: checks and user questions come
 * first, then one transaction covers the mapping check, the cost distribution, the header and
 * everything that hangs on the header's id. Each step reads or adjusts the shared TImportacao, so
 * the order matters: the party is resolved before the header, and lines are sorted and grouped
 * before the items. An error inside the transaction undoes the database work and restores the cost
 * rows. GeracaoAnterior switches many steps to the rules and messages of the previous generation.
 */
#include "core/kapro_util.h"
#include "inbound/importacao/importacao_xml.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "core/Rotinas.h"
#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/db/helpers.h"
#include "inbound/fechamento_nota_entrada.h"
#include "inbound/importacao/comum_importacao.h"
#include "inbound/importacao/distribuicao_custo.h"
#include "inbound/importacao/nota_semelhante.h"
#include "inbound/importacao/pesquisas_importacao.h"
#include "inbound/importacao/primeira_geracao.h"
#include "inbound/importacao/sql_importacao.h"
#include "inbound/item_entrada.h"
#include "inbound/regra_imposto_entrada.h"
#include "inbound/titulos_nota_entrada.h"
#include "platform/ui/dialogs.h"

namespace kapro::entrada::importacao {

using namespace sql;

namespace {

// The checks made before anything is written.
void ChecaAntes(db::Connection& conn, const TImportacao& imp, const Linha& cat, TDateTime hoje) {
  // The previous generation's texts begin with " - ".
  const std::string prefixo = imp.GeracaoAnterior ? " - " : "";
  // Grava calls this before it opens a transaction of its own, so a refusal here has nothing to
  // undo and the question about the titles' supplier does not keep such a transaction waiting.
  ChecaDatas(imp.DataEntrada, imp.DataEmissao, hoje, prefixo);
  // Both tests are needed: no category chosen, or a chosen one whose row was not found. The column
  // reads that follow rely on cat having a row.
  if (imp.Categoria == 0 || cat.empty())
    Recusa(prefixo + "Operação não realizada! Categoria de Entrada deve ser informada.");
  if (Num(imp.Documento.ValorTotal) < 0)
    Recusa("Operação não realizada! O Valor Total do documento não pode ser negativo.");
  ChecaItensDoDocumento(imp.Documento, imp.Itens);
  // The requirements set by the category, and the question about the titles' supplier, apply to
  // the current generation alone.
  if (!imp.GeracaoAnterior) {
    if (imp.gbOrdemCompra && F(cat, "OBRIGATORIO_ORDEM_COMPRA") == 1 && imp.OrdensCompra.empty())
      Recusa(
          "Operação não realizada! Ordem de Compra deve ser preenchida, pois na Categoria "
          "Informada é Obrigatório.");
    if (imp.contrato_despesa == 1) {
      // The end pointer makes the whole text count: "12" passes, while "12a", "0" and an empty
      // text are refused.
      char* fim = nullptr;
      const long contrato = std::strtol(imp.Contrato.c_str(), &fim, 10);
      if (imp.Contrato.empty() || *fim != '\0' || contrato == 0)
        Recusa(
            "Operação não realizada! Contrato de Despesa deve ser preenchido, pois na Categoria "
            "Informada é Obrigatório.");
      // Both sides are cut to the day, so an entry on the due date itself is accepted at whatever
      // hour.
      if (DateOf(imp.DataVencimentoContrato) < DateOf(imp.DataEntrada))
        Recusa(
            "Operação não realizada! A data de entrada da nota não pode ser maior que a data de "
            "vencimento da parcela do título do contrato");
    }
    if (imp.ordem_compra_animais == 1 && imp.OrdensCompraAnimais.empty())
      Recusa(
          "Operação não realizada! Uma Ordem de Compra de Animais deve ser informada, pois na "
          "Categoria Informada é Obrigatório.");
    if (imp.solicita_boletim_ocorrencia == 1 && imp.BoletinsOcorrencia.empty())
      Recusa(
          "Operação não realizada! Um Boletim de Ocorrência deve ser informado, pois na "
          "Categoria Informada é Obrigatório.");
    // A title of another supplier than the invoice's goes on only when the user says so.
    const bool outroFornecedor =
        std::any_of(imp.Titulos.begin(), imp.Titulos.end(),
                    [&](const TTituloImportacao& t) { return t.Fornecedor != imp.codFornec; });
    // The question appears only when some title differs, since the left side is evaluated first.
    // An answer other than Yes stops the import. The supplier compared here is the one set before
    // Parte resolves it again.
    if (outroFornecedor &&
        ui::MessageDlg("O Fornecedor informado no Título a Pagar é diferente do Fornecedor da "
                       "Nota de Entrada.\nDeseja realmente importar a nota, sendo o fornecedor "
                       "do título diferente do fornecedor da nota?",
                       ui::MsgDlgType::Confirmation,
                       {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
      Recusa("Operação não realizada!");
  }
  ChecaChaveNaoImportada(conn, imp.CodigoEmpresa, imp.Documento.ChaveAcessoNFe);
  // The previous generation does not check the CT-e's referenced invoices.
  if (!imp.Documento.CTe || imp.GeracaoAnterior) return;
  // Each referenced key is looked up first among the company's entry invoices and then among its
  // issued ones. One that is in neither refuses the import.
  for (const std::string& ref : imp.Documento.ChavesReferenciadas) {
    const Linha e = Primeira(conn,
                             "SELECT SITUACAO FROM KAPRO_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = "
                             ":E AND CHAVE_ACESSO_NFE = :K",
                             {Variant(imp.CodigoEmpresa), Variant(ref)});
    if (!e.empty()) {
      // An entry invoice must be closed ("F") to be referenced. When one is found, closed, the
      // issued invoices are not searched for that key.
      if (S(e, "SITUACAO") != "F")
        Recusa(
            "Atenção! A Nota de Entrada correspondente a Nota informada em \"Documentos "
            "Referenciados\" não está \"FECHADA\"!\nChave de acesso: " +
            ref + "\nÉ necessário fechar essa nota primeiro.");
      continue;
    }
    const Linha s = Primeira(conn,
                             "SELECT SITUACAO FROM KAPRO_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = :E "
                             "AND CHAVE_ACESSO = :K AND TIPO_DOCUMENTO = 1",
                             {Variant(imp.CodigoEmpresa), Variant(ref)});
    if (s.empty())
      Recusa(
          "Atenção! Não foi encontrada a Nota de Entrada ou Saída correspondente a Nota "
          "informada em \"Documentos Referenciados\"!\nChave de acesso: " +
          ref + "\nÉ necessário lança-la primeiro.");
    // An issued invoice must be authorised ("A"); another state refuses the import with the key in
    // the message.
    if (S(s, "SITUACAO") != "A")
      Recusa(
          "Atenção! A Nota de Saida correspondente a Nota informada em \"Documentos "
          "Referenciados\" não está \"AUTORIZADA\"!\nChave de acesso: " +
          ref + "\nÉ necessário verificar a situação da nota primeiro.");
  }
}

// Mapping completeness.
void ChecaMapeamento(const TImportacao& imp) {
  for (const TItemImportacao& it : imp.Itens) {
    // Lines marked for grouping may be left unmapped: Agrupa adds them to their material's item,
    // and when an unmarked line came before, that line's CFOP and tax codes stand.
    if (it.AgruparMaterial) continue;
    if (it.ProdutoPara == 0) Recusa(ProdutoSemPara(it));
    if (it.CfopPara.empty()) Recusa("Existe campo Para do CFOP que deve ser informado.");
    if (it.IcmsPara.empty()) Recusa("Existe campo Para do ICMS que deve ser informado.");
    if (it.IpiPara.empty()) Recusa(IpiSemPara(it));
    if (it.CofinsPara.empty()) Recusa("Existe campo Para do Pis/Cofins que deve ser informado.");
    ValidaCfopOperacao(imp, it);
    if (imp.GeracaoAnterior && it.CfopPara.size() < 4)
      Recusa(" - O Campo CFOP Para " + it.CfopPara + " não pode ser menor que 4 dígitos.");
  }
  // This pass does not skip the marked lines: with remittance return active, each line needs its
  // outgoing invoice.
  if (imp.vRealizaApontamentoRetornoNotaRemessa == 1)
    for (const TItemImportacao& it : imp.Itens)
      if (it.SequencialNotaSaida == 0) Recusa("Existe campo Nota Remessa que deve ser informado.");
}

// The cost rows, the distribution of direct-application materials and the titles' total. The
// previous generation compares whole numbers and leaves the items' ST out.
void ChecaTotais(const TImportacao& imp) {
  // Runs after DistribuiCustos in Grava, so the rows added automatically are checked together with
  // the typed ones.
  for (const TCustoImportacao& c : imp.Custos) ChecaLinhaCusto(c);
  const bool anterior = imp.GeracaoAnterior;
  // One rounding rule serves all comparisons below. Sums of 100.40 and 100.20 agree in the
  // previous generation, where both become 100, and differ in the current one.
  auto arredonda = [anterior](double v) { return anterior ? Arredonda(0, v) : R2(v); };
  // A set, so a material on several direct-application lines is compared once, by its total.
  std::set<double> diretos;
  for (const TItemImportacao& it : imp.Itens)
    if (it.AplicacaoDireta == 1) diretos.insert(it.ProdutoPara);
  for (double m : diretos) {
    double itens = 0, custos = 0;
    // The sum takes all lines of the material, also those not marked as direct application,
    // because the cost rows are matched by material and not by line.
    for (const TItemImportacao& it : imp.Itens)
      if (it.ProdutoPara == m) itens += it.ProdutoValorLiquido + (anterior ? 0 : it.ValorIcmsST);
    for (const TCustoImportacao& c : imp.Custos)
      if (c.ProdutoPara == m) custos += c.Valor;
    if (arredonda(itens) == arredonda(custos)) continue;
    if (anterior)
      Recusa("Valor da Distribuição Financeira não confere com os itens da nota. Item:" +
             FormatFloat("0", m));
    Recusa(" - Valor da Distribuição Financeira " + FormatFloat("0.##", custos) +
           " não confere com os itens da nota. Item:" + FormatFloat("0", m) + " = " +
           FormatFloat("0.##", itens));
  }
  // An import without titles skips this check; when there are titles they must add up to the whole
  // document value, advances included.
  if (!imp.Titulos.empty()) {
    double soma = 0;
    for (const TTituloImportacao& t : imp.Titulos) soma += t.Valor;
    if (arredonda(soma) != arredonda(Num(imp.Documento.ValorTotal)))
      Recusa(anterior ? " - Valor dos Títulos não confere com os itens da nota."
                      : "Valor dos Títulos não confere com os itens da nota.");
  }
}

// The supplier (or for a return the client) of the emitter's entity.
void Parte(db::Connection& conn, TImportacao& imp, bool devolucao, double& cliente) {
  // For a return the supplier in imp is left as it was and just the client is handed back.
  // Cabecalho then stores one of the two and a null for the other.
  const TParte parte = ParteDaEntidade(conn, imp.IdEntidade, devolucao, " - ", "");
  if (!devolucao) imp.codFornec = parte.Fornecedor;
  cliente = parte.Cliente;
}

double Cabecalho(db::Connection& conn, const TImportacao& imp, const Linha& cat, bool devolucao,
                 double cliente) {
  const TDocumentoXml& d = imp.Documento;
  // The id is drawn before the insert and returned, since every later step ties its rows to it.
  const double id = ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA");
  const std::string esp = EspecieNota(d.Especie);
  const TModeloImportado modelo = ModeloImportado(conn, d.Especie, imp.Categoria);
  // The category decides where the amount goes. A service category stores zero products and puts
  // the value in VALOR_SERVICO, from valorServico for a CT-e and from the products total for an
  // NF-e; other categories store the products total and zero service.
  const bool servico = F(cat, "SERVICOS") == 1, contrato = imp.contrato_despesa == 1;
  const TLigacao ligacao = LigacaoDoModelo(conn, d.Especie, imp.CodigoEmpresa);
  // An empty code skips the query, and a code with no city gives null as well, so an unknown
  // municipality does not stop the import.
  auto cidade = [&](const std::string& ibge) -> Variant {
    if (ibge.empty()) return Variant::Null();
    const Variant c = conn.SelectValue(
        "SELECT ID_CIDADE FROM KAPRO_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :C", {Variant(ibge)});
    return c.IsNullOrEmpty() ? Variant::Null() : c;
  };
  // The values follow the order of the placeholders, so a new column needs its place in all three
  // lists. Freight type is "C" for a CT-e or a modFrete of "0" and "F" otherwise, and the key is
  // stored without its "NFe" prefix.
  Exec(conn,
       "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, "
       "CODIGO_CLIENTE, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, ESPECIE, DATA_EMISSAO, "
       "DATA_ENTRADA, DESPESAS_ACESSORIAS, VALOR_TOTAL, DESCONTOS, TOTAL_PRODUTOS, VALOR_SERVICO, "
       "SENHA, CONFERIDA, VALOR_IPI, FRETE, SITUACAO, SEQUENCIAL_CATEGORIA_ENTRADA, USUARIO, "
       "TIPO_FRETE, PESO_BRUTO, PESO_LIQUIDO, ESPECIE_VOLUMES, DATA_LIVRO, SUBSTITUICAO_ICMS, "
       "ORIGEM, UF, PLACA_VEICULO, CODIGO_INDICE, CHAVE_ACESSO_NFE, UF_PLACA, "
       "VALOR_IMPOSTO_IMPORTACAO, ID_MODELO_DOCUMENTO_EFD, IMPORTADA, ORIGEM_FRETE, "
       "DESTINO_FRETE, CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO, ID_MODALIDADE_TRANSPORTE, "
       "ID_CONTRATO, VENCIMENTO_PARCELA, CODIGO_MODELO_DOCUMENTO, DATA_CRIACAO) VALUES (:ID, "
       ":FORN, :CLI, :EMP, :NUM, "
       ":SERIE, :ESP, :EMI, :ENT, :DESP, :TOTAL, :DESC, :PROD, :SERV, :SENHA, 'N', :IPI, :FRETE, "
       "'A', :CAT, :USU, :TFRETE, :PB, :PL, :ESPVOL, :LIVRO, :ST, 'M', :UF, :PLACA, 1, :CHAVE, "
       ":UFPLACA, 0, :MODELO, 1, :ORIG, :DEST, :LIG, :TENSAO, :MODAL, :CONTRATO, :VENC, "
       ":CODMOD, SYSDATE)",
       {Variant(id),
        devolucao ? Variant::Null() : Variant(imp.codFornec),
        devolucao ? Variant(cliente) : Variant::Null(),
        Variant(imp.CodigoEmpresa),
        Variant(d.NumeroNota),
        Texto(d.Serie),
        Variant(esp),
        Variant(DateOf(imp.DataEmissao)),
        Variant(DateOf(imp.DataEntrada)),
        Variant(Num(d.DespesasAcessorias)),
        Variant(Num(d.ValorTotal)),
        Variant(Num(d.Descontos)),
        Variant(servico ? 0.0 : Num(d.TotalProdutos)),
        Variant(!servico ? 0.0 : Num(d.CTe ? d.valorServico : d.TotalProdutos)),
        Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_SENHA_NOTA")),
        Variant(Num(d.ValorIPINota)),
        Variant(Num(d.ValorFrete)),
        Variant(imp.Categoria),
        Variant(UsuarioBanco(conn)),
        Variant(std::string(d.CTe || d.ModFrete == "0" ? "C" : "F")),
        Variant(Num(d.PesoBruto)),
        Variant(Num(d.PesoLiquido)),
        Texto(d.EspVol),
        Variant(DateOf(imp.DataEntrada)),
        Variant(Num(d.SubstituicaoICMS)),
        Texto(imp.UF),
        Texto(d.PlacaTransporte),
        Variant(Sem(d.ChaveAcessoNFe, "NFe")),
        Texto(d.UFTransportadora),
        modelo.Id.IsNullOrEmpty() ? Variant(0) : modelo.Id,
        cidade(d.cMunicipioOrigem),
        cidade(d.cMunicipioDestino),
        ligacao.Tipo,
        ligacao.Grupo,
        F(cat, "ID_MODALIDADE_TRANSPORTE") < 1 ? Variant::Null()
                                               : Variant(F(cat, "ID_MODALIDADE_TRANSPORTE")),
        contrato ? Variant(std::strtod(imp.Contrato.c_str(), nullptr)) : Variant::Null(),
        contrato ? Variant(DateOf(imp.DataVencimentoContrato)) : Variant::Null(),
        Texto(modelo.Codigo)});
  return id;
}

// The category's sections tied to the new invoice: its animal purchase orders, and the chosen
// occurrence reports (marked as invoiced unless the category prints its own return invoice);
// with the financial rule shown, a report of an order paid by card makes the invoice's rule
// 'R'. Each failure raises with its section's message.
void VinculaSecoes(db::Connection& conn, const TImportacao& imp, const Linha& cat, double nota) {
  // The two sections are independent. Errors are wrapped so that the user sees which section
  // failed, and the exception still makes Grava roll back.
  if (imp.ordem_compra_animais == 1) {
    try {
      for (const std::string& ordem : imp.OrdensCompraAnimais)
        Exec(conn,
             "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO (ID_NOTA_ENTRADA_ORD_COMP_GADO, "
             "SEQUENCIAL_NOTA_ENTRADA, ID_ORDEM_COMPRA_GADO) VALUES (:I, :N, :O)",
             {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO")),
              Variant(nota), Variant(Num(ordem))});
    } catch (const std::exception& e) {
      Recusa(std::string(" - Operação não realizada! Problemas ao adicionar o Ordem de Compra de "
                         "Animais!") +
             e.what());
    }
  }
  if (imp.solicita_boletim_ocorrencia != 1) return;
  // When the category prints its own return invoice, the reports are linked to this invoice but
  // their NOTA_ENTRADA mark is left unchanged.
  const bool marca = F(cat, "IMPRIME_NOTA_DEVOLUCAO") == 0;
  try {
    // NVL is needed because a null OPERACAO compared with 'R' is not true in SQL, and such reports
    // would be left unlinked.
    for (const std::string& boletim : imp.BoletinsOcorrencia)
      Exec(conn,
           std::string("UPDATE KAPRO_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = :N") +
               (marca ? ", NOTA_ENTRADA = 1" : "") +
               " WHERE ID_BOLETIM_OCORRENCIA_DEV = :B AND NVL(OPERACAO, ' ') <> 'R'",
           {Variant(nota), Variant(Num(boletim))});
    // Must follow the updates above: the count finds the reports through the invoice id they have
    // just been given.
    if (imp.GRB_RegraFinanceira &&
        conn.SelectValue(
                "SELECT COUNT(*) FROM KAPRO_VEN.BOLETIM_OCORRENCIA_DEV B JOIN KAPRO_VEN.PEDIDO P "
                "ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO JOIN KAPRO_FIN.ESPECIE_COBRANCA EC "
                "ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA WHERE "
                "B.SEQUENCIAL_NOTA_ENTRADA = :N AND EC.TIPO = 'CT'",
                {Variant(nota)})
                .AsInteger() > 0)
      Exec(conn,
           "UPDATE KAPRO_MAT.NOTA_ENTRADA SET REGRA_FINANCEIRA_DEVOLUCAO = 'R' WHERE "
           "SEQUENCIAL_NOTA_ENTRADA = :N",
           {Variant(nota)});
  } catch (const std::exception& e) {
    Recusa(std::string(" - Operação não realizada! Problemas ao adicionar o B.O.!") + e.what());
  }
}

// What the mapping taught: the supplier's code of each material, for a code with a digit.
void VinculaMaterialFornecedor(db::Connection& conn, const TImportacao& imp) {
  // Works on the ungrouped lines, so each supplier code of a material is learned even when its
  // lines later merge into one item.
  for (const TItemImportacao& it : imp.Itens)
    if (!Digitos(it.ProdutoDe).empty() && it.ProdutoPara != 0)
      AprendeCodigoFornecedor(conn, imp.codFornec, it.ProdutoPara, it.DescricaoProdutoPara,
                              it.ProdutoDe);
}

// Consecutive lines of one material (and remittance) become one item; a marked line's
// quantity replaces the item's instead of adding to it.
std::vector<TItemImportacao> Agrupa(std::vector<TItemImportacao> linhas, bool cte,
                                    double& ultimoAlmoxarifado) {
  // Within a material the unmarked lines come first and the marked ones after, so a marked line
  // finds the item it adjusts. The sort is stable, which keeps the order Grava gave to lines that
  // tie.
  std::stable_sort(
      linhas.begin(), linhas.end(), [](const TItemImportacao& a, const TItemImportacao& b) {
        return a.ProdutoPara != b.ProdutoPara ? a.ProdutoPara < b.ProdutoPara
                                              : !a.AgruparMaterial && b.AgruparMaterial;
      });
  std::vector<TItemImportacao> itens;
  for (const TItemImportacao& l : linhas) {
    // Only the last item is compared, and the remittance is not part of the sort. Lines of one
    // material with remittances 7, 8, 7 therefore give three items.
    const bool novo = itens.empty() || itens.back().ProdutoPara != l.ProdutoPara ||
                      itens.back().SequencialNotaSaida != l.SequencialNotaSaida;
    if (novo) {
      // The line is copied for its codes and descriptions, and its amounts are then zeroed because
      // the same line is added just below. Without the reset the first line of each item would
      // count twice.
      TItemImportacao it = l;
      it.ProdutoValor = it.ProdutoQtde = it.QuantidadeConvertida = 0;
      it.BaseCalculoIcms = it.ValorIcms = it.BaseCalculoIcmsST = it.ValorIcmsST = 0;
      it.BaseCalculoIPI = it.ValorIPI = it.BaseCalculoPIS = it.BaseCalculoCofins = 0;
      it.ValorPIS = it.ValorCofins = it.DescontoItem = it.DespesasAcessorias = 0;
      it.BaseCalculoIcmsStRetido = it.ValorIcmsStRetido = it.ValorFrete = 0;
      itens.push_back(it);
    }
    // Taken after the push_back above, which may move the vector's elements and invalidate an
    // earlier reference.
    TItemImportacao& it = itens.back();
    SomaValores(it, l);
    it.BaseCalculoIcmsStRetido += l.BaseCalculoIcmsStRetido;
    it.ValorIcmsStRetido += l.ValorIcmsStRetido;
    // Rates are replaced and not added, so the last line of the group decides them.
    it.ReducaoIcms = l.ReducaoIcms;
    it.AliquotaIcmsStRetido = l.AliquotaIcmsStRetido;
    it.AliquotaRedIcmsStRetido = l.AliquotaRedIcmsStRetido;
    TomaAliquotas(it, l, cte);
    // Quantities of unmarked lines add up, and the last of them gives the warehouse, units and tax
    // codes.
    if (!l.AgruparMaterial) {
      it.ProdutoQtde += l.ProdutoQtde;
      it.QuantidadeConvertida += l.QuantidadeConvertida;
      it.CodigoAlmoxarifado = l.CodigoAlmoxarifado;
      it.UnidadeMedida = l.UnidadeMedida;
      it.UnidadeMaterial = l.UnidadeMaterial;
      it.UnidadeEstoque = l.UnidadeEstoque;
      it.CfopPara = l.CfopPara;
      it.IcmsPara = l.IcmsPara;
      it.CofinsPara = l.CofinsPara;
      it.IpiPara = l.IpiPara;
    } else {
      // With unmarked lines of 10 and 5 the item stands at 15; a marked line of 12 then makes it
      // 12, not 27. The line's amounts have been added above all the same.
      it.ProdutoQtde = l.ProdutoQtde;
      it.QuantidadeConvertida = l.QuantidadeConvertida;
      // A marked line may leave the warehouse and units blank, so blanks do not erase what an
      // earlier line gave.
      if (l.CodigoAlmoxarifado > 0) it.CodigoAlmoxarifado = l.CodigoAlmoxarifado;
      if (!l.UnidadeMedida.empty()) it.UnidadeMedida = l.UnidadeMedida;
      if (!l.UnidadeMaterial.empty()) it.UnidadeMaterial = l.UnidadeMaterial;
      if (!l.UnidadeEstoque.empty()) it.UnidadeEstoque = l.UnidadeEstoque;
    }
    it.FormatoIcmsStRetido = l.FormatoIcmsStRetido;
    // Ends as the warehouse of the last item, which GravaCustosOrdensTitulos uses for cost rows
    // that have none.
    ultimoAlmoxarifado = it.CodigoAlmoxarifado;
  }
  for (TItemImportacao& it : itens) {
    // Computed once the whole group is summed, so it is an average over the lines. A quantity of
    // zero gives a unit value of 0 instead of a division by zero.
    it.ProdutoUnitario = it.ProdutoQtde > 0 ? it.ProdutoValor / it.ProdutoQtde : 0;
    // Fills in a contribution that came without a value: a rate of 2 on a base of 500 gives 10. A
    // value already present is kept here.
    if (it.ValorPIS == 0 && it.AliquotaPis > 0)
      it.ValorPIS = it.AliquotaPis * it.BaseCalculoPIS / 100;
    if (it.ValorCofins == 0 && it.AliquotaCofins > 0)
      it.ValorCofins = it.AliquotaCofins * it.BaseCalculoCofins / 100;
  }
  return itens;
}

void GravaItens(db::Connection& conn, const TImportacao& imp, std::vector<TItemImportacao>& itens,
                double nota) {
  const bool cte = imp.Documento.CTe;
  // The ICMS base of a CT-e, and its IPI base when taxed, is the document total and not the item's
  // own base.
  const double total = Num(imp.Documento.ValorTotal);
  const bool automatico = imp.ImpostoEntradaAutomatico;
  // One freight mapping learned per import.
  bool parametroGravado = false;
  // The header's shares are held by position, one entry per item, so itens must not be reordered
  // or resized between this call and the loop.
  const PartesCabecalho cabecalho = PartesDoCabecalho(imp.Documento, itens);
  for (size_t linha = 0; linha < itens.size(); ++linha) {
    // A reference on purpose: the bases and tax values worked out below are written back to the
    // caller's item before the insert reads them.
    TItemImportacao& it = itens[linha];
    // The previous generation looks the unit up as it is written.
    ChecaAlmoxarifadoEUnidade(
        conn, it.ProdutoPara, it.CodigoAlmoxarifado,
        imp.GeracaoAnterior ? it.UnidadeMaterial : MaiusculasAscii(it.UnidadeMaterial));
    // Stands in for a base the document left at zero. Goods of 100 with a discount of 10, expenses
    // of 5 and freight of 3 give 98.
    const double fallback =
        R2(it.ProdutoValor) - R2(it.DescontoItem) + R2(it.DespesasAcessorias) + R2(it.ValorFrete);
    // Changes the field it receives as well as returning it, so the call also fills the item's
    // base.
    auto base = [&](double& campo) {
      if (campo == 0) campo = fallback;
      return campo;
    };
    // IPI
    it.IpiPara = SituacaoIpi(conn, it.IpiPara);
    // Both stay at zero when the IPI situation is not a taxed one, and the insert stores them like
    // that.
    double baseIpi = 0, aliqIpi = 0;
    const bool ipiTributado = Tributado(conn, kSqlTipoSituacaoIpi, it.IpiPara);
    if (ipiTributado) {
      aliqIpi = it.AliquotaIPI;
      baseIpi = cte ? total : base(it.BaseCalculoIPI);
    }
    // A positive rate replaces the document's value: 5 percent of 98 gives 4.90. With a rate of
    // zero ValorIPI keeps what the mapping gave it.
    if (aliqIpi > 0) it.ValorIPI = R2(baseIpi * aliqIpi / 100);
    // ICMS
    const Linha st = Primeira(conn,
                              "SELECT CODIGO_TIPO_TRIBUTACAO, NVL(SUBSTITUICAO_TRIBUTARIA, 0) "
                              "SUBSTITUICAO_TRIBUTARIA FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
                              "CODIGO_SITUACAO_TRIBUTARIA = :C",
                              {Variant(Tres(it.IcmsPara))});
    // A situation code that is not in the table counts as taxed.
    const bool icmsTributado = st.empty() || F(st, "CODIGO_TIPO_TRIBUTACAO") == 1;
    const double aliqIcms = icmsTributado ? it.AliquotaIcms : 0;
    // The base is kept for untaxed items too; just rate and value become zero. Under automatic
    // taxes, a base of 1000 with a reduction of 20 and a rate of 18 gives 1000 * 0.8 * 0.18 =
    // 144.00.
    const double baseIcms = cte ? total : base(it.BaseCalculoIcms);
    // With automatic entry taxes the document's ICMS value is not taken: the rule's rate and
    // reduction give it.
    if (automatico && icmsTributado)
      it.ValorIcms = R2(baseIcms * (1 - it.ReducaoIcms / 100) * aliqIcms / 100);
    const double valorIcms = icmsTributado ? it.ValorIcms : 0;
    // PIS/COFINS
    const Linha pc = Primeira(conn,
                              "SELECT CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) "
                              "TRIBUTADO_ALIQUOTA_ZERO, NVL(INCIDE_CUSTO_MEDIO, 0) "
                              "INCIDE_CUSTO_MEDIO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS "
                              "WHERE CODIGO_SITUACAO_PIS_COFINS = :C",
                              {Variant(it.CofinsPara)});
    // Zeroes PIS and COFINS for a known code that is untaxed or taxed at zero. An unknown code is
    // not zeroed, but it earns no credit below.
    const bool zerado = !pc.empty() && (F(pc, "CODIGO_TIPO_TRIBUTACAO") != 1 ||
                                        F(pc, "TRIBUTADO_ALIQUOTA_ZERO") == 1);
    const double aliqPis = zerado ? 0 : it.AliquotaPis, aliqCofins = zerado ? 0 : it.AliquotaCofins;
    // The credit needs three things together: a known code, taxation type 1 without the zero rate,
    // and INCIDE_CUSTO_MEDIO set. One flag serves both PIS and COFINS.
    const int credPis = !zerado && !pc.empty() && F(pc, "CODIGO_TIPO_TRIBUTACAO") == 1 &&
                                F(pc, "INCIDE_CUSTO_MEDIO") == 1
                            ? 1
                            : 0;
    // A CT-e keeps its own contribution bases, even at zero, unlike its ICMS base, which is the
    // document total.
    const double basePis = cte ? it.BaseCalculoPIS : base(it.BaseCalculoPIS);
    const double baseCofins = cte ? it.BaseCalculoCofins : base(it.BaseCalculoCofins);
    double valorPis = zerado ? 0 : it.ValorPIS, valorCofins = zerado ? 0 : it.ValorCofins;
    // A positive rate recalculates the value and overrides the document's. With a rate of zero the
    // document's value stays, unless the situation zeroed it.
    if (aliqPis > 0) valorPis = it.ValorPIS = R2(basePis * aliqPis / 100);
    if (aliqCofins > 0) valorCofins = it.ValorCofins = R2(baseCofins * aliqCofins / 100);
    // Zero is possible here because Grava lets returns and complementary invoices through without
    // a quantity. The insert then uses the whole product value as the unit value instead of
    // dividing by q.
    const double q = it.QuantidadeConvertida > 0 ? it.QuantidadeConvertida : 0;
    // Goods net of the item's own discount; the share of the header's discount goes to a column of
    // its own, DESCONTO_NOTA.
    const double mercadoria = it.ProdutoValor - it.DescontoItem;
    const double item = ProximoSequencial(conn, "KAPRO_MAT.SQ_ITEM_ENTRADA");
    const CreditoCfop credito = CreditoPisCofinsCfop(conn, it.CfopPara);
    // The material's "IPI in the ICMS base" (the previous generation stores none).
    const double destacaIpi =
        imp.GeracaoAnterior ? 0
                            : conn.SelectValue(
                                      "SELECT NVL(MAX(DESTACA_IPI_BASE_CALCULO_ICMS), 0) FROM "
                                      "KAPRO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M",
                                      {Variant(it.ProdutoPara)})
                                  .AsFloat();
    // Several placeholders repeat, such as :AICMS for three columns, and the list has one value
    // for each distinct name, in the order of first appearance. A new column that reuses a name
    // adds no value; one with a new name must have its value at the matching position.
    Exec(conn,
         "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
         "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, APLICACAO_DIRETA, CODIGO_UNIDADE_MEDIDA, "
         "UNIDADE_ENTRADA, QUANTIDADE, QUANTIDADE_UND, QUANTIDADE_CONVERSAO, VALOR_UNITARIO, "
         "VALOR_UNITARIO_ITEM, VALOR_MERCADORIA, VALOR_TOTAL, VALOR_DESCONTO_ITEM, DESCONTO_NOTA, "
         "REDUCAO_ICMS, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, "
         "SITUACAO_TRIBUTARIA_IPI, SITUACAO_TRIBUTARIA_PIS, SITUACAO_TRIBUTARIA_COFINS, "
         "BASE_CALCULO_ICMS, ICMS, ALIQUOTA_ICMS, ALIQUOTA_ICMS_NFE, VALOR_ICMS, VALOR_ICMS_NFE, "
         "CREDITA_ICMS, CREDITA_ICMS_ST, BASE_CALCULO_ICMS_ST, ALIQUOTA_ICMS_ST, VALOR_ICMS_ST, "
         "BASE_CALCULO_ICMS_ST_RETIDO, VALOR_ICMS_ST_RETIDO, FORMATO_ICMS_ST_RETIDO, "
         "BASE_CALCULO_IPI, IPI, ALIQUOTA_IPI, ALIQUOTA_IPI_NFE, VALOR_IPI, VALOR_IPI_NFE, "
         "CREDITA_IPI, ALIQUOTA_PIS, ALIQUOTA_COFINS, BASE_CALCULO_PIS, BASE_CALCULO_COFINS, "
         "VALOR_PIS_NFE, VALOR_COFINS_NFE, CREDITA_PIS, CREDITA_COFINS, VALOR_FRETE, "
         "DESPESAS_ACESSORIAS, LIBERADO_VALOR_ICMS_NFE, ID_PARAMETRO_IMP_ENT_ICMS, "
         "ID_PARAMETRO_IMP_ENT_IPI, ID_PARAMETRO_IMP_ENT_PISCOFINS, QUANTIDADE_CAIXA, "
         "SEQUENCIAL_NOTA_SAIDA, LIBERADO_VALOR_IPI_NFE, LIBERADO_VALOR_ISS, "
         "LIBERADO_VALOR_PIS_NFE, LIBERADO_VALOR_COFINS_NFE, CODIGO_TIPO_CREDITO, "
         "CODIGO_BASE_CREDITO, ALIQUOTA_ICMS_ST_RETIDO, ALIQUOTA_RED_ICMS_ST_RETIDO, "
         "ALIQUOTA_REDUCAO_ICMS_ST, ALIQUOTA_PERCENTUAL_PIS, ALIQUOTA_PERCENTUAL_COFINS, "
         "DESTACA_IPI_BASE_CALCULO_ICMS) VALUES (:ID, :NOTA, :MAT, "
         ":ALM, :AD, :UN, :UNE, :Q, :QU, :QC, :VU, :VUI, :MERC, :TOT, :DESC, :DNOTA, :RED, :CFOP, "
         ":CST, :IPI, :PC, :PC, :BICMS, :AICMS, :AICMS, :AICMS, :VICMS, :VICMS, :CRICMS, :CRST, "
         ":BST, :AST, :VST, :BSTR, :VSTR, :FSTR, :BIPI, :AIPI, :AIPI, :AIPI, :VIPI, :VIPI, :CRIPI, "
         ":APIS, "
         ":ACOF, :BPIS, :BCOF, :VPIS, :VCOF, :CRPIS, :CRPIS, :FRETE, :DESP, :LIB, :RICMS, :RIPI, "
         ":RPIS, :CAIXA, :REMESSA, :LIB, :LIB, :LIBPC, :LIBPC, :TCRED, :BCRED, :ASTR, :RSTR, :RED, "
         ":APIS, :ACOF, :DIPI)",
         {Variant(item), Variant(nota), Variant(it.ProdutoPara), NumOuNulo(it.CodigoAlmoxarifado),
          Variant(it.AplicacaoDireta), Texto(it.UnidadeMaterial), Texto(it.UnidadeEstoque),
          Variant(q),
          Variant(imp.GeracaoAnterior
                      ? RetornaQtd(conn, imp, it.UnidadeMaterial, q, it.ProdutoQtde, it.ProdutoPara)
                      : q),
          Variant(q > 0 ? it.ProdutoQtde : 0.0),
          Variant(q > 0 ? it.ProdutoValor / q : it.ProdutoValor), Variant(it.ProdutoUnitario),
          // The previous generation keeps the IPI out of the item's total.
          Variant(mercadoria),
          Variant(mercadoria + (!imp.GeracaoAnterior && it.ValorIPI > 0 ? it.ValorIPI : 0)),
          Variant(it.DescontoItem), Variant(cabecalho.Desconto[linha]), Variant(it.ReducaoIcms),
          Texto(it.CfopPara), Texto(it.IcmsPara), Texto(it.IpiPara), Texto(it.CofinsPara),
          Variant(baseIcms), Variant(aliqIcms), Variant(valorIcms),
          Variant(imp.GeracaoAnterior ? (icmsTributado ? 1 : 0) : imp.V_Categoria_CreditaICMS),
          Variant(F(st, "SUBSTITUICAO_TRIBUTARIA") == 1 ? 1 : 0), Variant(it.BaseCalculoIcmsST),
          Variant(it.AliquotaIcmsST), Variant(it.ValorIcmsST), Variant(it.BaseCalculoIcmsStRetido),
          Variant(it.ValorIcmsStRetido), NumOuNulo(it.FormatoIcmsStRetido), Variant(baseIpi),
          Variant(aliqIpi), Variant(it.ValorIPI),
          Variant(imp.GeracaoAnterior ? (ipiTributado ? 1 : 0) : imp.V_Categoria_CreditaIPI),
          Variant(aliqPis), Variant(aliqCofins), Variant(basePis), Variant(baseCofins),
          Variant(valorPis), Variant(valorCofins), Variant(credPis),
          Variant(it.ValorFrete + cabecalho.Frete[linha]),
          Variant(it.DespesasAcessorias + cabecalho.Despesas[linha]), Variant(automatico ? 0 : 1),
          automatico ? NumOuNulo(it.IdRegraIcms) : Variant::Null(),
          automatico ? NumOuNulo(it.IdRegraIpi) : Variant::Null(),
          automatico ? NumOuNulo(it.IdRegraPisCofins) : Variant::Null(), Variant(it.QtdeCxPc),
          imp.vRealizaApontamentoRetornoNotaRemessa == 1 ? NumOuNulo(it.SequencialNotaSaida)
                                                         : Variant::Null(),
          // PIS and COFINS are released by the previous generation only.
          Variant(imp.GeracaoAnterior && !automatico ? 1 : 0), credito.Tipo, credito.Base,
          Variant(it.AliquotaIcmsStRetido), Variant(it.AliquotaRedIcmsStRetido),
          Variant(destacaIpi)});
    // The description of the document's last line, as the grid's current row gives it.
    if (cte && !parametroGravado && !imp.Itens.empty())
      parametroGravado =
          AprendeParametroCte(conn, imp.Categoria, imp.Itens.back().ProdutoDescricao, item);
  }
}

void GravaCustosOrdensTitulos(db::Connection& conn, const TImportacao& imp, const Linha& cat,
                              double nota, double ultimoAlmoxarifado) {
  // A row without a warehouse takes that of the last grouped item, while a missing cost object or
  // account is left to NumOuNulo.
  for (const TCustoImportacao& c : imp.Custos)
    Exec(conn,
         "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
         "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, "
         "CODIGO_EMPENHO, VALOR) VALUES (:I, :M, :A, :N, :O, :C, :V)",
         {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA")),
          Variant(c.ProdutoPara),
          Variant(c.CodigoAlmoxarifado != 0 ? c.CodigoAlmoxarifado : ultimoAlmoxarifado),
          Variant(nota), NumOuNulo(c.CodigoObjetoCusto), NumOuNulo(c.CodigoContaContabil),
          Variant(c.Valor)});
  // RecebeOrdensCompra gets the invoice and not the list of orders, so keep it after the call that
  // is given both.
  GravaOrdensCompraEntregues(conn, imp.OrdensCompra, nota);
  RecebeOrdensCompra(conn, nota, imp.DataEntrada);
  // The cost rows and orders are already written at this point; everything below concerns titles.
  if (imp.Titulos.empty()) return;
  const bool anterior = imp.GeracaoAnterior;
  // The user's collection company; the previous generation falls back on the company's
  // financial parameter first.
  Variant local = EmpresaLocalCobranca(conn, imp.CodigoEmpresa);
  if (local.IsNullOrEmpty() && anterior)
    local = conn.SelectValue(
        "SELECT MAX(CODIGO_EMPRESA_LOCAL_TIT_PAGAR) FROM KAPRO_FIN.PARAMETROS WHERE "
        "CODIGO_EMPRESA = :E",
        {Variant(imp.CodigoEmpresa)});
  // The last resort in both generations: the invoice's own company collects.
  if (local.IsNullOrEmpty()) local = Variant(imp.CodigoEmpresa);
  // Species: the category's when the user may use it, else the company's default; looked up
  // for the first title issued. The previous generation takes the default as it is.
  const std::string usuario = MaiusculasAscii(UsuarioBanco(conn));
  // A null species is refused without a query. The user name is compared in upper case on both
  // sides.
  auto permitida = [&](const Variant& especie) {
    return !especie.IsNullOrEmpty() &&
           conn.SelectValue(
                   "SELECT COUNT(*) FROM KAPRO_FIN.ESPECIE_TITULO_USUARIO WHERE "
                   "SEQUENCIAL_ESPECIE_TITULO = :E AND UPPER(USUARIO) = :U",
                   {especie, Variant(usuario)})
                   .AsInteger() > 0;
  };
  // Filled on the first title issued and reused for the rest. An invoice settled by advances alone
  // thus never looks the species up, nor fails for lack of permission.
  std::optional<Variant> especie;
  auto especieDoTitulo = [&]() -> const Variant& {
    if (especie) return *especie;
    especie = cat.count("SEQUENCIAL_ESPECIE_TITULO") ? cat.at("SEQUENCIAL_ESPECIE_TITULO")
                                                     : Variant::Null();
    // The previous generation never returns here, so it ends up with the company's default even
    // when the category has a species.
    if (!anterior && permitida(*especie)) return *especie;
    especie = conn.SelectValue(
        "SELECT SEQUENCIAL_ESPECIE_DEFAULT FROM KAPRO_MAT.PARAMETRO_MATERIAIS WHERE "
        "CODIGO_EMPRESA = :E",
        {Variant(imp.CodigoEmpresa)});
    // The default needs the same permission as the category's species; a missing default fails the
    // test too.
    if (!anterior && !permitida(*especie))
      Recusa("Espécie de Título não permitida para o usuário! Verifique!");
    return *especie;
  };
  // A sorted copy, as imp is const here. Titles due on the same day keep the order in which they
  // were entered.
  std::vector<TTituloImportacao> titulos = imp.Titulos;
  std::stable_sort(titulos.begin(), titulos.end(),
                   [](const TTituloImportacao& a, const TTituloImportacao& b) {
                     return a.DataVencimento < b.DataVencimento;
                   });
  // Each title is numbered by its row among all the rows, advances included.
  int i = 0;
  for (const TTituloImportacao& t : titulos) {
    // Counts before the kind of title is known. On invoice 123, if the first row is an advance and
    // the second is issued, the issued title is numbered "123-2".
    ++i;
    // Checked for each title's own supplier, which may differ from the invoice's when the user
    // accepted that in ChecaAntes.
    if (!FornecedorAtivo(conn, t.Fornecedor))
      Recusa(std::string(anterior ? "" : " - ") +
             "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
             "Entidades! ");
    double seq = t.SequencialTitulo;
    if (t.Adiantamento == 1) {
      // An advance is settled by the invoice, not issued again.
      conn.SelectValue(
          "SELECT KAPRO_MAT.PKG_NOTA_ENTRADA.VINCULA_ADIANTAMENTO(:NOTA, :T) FROM DUAL",
          {Variant(nota), Variant(seq)});
      // Read after the advance is linked and summed over the whole invoice, so that several
      // advances are checked together against the document total. An excess raises, and Grava's
      // rollback undoes the links.
      const double pago = conn.SelectValue(
                                  "SELECT NVL(SUM(VALOR_PAGO), 0) FROM "
                                  "KAPRO_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                                  {Variant(nota)})
                              .AsFloat();
      const double total = Num(imp.Documento.ValorTotal);
      if (pago == 0 && total == 0)
        Recusa(
            "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a "
            "zero!");
      // Both sides are rounded to cents, so a residue of binary arithmetic does not refuse an
      // exact match.
      if (R2(pago) > R2(total))
        Recusa(
            "Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior "
            "ao valor total da nota!");
    } else {
      // Replaces the row's number with a new one, so the cost and approval steps after the branch
      // act on the title just issued; for an advance they act on the existing title.
      seq = ProximoSequencial(conn, "KAPRO_FIN.SQ_TITULO_PAGAR");
      Exec(conn,
           "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
           "DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, VALOR_TITULO, "
           "NUMERO_TITULO, MULTA, MORA_DIARIA, DESCONTO, VALOR_PAGO, ABATIMENTO, DESPESAS, "
           "DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, "
           "CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO, SEQUENCIAL_NOTA_ENTRADA, "
           "CODIGO_EMPRESA_LOCAL, CODIGO_ESPECIE) VALUES (:S, :F, :EMI, :VENC, :VENC, :V, :V, "
           ":NUM, 0, 0, 0, 0, 0, 0, 0, 0, 0, :ESP, 'M', :EMP, (SELECT CODIGO_INDICE FROM "
           "KAPRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N), '.', :N, :LOCAL, " +
               std::string(kSqlCodigoEspecie) + ")",
           {Variant(seq), Variant(t.Fornecedor), Variant(DateOf(imp.DataEntrada)),
            Variant(t.DataVencimento), Variant(R2(t.Valor)),
            Variant(imp.Documento.NumeroNota + "-" + std::to_string(i)), especieDoTitulo(),
            Variant(imp.CodigoEmpresa), Variant(nota), local});
    }
    // Has to follow the branch: the title must already exist or be linked to the invoice. It runs
    // for advances as well.
    GeraCustoTitulo(conn, nota, seq);
    // A title not approved keeps the table's pending state.
    if (t.Aprovado == 1) AprovaTitulo(conn, seq);
  }
}

// The previous generation's paper invoices of a CT-e: a producer's invoice (or another paper
// invoice) found by day, species, number, series and value is linked, else the row keeps the
// number, series and day.
void GravaNotasPapelReferenciadas(db::Connection& conn, const TImportacao& imp, double nota) {
  for (const TNotaCarregadaXml& n : imp.Documento.NotasPapel) {
    // A model with no known species gives an empty text; the producer search is then skipped and
    // the note is stored as not found.
    const std::string modelo = EspecieNotaPapel(n.mod);
    const TDateTime dia = DataTexto(DataDoXml(n.dEmi));
    const Variant produtor = modelo.empty()
                                 ? Variant::Null()
                                 : NotaDoProdutor(conn, n.nDoc, modelo, n.serie, n.vNF, dia);
    // A found note is stored as "R" with its id, leaving number, series and day null. Otherwise
    // the row is "I" and carries those texts itself, with a null day when the date was not set.
    const bool achada = !produtor.IsNullOrEmpty();
    Exec(conn,
         "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
         "SEQUENCIAL_NOTA_ENTRADA, TIPO, ID_NOTA_FISCAL_PRODUTOR, MODELO, SERIE, "
         "NUMERO_DOCUMENTO, DATA_EMISSAO) VALUES (:I, :N, :T, :P, :M, :S, :D, :DT)",
         {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS")), Variant(nota),
          Variant(std::string(achada ? "R" : "I")), produtor, Texto(modelo),
          achada ? Variant::Null() : Texto(n.serie), achada ? Variant::Null() : Texto(n.nDoc),
          achada || dia == TDateTime() ? Variant::Null() : Variant(dia)});
  }
}

void GravaDocumentosReferenciados(db::Connection& conn, const TImportacao& imp, double nota) {
  std::string tipoDocs;
  // The previous generation lists the paper invoices first and reads no complemented CT-e.
  if (imp.GeracaoAnterior) GravaNotasPapelReferenciadas(conn, imp, nota);
  // A copy, so the complemented CT-e can be added at the end without changing the document.
  std::vector<std::string> chaves = imp.Documento.ChavesReferenciadas;
  if (!imp.Documento.ChaveCTeComplementado.empty() && !imp.GeracaoAnterior)
    chaves.push_back(imp.Documento.ChaveCTeComplementado);
  for (const std::string& chave : chaves) {
    // The descending order makes the latest record count when a key appears more than once.
    const Linha nf = Primeira(conn,
                              "SELECT TIPO_DOCUMENTO, SEQUENCIAL_NOTA FROM KAPRO_NFE.NOTA_FISCAL "
                              "WHERE CHAVE_ACESSO = :K AND CODIGO_EMPRESA = :E ORDER BY "
                              "ID_NOTA_FISCAL DESC",
                              {Variant(chave), Variant(imp.CodigoEmpresa)});
    const Variant entrada = conn.SelectValue(
        "SELECT SEQUENCIAL_NOTA_ENTRADA FROM KAPRO_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :K "
        "AND CODIGO_EMPRESA = :E",
        {Variant(chave), Variant(imp.CodigoEmpresa)});
    std::string tipo = "I";
    Variant ne = Variant::Null(), ns = Variant::Null();
    // An issued invoice of type 1 is linked as outgoing ("S"). Another type, or a key found only
    // among the entry invoices, is linked as incoming ("E"), with the NOTA_FISCAL number preferred
    // when both exist. A key found nowhere stays "I" and is stored with its key alone.
    if (!nf.empty() && F(nf, "TIPO_DOCUMENTO") == 1) {
      tipo = "S";
      ns = nf.at("SEQUENCIAL_NOTA");
      // One value for the whole invoice: with documents of both kinds, the last key resolved
      // decides. Keys found nowhere do not change it.
      tipoDocs = "NS";
    } else if (!nf.empty() || !entrada.IsNullOrEmpty()) {
      tipo = "E";
      ne = nf.empty() ? entrada : nf.at("SEQUENCIAL_NOTA");
      tipoDocs = "NE";
    }
    Exec(conn,
         "INSERT INTO KAPRO_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, "
         "SEQUENCIAL_NOTA_ENTRADA, TIPO, NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, MODELO, "
         "CHAVE_ACESSO) VALUES (:I, :N, :T, :NE, :NS, 'NFE', :K)",
         {Variant(ProximoSequencial(conn, "KAPRO_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS")), Variant(nota),
          Variant(tipo), ne, ns, Variant(chave)});
  }
  // The previous generation does not keep the kind of documents it reached.
  if (!tipoDocs.empty() && !imp.GeracaoAnterior)
    Exec(conn,
         "UPDATE KAPRO_MAT.NOTA_ENTRADA SET TIPO_DOCUMENTOS_RELACIONADOS = :T WHERE "
         "SEQUENCIAL_NOTA_ENTRADA = :N",
         {Variant(tipoDocs), Variant(nota)});
}

}  // namespace

double RetornaQtd(db::Connection& conn, const TImportacao& imp, const std::string& unidade,
                  double convertida, double quantidade, double material) {
  // With calcula_qtd set the converted quantity is taken as it is. Otherwise the database factor
  // multiplies the document's quantity: a factor of 12 on 3 boxes gives 36.
  if (imp.calcula_qtd != 0) return convertida;
  return conn.SelectValue("SELECT KAPRO_MAT.F_FATOR_CONVERSAO_COMPRA(:M, :U) FROM DUAL",
                          {Variant(material), Variant(unidade)})
             .AsFloat() *
         quantidade;
}

// Returns the new invoice's id. On failure it throws, and a transaction that was open is rolled
// back.
double Grava(db::Connection& conn, TImportacao& imp, TDateTime hoje) {
  const Linha cat = Categoria(conn, imp.Categoria);
  // These two steps are outside the try block, so their messages reach the caller without the
  // import-failure text added below.
  ChecaAntes(conn, imp, cat, hoje);
  ConfirmaSemelhante(conn, imp, cat);
  // A transaction the caller already opened is reused, and the commit is then left to the caller.
  // The rollback below does not make that distinction: a failure ends the caller's transaction
  // too.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  // A failed save leaves the cost rows as they were, so a second try adds no second freight.
  const std::vector<TCustoImportacao> custos = imp.Custos;
  try {
    // The mapping comes first because the distribution and the totals work by material.
    // ChecaTotais comes last because it must see the rows that DistribuiCustos adds.
    ChecaMapeamento(imp);
    DistribuiCustos(conn, imp, cat);
    ChecaTotais(imp);
    const bool devolucao = F(cat, "DEVOLUCAO") == 1;
    double cliente = 0;
    // Must precede the header, which stores the supplier or client found here, and the learning of
    // supplier codes, which uses codFornec.
    Parte(conn, imp, devolucao, cliente);
    // Lines by material; lines of one material keep the document's order.
    std::stable_sort(imp.Itens.begin(), imp.Itens.end(),
                     [](const TItemImportacao& a, const TItemImportacao& b) {
                       // The document's position breaks ties, and Agrupa's stable sort relies on
                       // it: the last line of a group decides its rates.
                       return a.ProdutoPara != b.ProdutoPara ? a.ProdutoPara < b.ProdutoPara
                                                             : a.id_item < b.id_item;
                     });
    const double nota = GravaNotaUnica(conn, imp.CodigoEmpresa, imp.Documento.ChaveAcessoNFe, [&] {
      return Cabecalho(conn, imp, cat, devolucao, cliente);
    });
    VinculaSecoes(conn, imp, cat, nota);
    VinculaMaterialFornecedor(conn, imp);
    double ultimoAlmoxarifado = 0;
    // Agrupa works on its own copy, so imp.Itens keeps the separate lines that
    // AprendeConversoesEDePara learns from below.
    std::vector<TItemImportacao> itens = Agrupa(imp.Itens, imp.Documento.CTe, ultimoAlmoxarifado);
    // Checked on the grouped items, where a marked line may have supplied or replaced the
    // quantity. Returns and complementary invoices may go without one.
    if (F(cat, "DEVOLUCAO") == 0 && F(cat, "NOTA_COMPLEMENTO") == 0)
      for (const TItemImportacao& it : itens)
        if (it.QuantidadeConvertida <= 0)
          Recusa(
              "Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é "
              "necessário que a quantidade esteja preenchida! Por Favor Verifique os itens!");
    AprendeConversoesEDePara(conn, imp.Categoria, imp.Itens);
    GravaItens(conn, imp, itens, nota);
    GravaCustosOrdensTitulos(conn, imp, cat, nota, ultimoAlmoxarifado);
    if (F(cat, "RELACIONAR_DOCUMENTOS") == 1) GravaDocumentosReferenciados(conn, imp, nota);
    // Part of the same transaction, so an invoice is not committed without the XML it came from.
    Exec(conn,
         "UPDATE KAPRO_MAT.NOTA_ENTRADA SET ARQUIVO_XML = :X WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
         {Variant(imp.Xml), Variant(nota)});
    if (propria) conn.Commit();
    return nota;
  } catch (const std::exception& e) {
    if (conn.InTransaction()) conn.Rollback();
    // Just the cost rows are put back. The sorted lines, and the supplier set by Parte, remain in
    // imp after a failure.
    imp.Custos = custos;
    const std::string falha = "Importação não realizada!\r\n\r\n";
    // Tested before the general case of the previous generation, which would otherwise catch it: a
    // missing unit carries two separate texts in FalhaGravacao.
    if (imp.GeracaoAnterior && dynamic_cast<const UnidadeInexistente*>(&e))
      throw FalhaGravacao(falha + EAbort().what(), std::string(" - ") + e.what());
    if (imp.GeracaoAnterior) throw Exception(falha + e.what());
    throw Exception("Erro ao importar nota " + imp.Documento.NumeroNota + " - " + e.what());
  }
}

}  // namespace kapro::entrada::importacao
