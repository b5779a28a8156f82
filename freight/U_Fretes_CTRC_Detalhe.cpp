/*
 * Edits one freight bill through a tabbed form whose controls are bound to the list form's own
 * Q_Fretes dataset, so both forms work on the same current record. Leaving a code field runs a
 * handler that looks the code up, fills labels or dependent fields and, for weight, price and
 * amounts, recomputes subtotal, base and total. A code picked in a search dialog is written to the
 * dataset and then passed to the same kind of handler. FormShow replays several handlers to fill
 * the labels of a stored bill, with remembered values and flags that keep its recipient address,
 * CFOP and toll. The bill's invoices come from a second query keyed by ID_FRETE_CTRC, so a bill
 * under edit is stored before an invoice is added.
 */
#include "freight/U_Fretes_CTRC_Detalhe.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/form_registry.h"
#include "framework/db/helpers.h"
#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/U_KAPRO.h"
#include "framework/forms/codigos_campo.h"
#include "framework/forms/search_dialog.h"
#include "freight/pesquisas_frete.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/tab_order.h"

namespace kapro::frete {

namespace {

// Halves to even at `casas` decimals (the platform's rounding of the freight value).
double ArredondaValor(int casas, double valor) {
  // A `casas` other than 3 rounds to two decimals. Ties follow the default floating-point mode:
  // 0.125 scales to 12.5 and gives 0.12, while 0.375 scales to 37.5 and gives 0.38.
  const double escala = casas == 3 ? 1000 : 100;
  return std::nearbyint(valor * escala) / escala;
}

// The dialog has a single Ok button and its answer is dropped. It does not stop the caller, so a
// handler that must not go on calls Abort() or returns right after it.
void Informa(const std::string& texto, ui::MsgDlgType tipo = ui::MsgDlgType::Information) {
  ui::MessageDlg(texto, tipo, {ui::ModalResult::Ok});
}

// QString::fromStdString reads the bytes as UTF-8, so accented names reach the labels intact only
// if the Variant yields UTF-8 text.
QString Q(const Variant& v) {
  return QString::fromStdString(v.AsString());
}

}  // namespace

// The form works on the list's connection, dataset and parameters and owns none of them, so the
// list must outlive it. The order of the body matters: controls first, then their exit handlers,
// then the loop that wraps those handlers, then the search table that calls them.
TF_Fretes_CTRC_Detalhe::TF_Fretes_CTRC_Detalhe(TF_Fretes_CTRC& lista, QWidget* owner)
    : TF_DetailGrid2(owner),
      Q_FreteCTRCNota(&lista.Conexao()),
      lista_(lista),
      conn_(lista.Conexao()) {
  setObjectName("F_Fretes_CTRC_Detalhe");
  SetCaption("Detalhes Fretes");
  resize(900, 600);
  // This source belongs to the list. A value typed in a bound control therefore goes to the list's
  // current record, and there is no separate copy to merge back.
  data::DataSource* ds = &lista_.DS_Fretes;
  PageControl1 = new ui::PageControl("PageControl1", Client());
  QWidget* ctrc = PageControl1->AddPage("TS_CTRC", "&CTRC");
  QWidget* adicionais = PageControl1->AddPage("TS_Adicionais", "Dados Adicionais");
  QWidget* notas = PageControl1->AddPage("TS_Notas", "&Nota Fiscal Transportada");
  // Each edit is created as a child of its page and bound to one field of the bill. The captured
  // pointer ds stays valid because it addresses a source held by the list.
  auto edita = [ds](const char* nome, QWidget* pai, const char* campo) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    return e;
  };
  auto rotulo = [](const char* nome, QWidget* pai) { return new ui::Label(nome, "", pai); };
  DBEditNumero = edita("DBEditNumero", ctrc, "NUMERO_CTRC");
  DBEditSerie = edita("DBEditSerie", ctrc, "SERIE");
  DBEditEmissao = edita("DBEditEmissao", ctrc, "DATA_EMISSAO");
  DBEditRetorno = edita("DBEditRetorno", ctrc, "DATA_RETORNO");
  DBEditPrevisao = edita("DBEditPrevisao", ctrc, "DATA_PREVISAO_ENTREGA");
  rgQuemPaga = new ui::DBRadioGroup("rgQuemPaga", "Frete", ctrc);
  rgQuemPaga->SetItems({"Pago", "A Pagar", "Outros"});
  // Values pairs with the items by position and holds what is stored, so "Outros" is saved as 3,
  // not as its index 2. Reordering the captions without the values would change the meaning of
  // stored bills.
  rgQuemPaga->Values = {"0", "1", "3"};
  rgTipoPreco = new ui::DBRadioGroup("rgTipoPreco", "Tipo de Frete ", ctrc);
  rgTipoPreco->SetItems({"Carne", "Farinha", "Sebo"});
  rgTipoPreco->Values = {"1", "2", "3"};
  rgTipoViagem = new ui::DBRadioGroup("rgTipoViagem", "Tipo Viagem", ctrc);
  rgTipoViagem->SetItems({"Ida", "Volta"});
  rgTipoViagem->Values = {"I", "V"};
  rgTipoServico = new ui::DBRadioGroup("rgTipoServico", "Tipo Serviço", ctrc);
  rgTipoServico->SetItems({"Normal", "Subcontratação"});
  rgTipoServico->Values = {"0", "1"};
  DBTextFormulario = new ui::DBText("DBTextFormulario", ctrc);
  DBTextFormulario->SetDataSource(ds);
  DBTextFormulario->SetDataField("NUMERO_CTRC");
  // The four groups share one binding step. A group must have its Values by now, since they are
  // what links the stored code to a button.
  for (auto [g, campo] :
       {std::pair{rgQuemPaga, "QUEMPAGA"}, std::pair{rgTipoPreco, "TIPO_PRECO"},
        std::pair{rgTipoViagem, "TIPO_VIAGEM"}, std::pair{rgTipoServico, "TIPO_SERVICO"}}) {
    g->SetDataSource(ds);
    g->SetDataField(campo);
  }
  DBEditRemetente = edita("DBEditRemetente", ctrc, "ID_ENTIDADE_REMETENTE");
  lblNomeRemetente = rotulo("lblNomeRemetente", ctrc);
  lblEnderecoRemetente = rotulo("lblEnderecoRemetente", ctrc);
  lblCidadeRemetente = rotulo("lblCidadeRemetente", ctrc);
  lblUFRemetente = rotulo("lblUFRemetente", ctrc);
  DBEditDestinatario = edita("DBEditDestinatario", ctrc, "ID_ENTIDADE_DESTINATARIO");
  lblNomeDestinatario = rotulo("lblNomeDestinatario", ctrc);
  DBEditEnderecoDestinatario = edita("DBEditEnderecoDestinatario", ctrc, "ENDERECO_DESTINATARIO");
  DBEditCidadeDestinatario = edita("DBEditCidadeDestinatario", ctrc, "CIDADE_DESTINATARIO");
  DBEditUFDestinatario = edita("DBEditUFDestinatario", ctrc, "UF_DESTINATARIO");
  DBEditConsignatario = edita("DBEditConsignatario", ctrc, "ID_ENTIDADE_CONSIGNATARIO");
  DBEditTransportadora = edita("DBEditTransportadora", ctrc, "TRANSPORTADORA");
  DBEditVeiculo = edita("DBEditVeiculo", ctrc, "CODIGO_VEICULO");
  DBEditMarca = edita("DBEditMarca", ctrc, "MARCA_VEICULO");
  DBEditPlaca = edita("DBEditPlaca", ctrc, "PLACA");
  DBEditUFPlaca = edita("DBEditUFPlaca", ctrc, "UF_PLACA_V");
  DBEditPlacaCarreta = edita("DBEditPlacaCarreta", ctrc, "PLACA_CARRETA");
  DBEditMotorista = edita("DBEditMotorista", ctrc, "CODIGO_MOTORISTA");
  DBEditPesoFrete = edita("DBEditPesoFrete", ctrc, "PESO_FRETE");
  DBEditPrecoFrete = edita("DBEditPrecoFrete", ctrc, "ID_PRECO_FRETE");
  lblDescricaoPreco = rotulo("lblDescricaoPreco", ctrc);
  lblValorTonelada = rotulo("lblValorTonelada", ctrc);
  DBEditSubtotal = edita("DBEditSubtotal", ctrc, "VALOR_SUBTOTAL");
  DBEditSecCat = edita("DBEditSecCat", ctrc, "VALOR_SEC_CAT");
  DBEditDespesas = edita("DBEditDespesas", ctrc, "VALOR_DESPESAS");
  DBEditPedagio = edita("DBEditPedagio", ctrc, "VALOR_PEDAGIO");
  DBEditOutros = edita("DBEditOutros", ctrc, "VALOR_OUTROS");
  DBEditSituacaoTributaria = edita("DBEditSituacaoTributaria", ctrc, "SITUACAO_TRIBUTACAO_ICMS");
  DBEditBaseCalculo = edita("DBEditBaseCalculo", ctrc, "BASE_CALCULO");
  DBEditAliquota = edita("DBEditAliquota", ctrc, "ALIQUOTA");
  DBEditValorICMS = edita("DBEditValorICMS", ctrc, "VALOR_ICMS");
  DBEditAliquotaReducao = edita("DBEditAliquotaReducao", ctrc, "ALIQUOTA_REDUCAO");
  DBEditTotal = edita("DBEditTotal", ctrc, "VALOR_TOTAL");
  DBEditCFOP = edita("DBEditCFOP", ctrc, "CODIGO_NATUREZA_OPERACAO");
  DBEditCidadePlaca = edita("DBEditCidadePlaca", ctrc, "ID_CIDADE_PLACA");
  DBEditViagem = edita("DBEditViagem", ctrc, "ID_VIAGEM_TRANSPORTADORA");
  DBEditRNTRC = edita("DBEditRNTRC", adicionais, "NUMERO_RNTRC");
  DBEditSeguradora = edita("DBEditSeguradora", adicionais, "SEGURADORA");
  DBEditApolice = edita("DBEditApolice", adicionais, "NUMERO_APOLICE");
  DBEditAverbacao = edita("DBEditAverbacao", adicionais, "AVERBACAO");
  // Fills an in-memory lookup table whose code is the position in the list, counted from 0: "KG"
  // is stored as 1 and "Emitente CTe" as 4. Insert new descriptions at the end, because one placed
  // in the middle would shift the codes already saved in bills.
  auto fixa = [](data::MemTable& t, std::vector<const char*> descricoes) {
    t.AddFieldDef("Código", data::FieldType::Float);
    t.AddFieldDef("Descrição", data::FieldType::String, 30);
    t.CreateDataSet();
    for (size_t i = 0; i < descricoes.size(); ++i) {
      t.Append();
      t.FieldByName("Código").SetAsFloat(static_cast<double>(i));
      t.FieldByName("Descrição").SetAsString(descricoes[i]);
      t.Post();
    }
  };
  fixa(Q_ResponsavelSeguro, {"Remetente", "Expedidor", "Recebedor", "Destinatário", "Emitente CTe",
                             "Tomador de Serviços"});
  fixa(Q_UnidadeMedida, {"M3", "KG", "TON", "UNIDADE", "LITROS"});
  cbResponsavelSeguro = new ui::DBLookupComboBox("cbResponsavelSeguro", adicionais);
  cbResponsavelSeguro->SetDataSource(ds);
  cbResponsavelSeguro->SetDataField("RESPONSAVEL_SEGURO");
  cbResponsavelSeguro->SetList(&DS_ResponsavelSeguro, "Código", "Descrição");
  lblCidadePlaca = rotulo("lblCidadePlaca", ctrc);
  DBEditPropriedadeRemetente =
      edita("DBEditPropriedadeRemetente", ctrc, "ID_PROPRIEDADE_REMETENTE");
  DBEditPropriedadeDestinatario =
      edita("DBEditPropriedadeDestinatario", ctrc, "ID_PROPRIEDADE_DESTINATARIO");
  lblCNPJRemetente = rotulo("lblCNPJRemetente", ctrc);
  lblInscricaoRemetente = rotulo("lblInscricaoRemetente", ctrc);
  lblCNPJDestinatario = rotulo("lblCNPJDestinatario", ctrc);
  lblInscricaoDestinatario = rotulo("lblInscricaoDestinatario", ctrc);
  cbRuralRemetente = new ui::DBCheckBox("cbRuralRemetente", "Pr. Rural", ctrc);
  cbRuralDestinatario = new ui::DBCheckBox("cbRuralDestinatario", "Pr. Rural", ctrc);
  for (auto [c, campo] : {std::pair{cbRuralRemetente, "PROPRIEDADE_RURAL_REMETENTE"},
                          std::pair{cbRuralDestinatario, "PROPRIEDADE_RURAL_DESTINATARIO"}}) {
    c->SetDataSource(ds);
    c->SetDataField(campo);
    // Qt emits clicked for a user's click and not for a programmatic setChecked, so loading a
    // record does not run RuralClick. FormShow calls it explicitly for that reason.
    QObject::connect(c, &QCheckBox::clicked, this, [this] { RunAction([this] { RuralClick(); }); });
  }
  // Makes the small search button only. Its action is attached further down, where each button is
  // paired with the edit it searches for.
  auto busca = [](const char* nome, QWidget* pai) {
    auto* b = new ui::SpeedButton(nome, "", pai);
    ui::SetGlyph(b, ui::Glyph::Ellipsis);
    return b;
  };
  b_Remetente = busca("b_Remetente", ctrc);
  b_PropriedadeRemetente = busca("b_PropriedadeRemetente", ctrc);
  b_Destinatario = busca("b_Destinatario", ctrc);
  b_PropriedadeDestinatario = busca("b_PropriedadeDestinatario", ctrc);
  b_Consignatario = busca("b_Consignatario", ctrc);
  b_PrecoFrete = busca("b_PrecoFrete", ctrc);
  b_Viagem = busca("b_Viagem", ctrc);
  DBEditColeta = edita("DBEditColeta", adicionais, "ID_CIDADE_COLETA");
  lblColeta = rotulo("lblColeta", adicionais);
  DBEditEntrega = edita("DBEditEntrega", adicionais, "ID_CIDADE_ENTREGA");
  lblEntrega = rotulo("lblEntrega", adicionais);
  DBMemoObservacao = new ui::DBMemo("DBMemoObservacao", adicionais);
  DBMemoObservacao->SetDataSource(ds);
  DBMemoObservacao->SetDataField("OBSERVACAO");
  b_ObservacaoPadrao =
      new ui::SpeedButton("b_ObservacaoPadrao", "Insere Observação Padrão (F8)", adicionais);
  b_CondicoesTransporte = new ui::SpeedButton("b_CondicoesTransporte",
                                              "Condições Especiais de Transpoortes", adicionais);
  DBEditNatureza = edita("DBEditNatureza", notas, "ID_NATUREZA_CARGA");
  b_Natureza = busca("b_Natureza", notas);
  lblNatureza = rotulo("lblNatureza", notas);
  DBEditQuantidade = edita("DBEditQuantidade", notas, "QTDE_VOLUMES");
  cbUnidadeMedida = new ui::DBLookupComboBox("cbUnidadeMedida", notas);
  cbUnidadeMedida->SetDataSource(ds);
  cbUnidadeMedida->SetDataField("UNIDADE_MEDIDA");
  cbUnidadeMedida->SetList(&DS_UnidadeMedida, "Código", "Descrição");
  DBEditEspecie = edita("DBEditEspecie", notas, "ESPECIE");
  DBEditPesoFatura = edita("DBEditPesoFatura", notas, "PESO_FATURA");
  DBEditM3 = edita("DBEditM3", notas, "M3_LITROS");
  DBEditValorMercadoria = edita("DBEditValorMercadoria", notas, "TOTAL_FATURA");
  DBGridNotas = new ui::DBGrid("DBGridNotas", notas);
  // The grid is a view: rows are added, changed and removed through F_Frete_CTRC_Nota, which works
  // on the same query.
  DBGridNotas->SetReadOnly(true);
  DBGridNotas->SetDataSource(&DS_Frete_CTRC_Nota);
  // The column's object name is derived from its field, so "SERIE" becomes "colSERIE", and a field
  // listed twice would give two columns the same name.
  auto col = [](const char* campo, const char* legenda, int largura) {
    ui::GridColumn c = ui::GridColumn::Of(std::string("col") + campo, campo, legenda);
    c.Width = largura;
    return c;
  };
  // "Total Produtos" and "Total Nota" show the invoice's products total and its total.
  DBGridNotas->SetColumns(
      {col("NF_PROPRIA_DESCRICAO", "Tipo Nota", 80),
       col("CHAVE_ACESSO_NFE", "Chave de Acesso", 300), col("SERIE", "Série", 45),
       col("MODELO_DESCRICAO", "Espécie", 90), col("NUMERO_DOCUMENTO", "Documento", 80),
       col("DATA_EMISSAO", "Data Emissão", 85), col("VALOR_PRODUTOS", "Total Produtos", 95),
       col("VALOR_TOTAL_NF", "Total Nota", 95), col("CODIGO_NATUREZA_OPERACAO", "CFOP", 55)});
  // The LEFT JOINs keep an invoice that has no matching outgoing note or electronic invoice; its
  // CHAVE_ACESSO is then null. A NOTA_FISCAL_PROPRIA that is null or different from 1 falls to the
  // ELSE and shows as TERCEIROS. The bill's key is bound in AbreNotas, so the query must not be
  // opened without it.
  Q_FreteCTRCNota.SQL.SetText(
      "SELECT N.*, CASE WHEN N.NOTA_FISCAL_PROPRIA = 1 THEN 'PRÓPRIA' ELSE 'TERCEIROS' END "
      "NF_PROPRIA_DESCRICAO, CASE WHEN N.MODELO_NF = '55' THEN 'NFe' ELSE 'NF Modelo 1A' END "
      "MODELO_DESCRICAO, NF.CHAVE_ACESSO FROM KAPRO_PEC.FRETE_CTRC_NOTA N LEFT JOIN "
      "KAPRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA LEFT JOIN "
      "KAPRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL WHERE N.ID_FRETE_CTRC "
      "= :ID_FRETE_CTRC ORDER BY N.ID_FRETE_CTRC_NOTA");

  b_IncluiNota = new ui::SpeedButton("b_IncluiNota", "Inclui", notas, "Inclui Itens Pedido");
  b_AlteraNota = new ui::SpeedButton("b_AlteraNota", "Altera", notas, "Altera Itens Pedido");
  b_ExcluiNota = new ui::SpeedButton("b_ExcluiNota", "Exclui", notas, "Exclui Itens Pedido");
  b_IncluiNota->OnClick = [this] { RunAction([this] { IncluiNota(); }); };
  b_AlteraNota->OnClick = [this] { RunAction([this] { AlteraNota(); }); };
  b_ExcluiNota->OnClick = [this] { RunAction([this] { ExcluiNota(); }); };
  // The invoice form receives this form's query and data source by reference, so what it does to
  // the current row is done to the row selected in the grid. The destructor deletes it before
  // those members go away.
  F_Frete_CTRC_Nota = new TF_Frete_CTRC_Nota(conn_, Q_FreteCTRCNota, DS_Frete_CTRC_Nota, this);
  DBEditRemetente->OnExit = [this] { RunAction([this] { RemetenteExit(); }); };
  DBEditConsignatario->OnExit = [this] { RunAction([this] { ConsignatarioExit(); }); };
  DBEditSituacaoTributaria->OnExit = [this] { RunAction([this] { SituacaoTributariaExit(); }); };
  DBEditUFPlaca->OnExit = [this] { RunAction([this] { UFPlacaExit(); }); };
  // The carrier's name is a field of the bill, unlike the sender's name, which is only a label.
  // The exit therefore writes it to the record, where it is saved along with the code.
  DBEditTransportadora->OnExit = [this] {
    RunAction([this] {
      Campo("RAZAO_SOCIAL_TRANSPORTADORA")
          .SetValue(conn_.SelectValue("SELECT RAZAO_SOCIAL FROM KAPRO_VEN.TRANSPORTADORA WHERE "
                                      "SEQUENCIAL_TRANSPORTADORA = :T",
                                      {Campo("TRANSPORTADORA").Value()}));
    });
  };
  DBEditMotorista->OnExit = [this] {
    RunAction([this] {
      Campo("NOME_MOTORISTA")
          .SetValue(conn_.SelectValue(
              "SELECT NOME FROM KAPRO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :F",
              {Campo("CODIGO_MOTORISTA").Value()}));
    });
  };
  DBEditDestinatario->OnExit = [this] { RunAction([this] { DestinatarioExit(false); }); };
  DBEditNatureza->OnExit = [this] { RunAction([this] { NaturezaExit(); }); };
  DBEditVeiculo->OnExit = [this] { RunAction([this] { VeiculoExit(); }); };
  DBEditPrecoFrete->OnExit = [this] { RunAction([this] { PrecoFreteExit(); }); };
  // The subtotal comes first because Calcula_Total adds VALOR_SUBTOTAL as it stands. In the
  // opposite order the total would still hold the freight of the previous weight.
  DBEditPesoFrete->OnExit = [this] {
    RunAction([this] {
      SubtotalEnter();
      Calcula_Total();
    });
  };
  // These exits only add up the parts. A freight value typed by hand in DBEditSubtotal therefore
  // stays until a weight or price exit computes it again.
  for (ui::DBEdit* e : {DBEditSubtotal, DBEditSecCat, DBEditDespesas, DBEditPedagio, DBEditOutros})
    e->OnExit = [this] { RunAction([this] { Calcula_Total(); }); };
  // The tax is computed before the total, since Calcula_Total may add VALOR_ICMS. AliquotaExit in
  // turn uses the BASE_CALCULO left by the previous total.
  DBEditAliquota->OnExit = [this] {
    RunAction([this] {
      AliquotaExit();
      Calcula_Total();
    });
  };
  DBEditColeta->OnExit = [this] {
    RunAction([this] { CidadeExit("ID_CIDADE_COLETA", lblColeta); });
  };
  DBEditEntrega->OnExit = [this] {
    RunAction([this] { CidadeExit("ID_CIDADE_ENTREGA", lblEntrega); });
  };
  // The return date is only a default taken from the issue date. Once it holds a value, changing
  // the issue date no longer moves it.
  DBEditEmissao->OnExit = [this] {
    RunAction([this] {
      if (Campo("DATA_RETORNO").IsNull())
        Campo("DATA_RETORNO").SetValue(Campo("DATA_EMISSAO").Value());
    });
  };
  b_ObservacaoPadrao->OnClick = [this] { RunAction([this] { ObservacaoPadrao(); }); };
  b_CondicoesTransporte->OnClick = [this] { RunAction([this] { CondicoesTransporte(); }); };
  DBEditPropriedadeRemetente->OnExit = [this] {
    RunAction([this] { PropriedadeRemetenteExit(); });
  };
  DBEditPropriedadeDestinatario->OnExit = [this] {
    RunAction([this] { PropriedadeDestinatarioExit(false); });
  };
  // The city of the plate is optional, so an empty code skips the lookup.
  DBEditCidadePlaca->OnExit = [this] {
    RunAction([this] {
      if (!Campo("ID_CIDADE_PLACA").IsNull()) CidadeExit("ID_CIDADE_PLACA", lblCidadePlaca);
    });
  };
  // What the form shows of a code beside its field, cleared when a code is refused.
  const auto limpa = [this](std::vector<const char*> campos, std::vector<ui::Label*> rotulos) {
    // The two vectors are captured by value because the returned closure outlives this call and
    // its parameters. The field names are string literals, so copying their pointers is enough.
    return [this, campos, rotulos] {
      for (const char* c : campos) Campo(c).Clear();
      for (ui::Label* r : rotulos) r->setText({});
    };
  };
  // The bill's code fields and the tables that hold their codes.
  const struct {
    // Each row gives the bill's field, its caption for messages, the table and key column that
    // must hold the code, and the action that empties what is shown beside it. In the rows,
    // `limpa(...)` calls the lambda above, whose result is stored in the member of the same name.
    const char *campo, *legenda, *tabela, *chave;
    std::function<void()> limpa;
  } codigos[] = {
      {"ID_ENTIDADE_REMETENTE", "Remetente", "KAPRO_VEN.ENTIDADE", "ID_ENTIDADE",
       limpa({}, {lblNomeRemetente, lblEnderecoRemetente, lblCidadeRemetente, lblUFRemetente,
                  lblCNPJRemetente, lblInscricaoRemetente})},
      {"ID_ENTIDADE_DESTINATARIO", "Destinatário", "KAPRO_VEN.ENTIDADE", "ID_ENTIDADE",
       limpa({}, {lblNomeDestinatario, lblCNPJDestinatario, lblInscricaoDestinatario})},
      {"ID_ENTIDADE_CONSIGNATARIO", "Consignatário", "KAPRO_VEN.ENTIDADE", "ID_ENTIDADE",
       limpa({"NOME_CONSIGNATARIO", "CPF_CNPJ_CONSIGNATARIO", "RG_INSC_CONSIGNATARIO"}, {})},
      {"TRANSPORTADORA", "Transportadora", "KAPRO_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA",
       limpa({"RAZAO_SOCIAL_TRANSPORTADORA"}, {})},
      {"CODIGO_MOTORISTA", "Motorista", "KAPRO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO",
       limpa({"NOME_MOTORISTA"}, {})},
      {"ID_PRECO_FRETE", "Preço Frete", "KAPRO_PEC.PRECO_FRETE", "SEQUENCIAL_PRECO_FRETE",
       limpa({}, {lblDescricaoPreco, lblValorTonelada})},
      {"SITUACAO_TRIBUTACAO_ICMS", "Sit. Trib. ICMS", "KAPRO_FIS.SITUACAO_TRIBUTARIA",
       "CODIGO_SITUACAO_TRIBUTARIA", limpa({}, {})},
      {"ID_CIDADE_PLACA", "Cidade", "KAPRO_FIN.CIDADE", "ID_CIDADE", limpa({}, {lblCidadePlaca})},
      {"ID_CIDADE_COLETA", "Local de Coleta", "KAPRO_FIN.CIDADE", "ID_CIDADE",
       limpa({}, {lblColeta})},
      {"ID_CIDADE_ENTREGA", "Local da Entrega", "KAPRO_FIN.CIDADE", "ID_CIDADE",
       limpa({}, {lblEntrega})},
      {"ID_NATUREZA_CARGA", "Natureza da Carga", "KAPRO_PEC.NATUREZA_CARGA", "ID_NATUREZA_CARGA",
       limpa({}, {lblNatureza})},
      {"CODIGO_NATUREZA_OPERACAO", "CFOP", "KAPRO_MAT.NATUREZA_OPERACAO",
       "CODIGO_NATUREZA_OPERACAO", limpa({}, {})},
  };
  // CODIGO_VEICULO is not in this table: VeiculoExit does its own lookup, message and clearing. A
  // new code field that goes here needs its dependent fields or labels named in limpa, or the old
  // description would stay beside a refused code.
  for (const auto& c : codigos)
    DeclaraCodigoComRotulos(conn_, lista_.Q_Fretes, c.campo, c.legenda, c.tabela, c.chave, c.limpa);
  // Tab follows the screen on the vehicle's second row: the plate's city, the driver and the
  // trip after the trailer's plate.
  ui::TabOrder(
      {DBEditPlacaCarreta, DBEditCidadePlaca, DBEditMotorista, DBEditViagem, DBEditPesoFrete});
  // A field's exit is the clerk's edit: once the bill is stored (the form closing after "Grava")
  // there is nothing left to fill.
  for (ui::DBEdit* e : findChildren<ui::DBEdit*>())
    if (e->OnExit)
      e->OnExit = [this, saida = e->OnExit] {
        // `saida` is a copy of the handler taken before the assignment, so the wrapper calls the
        // original and not itself. Only handlers assigned above this loop get the state check.
        // Methods called directly, as FormShow does, bypass it.
        const data::DataSetState estado = lista_.Q_Fretes.State();
        if (estado == data::DataSetState::Edit || estado == data::DataSetState::Insert) saida();
      };
  // The key is passed by reference and set to 0 to mark it as used. Other keys return untouched,
  // so normal typing in the memo goes on.
  DBMemoObservacao->OnKeyDown = [this](int& key, int) {
    if (key != Qt::Key_F3) return;
    key = 0;
    RunAction([this] { ObservacaoPadrao(); });
  };
  // The shortcut belongs to the form and does not depend on the button, hence the isEnabled test.
  // Qt reports a child of a disabled page as disabled, so F8 does nothing on a released bill,
  // whose page FormShow disables.
  auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
  QObject::connect(f8, &QShortcut::activated, this, [this] {
    if (b_ObservacaoPadrao->isEnabled()) RunAction([this] { ObservacaoPadrao(); });
  });
  const auto entidades = [] { return std::string(kPesquisaEntidades); };
  const auto propriedades = [this](const char* entidade) {
    // The text is built when the search opens, not now, so it lists the properties of the entity
    // the bill has at that moment. With no entity Numero gives 0, and the filter becomes
    // ID_ENTIDADE = 0.
    return [this, entidade] {
      // The entity is a number read from the bill.
      return "SELECT PR.DESCRICAO \"Propriedade\", C.DESCRICAO \"Cidade\", C.UF \"UF\", "
             "PR.ID_PROPRIEDADE_RURAL \"Código\" FROM KAPRO_PEC.PROPRIEDADE_RURAL PR LEFT JOIN "
             "KAPRO_FIN.CEP CEP ON CEP.CEP = PR.CEP LEFT JOIN KAPRO_FIN.CIDADE C ON C.ID_CIDADE = "
             "CEP.CODIGO_CIDADE WHERE PR.ID_ENTIDADE = " +
             FormatFloat("0", Numero(entidade)) + " ORDER BY 1, 2";
    };
  };
  // Only the pointer is kept until the search runs, so the argument must have static lifetime, as
  // string literals do. A c_str() of a temporary string would dangle.
  const auto fixo = [](const char* sql) { return [sql] { return std::string(sql); }; };
  const char* const kCidades =
      "SELECT ID_CIDADE \"Código\", DESCRICAO \"Cidade\", UF \"UF\" FROM KAPRO_FIN.CIDADE "
      "ORDER BY 2";
  // Each row holds the edit, the SQL builder, the default column, the result column, the
  // word-search flag and the exit to run, with an optional last flag that runs the exit even when
  // nothing was picked. Columns count from 1 in the SELECT: the vehicle's 3, 2 start on "Placa"
  // and return "Código". Reordering a SELECT means changing these numbers too. Rows flagged true
  // need :WordSearch in their SQL.
  buscas_ = {
      {DBEditRemetente, entidades, 2, 1, false, [this] { RemetenteExit(); }},
      {DBEditPropriedadeRemetente, propriedades("ID_ENTIDADE_REMETENTE"), 1, 4, false,
       [this] { PropriedadeRemetenteExit(); }},
      {DBEditDestinatario, entidades, 2, 1, false, [this] { DestinatarioExit(false); }},
      {DBEditPropriedadeDestinatario, propriedades("ID_ENTIDADE_DESTINATARIO"), 1, 4, false,
       [this] { PropriedadeDestinatarioExit(false); }},
      {DBEditConsignatario, entidades, 2, 1, false, [this] { ConsignatarioExit(); }},
      {DBEditTransportadora,
       fixo("SELECT RAZAO_SOCIAL \"Razão Social\", SEQUENCIAL_TRANSPORTADORA \"Código\" FROM "
            "KAPRO_VEN.TRANSPORTADORA WHERE UPPER(RAZAO_SOCIAL) LIKE UPPER(:WordSearch) ORDER BY "
            "1"),
       1, 2, true, [this] { DBEditTransportadora->OnExit(); }},
      {DBEditVeiculo,
       fixo("SELECT /*PRG#4233*/ SUBSTR(KAPRO_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO), 1, "
            "30) \"Descrição\", CODIGO_EQUIPAMENTO \"Código\", PLACA \"Placa\" FROM "
            "KAPRO_FRO.EQUIPAMENTO ORDER BY 2"),
       3, 2, false, [this] { VeiculoExit(); }},
      {DBEditUFPlaca,
       fixo("SELECT UF \"UF\", NOME \"Estado\" FROM KAPRO_MAT.ESTADO WHERE UPPER(NOME) LIKE "
            "UPPER(:WordSearch) ORDER BY 2"),
       1, 1, true, [this] { UFPlacaExit(); }},
      {DBEditCidadePlaca, fixo(kCidades), 2, 1, false, [this] { DBEditCidadePlaca->OnExit(); }},
      {DBEditMotorista,
       fixo("SELECT CODIGO_FUNCIONARIO \"Código\", NOME \"Motorista\" FROM "
            "KAPRO_RH.FUNCIONARIO ORDER BY 2"),
       2, 1, false, [this] { DBEditMotorista->OnExit(); }},
      {DBEditPrecoFrete,
       [this] {
         // The selected company is read at each search and appended as a plain number, so the
         // constant must end where a number can follow. PrecoFreteExit applies the same company
         // filter, so a price picked here passes there.
         return kPesquisaPrecos + FormatFloat("0", lista_.EmpresaSelecionada()) + " ORDER BY 2, 3";
       },
       2, 1, false, [this] { PrecoFreteExit(); }},
      {DBEditSituacaoTributaria,
       fixo("SELECT DESCRICAO \"descrição\", CODIGO_SITUACAO_TRIBUTARIA \"Código\" FROM "
            "KAPRO_FIS.SITUACAO_TRIBUTARIA ORDER BY 1"),
       1, 2, false, [this] { SituacaoTributariaExit(); }, true},
      {DBEditCFOP,
       fixo("SELECT NOME \"Nome\", CODIGO_NATUREZA_OPERACAO \"Código\" FROM "
            "KAPRO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'S' ORDER BY 1"),
       1, 2, false, [] {}},
      {DBEditNatureza, fixo(kPesquisaNaturezas), 2, 1, false, [this] { NaturezaExit(); }},
      {DBEditColeta, fixo(kCidades), 2, 1, false, [this] { DBEditColeta->OnExit(); }},
      {DBEditEntrega, fixo(kCidades), 2, 1, false, [this] { DBEditEntrega->OnExit(); }},
      {DBEditViagem,
       fixo("SELECT V.ID_VIAGEM_TRANSPORTADORA \"Código\", V.CODIGO_EMPRESA \"Empresa\", V.DATA "
            "\"Data\", V.PLACA_VEICULO \"Placa Veículo\", F.NOME \"Motorista\" FROM "
            "KAPRO_VEN.VIAGEM_TRANSPORTADORA V LEFT JOIN KAPRO_RH.FUNCIONARIO F ON "
            "F.CODIGO_FUNCIONARIO = V.CODIGO_MOTORISTA ORDER BY 1"),
       1, 1, false, [] {}}};
  for (const Busca& b : buscas_) {
    ui::DBEdit* campo = b.campo;
    // The trip is searched by its button only.
    if (campo == DBEditViagem) continue;
    // The closure keeps the edit and not the table row; PesquisaCampo finds the row again from it.
    // One handler thus serves every field that accepts F3.
    campo->OnKeyDown = [this, campo](int& key, int) {
      if (key != Qt::Key_F3) return;
      key = 0;
      RunAction([this, campo] { PesquisaCampo(campo); });
    };
  }
  // The edit is copied into `c` because `campo` is a structured binding, which a C++17 lambda
  // cannot capture by name. Fields of the search table without a pair here are searched with F3
  // alone.
  for (auto [botao, campo] :
       {std::pair{b_Remetente, DBEditRemetente},
        std::pair{b_PropriedadeRemetente, DBEditPropriedadeRemetente},
        std::pair{b_Destinatario, DBEditDestinatario},
        std::pair{b_PropriedadeDestinatario, DBEditPropriedadeDestinatario},
        std::pair{b_Consignatario, DBEditConsignatario}, std::pair{b_PrecoFrete, DBEditPrecoFrete},
        std::pair{b_Natureza, DBEditNatureza}, std::pair{b_Viagem, DBEditViagem}})
    botao->OnClick = [this, c = campo] { RunAction([this, c] { PesquisaCampo(c); }); };

  // The controls already exist as children of the page, and this tree only gives them their place.
  // A control created above must also be named in one of these trees, or no layout will position
  // it.
  ui::Lay(
      ctrc,
      ui::Column(
          {ui::Row({ui::Fields(
                        {{"lblNumero", "N.° do CTRC", {ui::Chars(DBEditNumero, 8)}},
                         {"lblSerie", "Série", {ui::Chars(DBEditSerie, 4)}},
                         {"lblEmissao", "Data de Emissão", {ui::Chars(DBEditEmissao, 10)}},
                         {"lblRetorno", "Data de Retorno", {ui::Chars(DBEditRetorno, 10)}},
                         {"lblPrevisao", "Data Previsão Entrega", {ui::Chars(DBEditPrevisao, 10)}},
                         {"lblFormulario", "Formulário", {ui::Chars(DBTextFormulario, 10)}}}),
                    rgQuemPaga, rgTipoPreco, rgTipoViagem, rgTipoServico, ui::Stretch()}),
           ui::Lay(
               new ui::GroupBox("gbRemetente", " Remetente ", ctrc),
               ui::Fields({{"lblRemetente",
                            "Entidade",
                            {ui::Chars(DBEditRemetente, 8), b_Remetente, ui::Grow(lblNomeRemetente),
                             cbRuralRemetente, ui::Chars(DBEditPropriedadeRemetente, 8),
                             b_PropriedadeRemetente}},
                           {"lblEndRemetente",
                            "Endereço",
                            {ui::Grow(lblEnderecoRemetente), lblCidadeRemetente,
                             ui::Chars(lblUFRemetente, 3)}},
                           {"lblDocRemetente",
                            "CNPJ / I.E.",
                            {ui::Chars(lblCNPJRemetente, 18), ui::Grow(lblInscricaoRemetente)}}})),
           ui::Lay(
               new ui::GroupBox("gbDestinatario", " Destinatário ", ctrc),
               ui::Fields(
                   {{"lblDestinatario",
                     "Entidade",
                     {ui::Chars(DBEditDestinatario, 8), b_Destinatario,
                      ui::Grow(lblNomeDestinatario), cbRuralDestinatario,
                      ui::Chars(DBEditPropriedadeDestinatario, 8), b_PropriedadeDestinatario}},
                    {"lblEndDestinatario",
                     "Endereço",
                     {ui::Grow(DBEditEnderecoDestinatario), ui::Chars(DBEditCidadeDestinatario, 20),
                      ui::Chars(DBEditUFDestinatario, 3)}},
                    {"lblDocDestinatario",
                     "CNPJ / I.E.",
                     {ui::Chars(lblCNPJDestinatario, 18), ui::Grow(lblInscricaoDestinatario)}},
                    {"lblConsignatario",
                     "Consignatário",
                     {ui::Chars(DBEditConsignatario, 8), b_Consignatario, ui::Stretch()}}})),
           ui::Lay(
               new ui::GroupBox("gbVeiculo", " Veículo ", ctrc),
               ui::Column(
                   {ui::Row({ui::Caption("lblTransportadora", "Transportadora"),
                             ui::Chars(DBEditTransportadora, 8),
                             ui::Caption("lblVeiculo", "Cód. Veículo"), ui::Chars(DBEditVeiculo, 8),
                             ui::Caption("lblMarca", "Marca"), ui::Chars(DBEditMarca, 12),
                             ui::Caption("lblPlaca", "Placa"), ui::Chars(DBEditPlaca, 9),
                             ui::Caption("lblUFPlaca", "UF"), ui::Chars(DBEditUFPlaca, 3),
                             ui::Caption("lblCarreta", "Placa Carreta"),
                             ui::Chars(DBEditPlacaCarreta, 9), ui::Stretch()}),
                    ui::Row({ui::Caption("lblCidadePlacaCaption", "Cidade"),
                             ui::Chars(DBEditCidadePlaca, 8), ui::Grow(lblCidadePlaca),
                             ui::Caption("lblMotorista", "Motorista"),
                             ui::Chars(DBEditMotorista, 8), ui::Caption("lblViagem", "Viagem"),
                             ui::Chars(DBEditViagem, 8), b_Viagem})})),
           ui::Lay(
               new ui::GroupBox("gbComposicao", " Composição do Frete ", ctrc),
               ui::Column(
                   {ui::Row({ui::Caption("lblPesoFrete", "Frete Peso/Vol"),
                             ui::Chars(DBEditPesoFrete, 10),
                             ui::Caption("lblPrecoFrete", "Preço Frete"),
                             ui::Chars(DBEditPrecoFrete, 8), b_PrecoFrete,
                             ui::Grow(lblDescricaoPreco),
                             ui::Caption("lblTonelada", "Valor / Tonelada"),
                             ui::Chars(lblValorTonelada, 10)}),
                    ui::Row({ui::Caption("lblSubtotal", "Valor do Frete"),
                             ui::Chars(DBEditSubtotal, 10), ui::Caption("lblSecCat", "Sec/Cat"),
                             ui::Chars(DBEditSecCat, 8), ui::Caption("lblDespesas", "Despesas"),
                             ui::Chars(DBEditDespesas, 8), ui::Caption("lblPedagio", "Pedágio"),
                             ui::Chars(DBEditPedagio, 8), ui::Caption("lblOutros", "Outros"),
                             ui::Chars(DBEditOutros, 8), ui::Stretch()}),
                    ui::Row(
                        {ui::Caption("lblST", "Sit. Trib. ICMS"),
                         ui::Chars(DBEditSituacaoTributaria, 4),
                         ui::Caption("lblBase", "Base de Cálculo"),
                         ui::Chars(DBEditBaseCalculo, 10), ui::Caption("lblAliquota", "Alíquota"),
                         ui::Chars(DBEditAliquota, 6), ui::Caption("lblICMS", "Valor do ICMS"),
                         ui::Chars(DBEditValorICMS, 10), ui::Caption("lblReducao", "Aliquota Red"),
                         ui::Chars(DBEditAliquotaReducao, 6),
                         ui::Caption("lblTotal", "Total Prestação"), ui::Chars(DBEditTotal, 10),
                         ui::Caption("lblCFOP", "CFOP"), ui::Chars(DBEditCFOP, 7),
                         ui::Stretch()})})),
           ui::Stretch()}));
  ui::Lay(adicionais,
          ui::Column(
              {ui::Fields({{"lblColetaCaption",
                            "Local de Coleta",
                            {ui::Chars(DBEditColeta, 8), ui::Grow(lblColeta)}},
                           {"lblEntregaCaption",
                            "Local da Entrega",
                            {ui::Chars(DBEditEntrega, 8), ui::Grow(lblEntrega)}},
                           {"lblObservacoes", "Observações", {ui::Grow(DBMemoObservacao)}}}),
               ui::Row({b_ObservacaoPadrao, b_CondicoesTransporte, ui::Stretch()}),
               ui::Lay(new ui::GroupBox("gbSeguradora", "Seguradora", adicionais),
                       ui::Fields({{"lblRNTRC", "Nr. RNTRC", {ui::Chars(DBEditRNTRC, 12)}},
                                   {"lblSeguradora",
                                    "Seguradora",
                                    {ui::Chars(DBEditSeguradora, 40), ui::Stretch()}},
                                   {"lblApolice", "Nr. Apólice", {ui::Chars(DBEditApolice, 20)}},
                                   {"lblAverbacao", "Averbação", {ui::Chars(DBEditAverbacao, 20)}},
                                   {"lblResponsavel",
                                    "Responsável Seguro",
                                    {ui::Chars(cbResponsavelSeguro, 22)}}})),
               ui::Stretch()}));
  ui::Lay(
      notas,
      ui::Column(
          {ui::Lay(new ui::GroupBox("gbMercadoria", " Mercadoria Transportada ", notas),
                   // Two rows, so the page fits a 1366-pixel screen.
                   ui::Column(
                       {ui::Row({ui::Caption("lblNaturezaCaption", "Natureza da Carga"),
                                 ui::Chars(DBEditNatureza, 8), b_Natureza, ui::Grow(lblNatureza),
                                 ui::Caption("lblQuantidade", "Quantidade"),
                                 ui::Chars(DBEditQuantidade, 8),
                                 ui::Caption("lblUnidade", "Unidade Medida"),
                                 ui::Chars(cbUnidadeMedida, 10)}),
                        ui::Row({ui::Caption("lblEspecie", "Espécie"), ui::Chars(DBEditEspecie, 10),
                                 ui::Caption("lblPesoFatura", "Peso (Kg)"),
                                 ui::Chars(DBEditPesoFatura, 10), ui::Caption("lblM3", "M³ / L"),
                                 ui::Chars(DBEditM3, 8),
                                 ui::Caption("lblValorMercadoria", "Valor da Mercadoria"),
                                 ui::Chars(DBEditValorMercadoria, 10), ui::Stretch()})})),
           ui::Lay(new ui::GroupBox("gbNotas", "Dados Notas Fiscais Transportadas", notas),
                   ui::Column({ui::Row({b_IncluiNota, b_AlteraNota, b_ExcluiNota, ui::Stretch()}),
                               ui::Grow(DBGridNotas)}))}));
  ui::Lay(Client(), ui::Column({ui::Grow(PageControl1)}));
  // A new bill starts on its number, the first field of the page that FormShow brings to the
  // front.
  FirstTabField = DBEditNumero;
  // Lets the list ask for the focus by field name without knowing this form's controls. The
  // closure holds `this`, so it must be removed before the form dies.
  lista_.FocaCampo = [this](const std::string& campo) { FocaControleDoCampo(campo); };
}

TF_Fretes_CTRC_Detalhe::~TF_Fretes_CTRC_Detalhe() {
  // Cleared first, since the list lives on and would otherwise keep a callback into a destroyed
  // form.
  lista_.FocaCampo = nullptr;
  // This form's query and data source are in use by the invoice form, so it is deleted while they
  // still exist.
  delete F_Frete_CTRC_Nota;
  Q_FreteCTRCNota.Close();
  // The remaining controls point to data sources and lookup tables that are members here. C++
  // destroys members before the base class part, so the controls are taken down in the body, ahead
  // of both.
  DestroyControls();
}

// Gives the focus to the first control bound to the named field that can take it. If no control
// matches, the focus stays where it is.
void TF_Fretes_CTRC_Detalhe::FocaControleDoCampo(const std::string& campo) {
  for (QWidget* w : findChildren<QWidget*>()) {
    // This is a cross-cast from the widget to its data-binding side. It yields null for plain
    // labels, boxes and pages, which are skipped.
    auto* ligado = dynamic_cast<ui::DataBound*>(w);
    if (ligado == nullptr || ligado->Link.FieldName() != campo) continue;
    // A radio group takes the focus on its checked button, else on its first one.
    QWidget* alvo = w;
    if (w->focusPolicy() == Qt::NoFocus) {
      alvo = nullptr;
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->focusPolicy() == Qt::NoFocus) continue;
        // The first focusable button is held as a fallback and a checked one replaces it. With
        // three buttons and the second checked, alvo is the first, then the second, and the loop
        // stops.
        if (alvo == nullptr || b->isChecked()) alvo = b;
        if (b->isChecked()) break;
      }
      // A bound control that takes no focus and has no usable button is passed over, so another
      // control on the same field can still be found. NUMERO_CTRC, for one, is bound to both an
      // edit and a text.
      if (alvo == nullptr) continue;
    }
    // Focusing the pages on the way would run the exit of a field that has the focus already.
    if (!alvo->hasFocus()) kapro::FocaCampo(alvo);
    return;
  }
}

// Turns a null into 0 so sums need no checks. A caller that must tell an empty field from a real 0
// has to test IsNull itself, as NaturezaExit does for QUEMPAGA.
double TF_Fretes_CTRC_Detalhe::Numero(const char* nome) {
  const data::Field& f = Campo(nome);
  return f.IsNull() ? 0 : f.AsFloat();
}

// Reads the invoices again for the bill's current key. The parameter is set between Close and Open
// because the result belongs to the value bound at opening. FormShow gives a new bill its key
// before calling this, so the query then simply finds no rows.
void TF_Fretes_CTRC_Detalhe::AbreNotas() {
  Q_FreteCTRCNota.Close();
  Q_FreteCTRCNota.ParamByName("ID_FRETE_CTRC").SetValue(Campo("ID_FRETE_CTRC").Value());
  Q_FreteCTRCNota.Open();
  // The formats are applied to the fields of the freshly opened query, so they are set again at
  // each reopening.
  for (const char* c : {"BASE_CALCULO_ICMS", "VALOR_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST",
                        "VALOR_PRODUTOS", "VALOR_TOTAL_NF"})
    Q_FreteCTRCNota.FieldByName(c).DisplayFormat = ",0.00";
}

// Prepares the form for either a new bill, which gets its key, number, series and defaults, or a
// stored one, whose labels are filled by replaying the exit handlers. The common tail then sets
// visibility, invoices and locks from the field values, so it must stay after both branches.
void TF_Fretes_CTRC_Detalhe::FormShow() {
  TF_DetailGrid2::FormShow();
  data::DataSet& q = lista_.Q_Fretes;
  // Marks the opening phase. PrecoFreteExit leaves the toll alone while this is true and sets it
  // to false when it completes.
  InicForm = true;
  // NaturezaExit compares against this value. It must be taken before the replay below, so that an
  // unchanged nature does not choose the CFOP again.
  v_old_natureza_carga = Campo("ID_NATUREZA_CARGA").Value();
  PageControl1->setCurrentIndex(0);
  if (q.State() == data::DataSetState::Insert) {
    // The key is drawn now and not at saving, because AbreNotas binds it below and invoices are
    // tied to the bill through it.
    Campo("ID_FRETE_CTRC").SetAsFloat(ProximoSequencial(conn_, "KAPRO_PEC.SQ_FRETE_CTRC"));
    const data::DataSet& p = lista_.Q_Parametros;
    const bool cte = p.FieldByName("UTILIZA_CTE").AsString() == "1";
    const std::string ambiente = p.FieldByName("IDENTIFICACAO_AMBIENTE_CTE").AsString();
    const Variant empresa(lista_.EmpresaSelecionada());
    Variant numero;
    // Value "2" numbers through ProximoNumeroCTRC whatever UTILIZA_CTE says, while "1" needs
    // UTILIZA_CTE as well and asks the database function. In other cases `numero` stays empty and
    // the fallback below applies.
    if (ambiente == "2") {
      numero = ProximoNumeroCTRC(conn_, lista_.EmpresaSelecionada(),
                                 p.FieldByName("CONTROLA_CTRC_EMPRESA").AsString() == "1");
    } else if (cte && ambiente == "1") {
      numero = conn_.SelectValue("SELECT KAPRO_MAT.GERAR_NUMERO_CTE(:E) FROM DUAL", {empresa});
    }
    const data::Field& atual = Campo("NUMERO_CTRC");
    // The drawn number is used unless it is empty or the record already holds 0; in both those
    // cases the bill gets 1. A null NUMERO_CTRC with 1520 drawn gives 1520, and the same field
    // with nothing drawn gives 1.
    Campo("NUMERO_CTRC")
        .SetValue(!numero.IsNullOrEmpty() && (atual.IsNull() || atual.AsFloat() != 0) ? numero
                                                                                      : Variant(1));
    if (cte && ambiente == "1") {
      Campo("SERIE").SetValue(p.FieldByName("SERIE_CTE").Value());
    } else {
      // Outside that case the series comes from the category configured for outgoing freight of
      // this company. With no such row, or an empty series, "U" is used.
      const Variant serie = conn_.SelectValue(
          "SELECT C.SERIE FROM KAPRO_VEN.PARAMETROS P JOIN KAPRO_VEN.CATEGORIA_PEDIDO C ON "
          "C.SEQUENCIAL_CATEGORIA_PEDIDO = P.CATEGORIA_FRETE_SAIDA WHERE P.CODIGO_EMPRESA = :E",
          {empresa});
      Campo("SERIE").SetValue(serie.IsNullOrEmpty() ? Variant("U") : serie);
    }
    // DateOf drops the time of day, so the issue date is stored as a whole day.
    Campo("DATA_EMISSAO").SetAsDateTime(DateOf(Now()));
    DBEditPlaca->SetEditMask("lll 9a99");
    // The defaults match the radio values: 0 selects "Pago" and 3 selects "Sebo". A price chosen
    // later may replace TIPO_PRECO with its own type.
    Campo("QUEMPAGA").SetAsFloat(0);
    Campo("TIPO_PRECO").SetAsFloat(3);
  } else {
    // Only a stored 0 skips a handler; a null passes the test, so each handler called below has to
    // cope with a null code. The lookups do, because an SQL comparison with null matches no row.
    auto preenchido = [this](const char* c) {
      return Campo(c).IsNull() || Campo(c).AsFloat() != 0;
    };
    if (preenchido("ID_ENTIDADE_REMETENTE")) RemetenteExit();
    // The argument true records this recipient as the loaded one and keeps the address stored in
    // the bill, which may differ from the entity's register.
    if (preenchido("ID_ENTIDADE_DESTINATARIO")) DestinatarioExit(true);
    if (preenchido("ID_NATUREZA_CARGA")) NaturezaExit();
    if (preenchido("ID_CIDADE_PLACA")) CidadeExit("ID_CIDADE_PLACA", lblCidadePlaca);
    if (preenchido("ID_PRECO_FRETE")) PrecoFreteExit();
    if (preenchido("ID_CIDADE_COLETA")) CidadeExit("ID_CIDADE_COLETA", lblColeta);
    if (preenchido("ID_CIDADE_ENTREGA")) CidadeExit("ID_CIDADE_ENTREGA", lblEntrega);
    // The properties come after RemetenteExit and DestinatarioExit because they write to the same
    // labels. Run earlier, the property's documents and the sender's address would be covered by
    // the entity's.
    if (Campo("PROPRIEDADE_RURAL_REMETENTE").AsString() == "1" &&
        preenchido("ID_PROPRIEDADE_REMETENTE"))
      PropriedadeRemetenteExit();
    if (Campo("PROPRIEDADE_RURAL_DESTINATARIO").AsString() == "1" &&
        preenchido("ID_PROPRIEDADE_DESTINATARIO"))
      PropriedadeDestinatarioExit(true);
  }
  // Runs after the record is loaded, so the property edits and buttons appear or hide according to
  // the stored check boxes.
  RuralClick();
  AbreNotas();
  // Marca, plate, state and trailer plate are open for typing only when no vehicle code is set.
  // With a code they come from the vehicle's register.
  HabilitaBotoesVeiculo(Campo("CODIGO_VEICULO").IsNull());
  const bool liberado = Campo("LIBERADO").AsString() == "1";
  // A released bill has its first two pages disabled whole. The third is disabled control by
  // control, so its invoice grid still works for viewing.
  PageControl1->widget(0)->setEnabled(!liberado);
  PageControl1->widget(1)->setEnabled(!liberado);
  for (QWidget* w : {static_cast<QWidget*>(DBEditNatureza), static_cast<QWidget*>(DBEditQuantidade),
                     static_cast<QWidget*>(DBEditEspecie), static_cast<QWidget*>(DBEditPesoFatura),
                     static_cast<QWidget*>(DBEditM3), static_cast<QWidget*>(DBEditValorMercadoria)})
    w->setEnabled(!liberado);
  for (ui::SpeedButton* b : {b_IncluiNota, b_AlteraNota, b_ExcluiNota}) b->setEnabled(!liberado);
}

void TF_Fretes_CTRC_Detalhe::IncluiNota() {
  data::DataSet& q = lista_.Q_Fretes;
  // The bill must be in the table before an invoice refers to it, so pending edits are stored
  // first. Edit() then puts the dataset back in edit state, and the clerk can go on changing the
  // bill afterwards.
  if (q.State() == data::DataSetState::Insert || q.State() == data::DataSetState::Edit) {
    Grava();
    q.Edit();
  }
  // Opened with the bill's key before the invoice form adds to it, and again afterwards so the
  // grid shows what is now stored.
  AbreNotas();
  F_Frete_CTRC_Nota->NovoRegistro(Q_FreteCTRCNota);
  AbreNotas();
}

void TF_Fretes_CTRC_Detalhe::AlteraNota() {
  // With no invoices there is no current row to edit, and the call only reads the list again. That
  // final reading also runs after a change that was given up.
  if (!Q_FreteCTRCNota.IsEmpty()) F_Frete_CTRC_Nota->AlteraRegistro(Q_FreteCTRCNota);
  AbreNotas();
}

void TF_Fretes_CTRC_Detalhe::ExcluiNota() {
  // The same guard applies to deletion. Reopening afterwards takes the removed row out of the
  // grid.
  if (!Q_FreteCTRCNota.IsEmpty()) F_Frete_CTRC_Nota->ExcluiRegistro(Q_FreteCTRCNota);
  AbreNotas();
}

// Fills labels only and writes nothing to the bill, so FormShow can call it on a stored record
// without changing it.
void TF_Fretes_CTRC_Detalhe::RemetenteExit() {
  auto st = conn_.Prepare(
      "SELECT NOME, ENDERECO || ' ' || NUMERO, CIDADE, UF, CPF_CNPJ, RG_INSCRICAO FROM "
      "KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :E");
  st->SetParam("E", Campo("ID_ENTIDADE_REMETENTE").Value());
  st->Execute();
  // An unknown or null code leaves the labels as they were. Emptying them for a refused code is
  // the task of the limpa action declared with the field.
  if (!st->Next()) return;
  lblNomeRemetente->setText(Q(st->Value(0)));
  lblEnderecoRemetente->setText(Q(st->Value(1)));
  lblCidadeRemetente->setText(Q(st->Value(2)));
  lblUFRemetente->setText(Q(st->Value(3)));
  lblCNPJRemetente->setText(Q(st->Value(4)));
  lblInscricaoRemetente->setText(Q(st->Value(5)));
}

// The recipient's address is stored in the bill and can be changed there, so it is copied from the
// entity only for a new bill or for a recipient other than the loaded one. A bill opened with
// entity 40 keeps its address when the field is left unchanged; typing 52 copies the address of
// 52.
void TF_Fretes_CTRC_Detalhe::DestinatarioExit(bool carregado) {
  if (carregado) destinatario_carregado_ = Campo("ID_ENTIDADE_DESTINATARIO").Value();
  auto st = conn_.Prepare(
      "SELECT NOME, ENDERECO || ' ' || NUMERO, CIDADE, UF, TIPO_ENTIDADE, CPF_CNPJ, RG_INSCRICAO "
      "FROM KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :E");
  st->SetParam("E", Campo("ID_ENTIDADE_DESTINATARIO").Value());
  st->Execute();
  if (!st->Next()) return;
  lblNomeDestinatario->setText(Q(st->Value(0)));
  // Codes are compared as text, which lets a null count as an empty string instead of needing a
  // separate case.
  const bool outro =
      lista_.Q_Fretes.State() == data::DataSetState::Insert ||
      Campo("ID_ENTIDADE_DESTINATARIO").Value().AsString() != destinatario_carregado_.AsString();
  if (outro && !carregado) {
    Campo("ENDERECO_DESTINATARIO").SetValue(st->Value(1));
    Campo("CIDADE_DESTINATARIO").SetValue(st->Value(2));
    Campo("UF_DESTINATARIO").SetValue(st->Value(3));
  }
  // Name and documents are labels and are refreshed on each successful lookup, including the one
  // at opening.
  lblCNPJDestinatario->setText(Q(st->Value(5)));
  lblInscricaoDestinatario->setText(Q(st->Value(6)));
  // The type of entity decides whether the address may be typed over. Type "E" opens the three
  // fields and other types make them read-only, holding what was copied from the register.
  const bool editavel = st->Value(4).AsString() == "E";
  for (ui::DBEdit* e : {DBEditEnderecoDestinatario, DBEditCidadeDestinatario, DBEditUFDestinatario})
    e->SetReadOnly(!editavel);
}

// Requires the nature, shows its description and, when it differs from the one the bill was opened
// with, picks the CFOP from the states of sender and recipient. Sender and recipient must be
// filled before a new nature is accepted.
void TF_Fretes_CTRC_Detalhe::NaturezaExit() {
  if (Campo("ID_NATUREZA_CARGA").IsNull()) {
    Informa("A Natureza da Carga é de preenchimento Obrigatório!");
    DBEditNatureza->setFocus();
    Abort();
  }
  // The description is shown before the comparison below, so opening a stored bill still fills the
  // label although its nature has not changed.
  lblNatureza->setText(Q(conn_.SelectValue(
      "SELECT DESCRICAO FROM KAPRO_PEC.NATUREZA_CARGA WHERE ID_NATUREZA_CARGA = :N",
      {Campo("ID_NATUREZA_CARGA").Value()})));
  v_new_natureza_carga = Campo("ID_NATUREZA_CARGA").Value();
  // The comparison is with the value at opening, not with the previous exit. The state checks and
  // the CFOP lookup are skipped for an unchanged nature, which protects a CFOP already stored in
  // the bill.
  if (v_new_natureza_carga.AsString() == v_old_natureza_carga.AsString()) return;
  const std::string ufRemetente = UFRemetente(),
                    ufDestinatario = Campo("UF_DESTINATARIO").AsString();
  // A dash counts as no state at all. Abort is what ends the handler, since the query below needs
  // both states.
  if (ufRemetente.empty() || ufRemetente == "-") {
    Informa("U.F. do Remetente inexistente ou não Informado!");
    Abort();
  }
  if (ufDestinatario.empty() || ufDestinatario == "-") {
    Informa("U.F. do Destinatário inexistente ou não Informado!");
    Abort();
  }
  const double quemPaga = Numero("QUEMPAGA");
  // Null is tested apart because Numero would turn it into 0, which is the valid choice "Pago".
  if (Campo("QUEMPAGA").IsNull() || quemPaga < 0 || quemPaga > 3) {
    Informa("Tipo de Frete(Pago/A Pagar) não Informado!");
    Abort();
  }
  // MIN makes the choice repeatable when several operations fit the pair of states: of 5353 and
  // 5932 it takes 5353. With no match it returns a single null, and the CFOP in the bill is left
  // alone. The EXISTS tests leave out states that are not registered.
  const Variant cfop = conn_.SelectValue(
      "SELECT MIN(N.CODIGO_NATUREZA_OPERACAO) FROM KAPRO_VEN.NATUREZA_OPERACAO_FRETE N WHERE "
      "N.UF_REMETENTE = :R AND N.UF_DESTINATARIO = :D AND EXISTS (SELECT 1 FROM KAPRO_MAT.ESTADO "
      "E WHERE E.UF = N.UF_REMETENTE) AND EXISTS (SELECT 1 FROM KAPRO_MAT.ESTADO E WHERE E.UF = "
      "N.UF_DESTINATARIO)",
      {Variant(ufRemetente), Variant(ufDestinatario)});
  if (!cfop.IsNullOrEmpty()) Campo("CODIGO_NATUREZA_OPERACAO").SetValue(cfop);
}

void TF_Fretes_CTRC_Detalhe::HabilitaBotoesVeiculo(bool Habilita) {
  for (ui::DBEdit* e : {DBEditMarca, DBEditPlaca, DBEditUFPlaca, DBEditPlacaCarreta})
    e->setEnabled(Habilita);
  // The city is only ever enabled here, never disabled. It is not part of the vehicle's register,
  // so it stays open for typing, and VeiculoExit relies on that to move the focus there.
  if (Habilita) DBEditCidadePlaca->setEnabled(true);
}

// Takes brand and plates from the vehicle's register and locks them, or opens them for typing when
// there is no code or the code is refused. An empty code keeps the values already typed.
void TF_Fretes_CTRC_Detalhe::VeiculoExit() {
  auto habilita = [this](bool h) { HabilitaBotoesVeiculo(h); };
  if (DBEditVeiculo->Text().empty()) {
    habilita(true);
    return;
  }
  const Variant descricao = conn_.SelectValue(
      "SELECT /*PRG#4233*/ SUBSTR(KAPRO_FRO.DESCRICAO_EQUIPAMENTO(:V), 1, 30) FROM DUAL",
      {Campo("CODIGO_VEICULO").Value()});
  if (descricao.IsNullOrEmpty()) {
    // Nothing of the vehicle the refused code replaced stays beside it.
    for (const char* campo :
         {"DESCRICAO_VEICULO", "MARCA_VEICULO", "PLACA", "UF_PLACA_V", "PLACA_CARRETA"})
      Campo(campo).Clear();
    Informa("O veículo informado não existe cadastrado no módulo patrimonial!",
            ui::MsgDlgType::Error);
    // The focus returns to the code so it can be corrected. The plate fields open as well, so an
    // unregistered vehicle can be described by hand once the code is removed.
    DBEditVeiculo->setFocus();
    habilita(true);
    return;
  }
  Campo("DESCRICAO_VEICULO").SetValue(descricao);
  // The focus moves before the plate fields are disabled at the end. Otherwise one of them could
  // hold it at that moment, and Qt would pass it on to some other control.
  DBEditCidadePlaca->setFocus();
  auto st = conn_.Prepare(
      "SELECT SUBSTR(M.DESCRICAO, 1, 15), E.PLACA, E.UF_PLACA, E.PLACA_CARRETA FROM "
      "KAPRO_FRO.EQUIPAMENTO E LEFT JOIN KAPRO_FRO.MARCA M ON M.CODIGO_MARCA = E.CODIGO_MARCA "
      "WHERE E.CODIGO_EQUIPAMENTO = :V");
  st->SetParam("V", Variant(Numero("CODIGO_VEICULO")));
  st->Execute();
  // Having a description does not guarantee a row here, so the fields are filled only if one is
  // found. The LEFT JOIN keeps a vehicle without a brand, which then gets a null MARCA_VEICULO.
  if (st->Next()) {
    Campo("MARCA_VEICULO").SetValue(st->Value(0));
    Campo("PLACA").SetValue(st->Value(1));
    Campo("UF_PLACA_V").SetValue(st->Value(2));
    Campo("PLACA_CARRETA").SetValue(st->Value(3));
  }
  habilita(false);
}

// Loads the chosen price, then recomputes the freight and the total. FormShow calls it as well, so
// opening a stored bill with a price computes its subtotal from the price now in the table.
void TF_Fretes_CTRC_Detalhe::PrecoFreteExit() {
  if (Numero("ID_PRECO_FRETE") != 0) {
    auto st = conn_.Prepare(
        "SELECT FRETE, CIDADE, TIPO_FRETE, VALOR_PEDAGIO FROM KAPRO_PEC.PRECO_FRETE WHERE "
        "SEQUENCIAL_PRECO_FRETE = :P AND CODIGO_EMPRESA = :E");
    st->SetParam("P", Campo("ID_PRECO_FRETE").Value());
    st->SetParam("E", Variant(lista_.EmpresaSelecionada()));
    st->Execute();
    if (!st->Next()) {
      Informa("Código preço frete inválido", ui::MsgDlgType::Error);
      // The code is cleared before the handler ends, so the refused price does not stay in the
      // record.
      Campo("ID_PRECO_FRETE").SetValue(Variant::Null());
      DBEditPrecoFrete->setFocus();
      Abort();
    }
    // Kept in a member because SubtotalEnter uses it again when only the weight changes. A price
    // without a value counts as 0, which leaves the subtotal as it is.
    Valor_Frete = st->Value(0).IsNullOrEmpty() ? 0 : st->Value(0).AsFloat();
    lblDescricaoPreco->setText(Q(st->Value(1)));
    // The price dictates the type of freight when it has one; otherwise the choice in the radio
    // group stands.
    if (!st->Value(2).IsNullOrEmpty()) Campo("TIPO_PRECO").SetValue(st->Value(2));
    // Another price chosen after the form opened brings its toll.
    if (!InicForm && Campo("ID_PRECO_FRETE").Value() != v_old_id_preco_frete)
      Campo("VALOR_PEDAGIO").SetAsFloat(st->Value(3).IsNullOrEmpty() ? 0 : st->Value(3).AsFloat());
    lblValorTonelada->setText(QString::fromStdString(FormatFloat("###,##0.00", Valor_Frete)));
    SubtotalEnter();
    Calcula_Total();
  } else {
    // Without a price SubtotalEnter does nothing, so a freight value typed by hand survives later
    // changes of weight.
    Valor_Frete = 0;
  }
  // Reached with a valid price and with none, but not after a refused code, since Abort leaves
  // earlier.
  InicForm = false;
}

void TF_Fretes_CTRC_Detalhe::SubtotalEnter() {
  const double peso = Numero("PESO_FRETE");
  if (Valor_Frete > 0 && peso > 0)
    Campo("VALOR_SUBTOTAL")
        .SetAsFloat(ArredondaValor(2, ArredondaValor(3, peso / 1000 * Valor_Frete)));
}

// The checks use the text as displayed, with a decimal comma, while the calculation uses the field
// values. A base of 1000 at 12 gives 120. If either text is empty or "0,00", VALOR_ICMS keeps its
// previous value.
void TF_Fretes_CTRC_Detalhe::AliquotaExit() {
  const std::string base = DBEditBaseCalculo->Text(), aliquota = DBEditAliquota->Text();
  if (!base.empty() && !aliquota.empty() && base != "0,00" && aliquota != "0,00")
    Campo("VALOR_ICMS").SetAsFloat(Numero("BASE_CALCULO") * (Numero("ALIQUOTA") / 100));
}

// The base is the sum of the five parts, and null parts count as 0. A freight of 1000 with a toll
// of 50 gives a base of 1050; with tax of 126 the total is 1176 if ICMS_PAGO_TOMADOR is set, and
// 1050 if not. VALOR_ICMS is only read here, so it must be set beforehand.
void TF_Fretes_CTRC_Detalhe::Calcula_Total() {
  const double soma = Numero("VALOR_SEC_CAT") + Numero("VALOR_SUBTOTAL") +
                      Numero("VALOR_DESPESAS") + Numero("VALOR_PEDAGIO") + Numero("VALOR_OUTROS");
  Campo("BASE_CALCULO").SetAsFloat(soma);
  const data::Field& tomador = lista_.Q_Parametros.FieldByName("ICMS_PAGO_TOMADOR");
  const bool comICMS = !tomador.IsNull() && tomador.AsFloat() != 0;
  Campo("VALOR_TOTAL").SetAsFloat(comICMS ? soma + Numero("VALOR_ICMS") : soma);
}

// Shared by the cities of plate, collection and delivery: the caller names the field to read and
// the label to fill. A code that is not found leaves the label unchanged.
void TF_Fretes_CTRC_Detalhe::CidadeExit(const char* campo, ui::Label* rotulo) {
  auto st =
      conn_.Prepare("SELECT DESCRICAO || ' - ' || UF FROM KAPRO_FIN.CIDADE WHERE ID_CIDADE = :C");
  st->SetParam("C", Campo(campo).Value());
  st->Execute();
  if (st->Next()) rotulo->setText(Q(st->Value(0)));
}

// The consignee has no labels: what is found goes into fields of the bill. Name and documents are
// refreshed on each exit, but the address is copied only for a new bill or a changed code, so an
// address already stored is kept.
void TF_Fretes_CTRC_Detalhe::ConsignatarioExit() {
  auto st = conn_.Prepare(
      "SELECT NOME, ENDERECO || ' ' || NUMERO, CIDADE, UF, CPF_CNPJ, RG_INSCRICAO FROM "
      "KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :E");
  st->SetParam("E", Campo("ID_ENTIDADE_CONSIGNATARIO").Value());
  st->Execute();
  if (!st->Next()) return;
  Campo("NOME_CONSIGNATARIO").SetValue(st->Value(0));
  // OldValue is the dataset's value from before the edit, so this handler needs no remembered
  // member like the one the recipient uses.
  if (lista_.Q_Fretes.State() == data::DataSetState::Insert ||
      Campo("ID_ENTIDADE_CONSIGNATARIO").Value().AsString() !=
          Campo("ID_ENTIDADE_CONSIGNATARIO").OldValue().AsString()) {
    Campo("ENDERECO_CONSIGNATARIO").SetValue(st->Value(1));
    Campo("CIDADE_CONSIGNATARIO").SetValue(st->Value(2));
    Campo("UF_CONSIGNATARIO").SetValue(st->Value(3));
  }
  Campo("CPF_CNPJ_CONSIGNATARIO").SetValue(st->Value(4));
  Campo("RG_INSC_CONSIGNATARIO").SetValue(st->Value(5));
}

// The reduction rate can be typed only if the tax situation has a non-zero reduction type. An
// empty or unknown situation disables it. Only the enabled state changes, and the value in the
// field stays.
void TF_Fretes_CTRC_Detalhe::SituacaoTributariaExit() {
  const Variant reducao = conn_.SelectValue(
      "SELECT CODIGO_TIPO_REDUCAO FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE "
      "CODIGO_SITUACAO_TRIBUTARIA = :S",
      {Campo("SITUACAO_TRIBUTACAO_ICMS").Value()});
  DBEditAliquotaReducao->setEnabled(!reducao.IsNullOrEmpty() && reducao.AsFloat() != 0);
}

// An empty state is accepted. Anything else must exist in the table of states, and the check reads
// the edit's text, not the field.
void TF_Fretes_CTRC_Detalhe::UFPlacaExit() {
  const std::string uf = DBEditUFPlaca->Text();
  if (uf.empty()) return;
  if (conn_.SelectValue("SELECT 1 FROM KAPRO_MAT.ESTADO WHERE UF = :U", {Variant(uf)})
          .IsNullOrEmpty()) {
    Informa("Unidade de Federação não localizada! Verifique se foi informada corretamente.");
    DBEditUFPlaca->setFocus();
    Abort();
  }
}

void TF_Fretes_CTRC_Detalhe::ObservacaoPadrao() {
  const std::string texto = Campo("OBSERVACAO").AsString();
  // The limit applies to the text already there and counts characters, not bytes, so an accented
  // letter counts once. With 92 characters the standard text is still added; with 93 it is
  // refused.
  if (Utf8Length(texto) > 92) {
    Informa("Não há espaço suficiente para colar a Observação padrão!!!");
    return;
  }
  AcrescentaLinha(lista_.Q_Parametros.FieldByName("OBSERVACAO_CTRC").AsString());
}

void TF_Fretes_CTRC_Detalhe::AcrescentaLinha(const std::string& linha) {
  const std::string texto = Campo("OBSERVACAO").AsString();
  // The line break goes in only between two texts, so an empty observation does not begin with a
  // blank line.
  Campo("OBSERVACAO").SetAsString(texto.empty() ? linha : texto + "\n" + linha);
}

// Looks up the conservation of the goods only when the bill carries one of the company's own
// invoices and its number is filled.
void TF_Fretes_CTRC_Detalhe::CondicoesTransporte() {
  std::string linha;
  if (Campo("NOTA_PROPRIA").AsString() == "1" && !Campo("NOTA_SAIDA_TRANSPORTADA").IsNull()) {
    // Frozen sorts before chilled, so it wins.
    const Variant conservacao = conn_.SelectValue(
        "SELECT MIN(TRIM(T.DESCRICAO)) FROM KAPRO_MAT.NOTA_SAIDA N JOIN "
        "KAPRO_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA JOIN "
        "KAPRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO JOIN "
        "KAPRO_VEN.TIPO_CONSERVACAO T ON T.ID_TIPO_CONSERVACAO = PR.ID_TIPO_CONSERVACAO WHERE "
        "N.NOTA_SAIDA = :N AND TRIM(T.DESCRICAO) IN ('RESFRIADO', 'CONGELADO')",
        {Variant(FormatFloat("0", Numero("NOTA_SAIDA_TRANSPORTADA")))});
    if (conservacao.AsString() == "CONGELADO")
      linha = "MANTER CONGELADO DE -25C A -15C ";
    else if (conservacao.AsString() == "RESFRIADO")
      linha = "MANTER RESFRIADO DE 0C A 5C ";
  }
  AcrescentaLinha(linha);
}

// Shows each property edit and its button only while its box is checked. Unchecking also removes
// the property from the bill, so a hidden value is not saved.
void TF_Fretes_CTRC_Detalhe::RuralClick() {
  const bool editando = lista_.Q_Fretes.State() == data::DataSetState::Insert ||
                        lista_.Q_Fretes.State() == data::DataSetState::Edit;
  for (auto [caixa, campo, edit, botao] :
       {std::tuple{cbRuralRemetente, "ID_PROPRIEDADE_REMETENTE", DBEditPropriedadeRemetente,
                   b_PropriedadeRemetente},
        std::tuple{cbRuralDestinatario, "ID_PROPRIEDADE_DESTINATARIO",
                   DBEditPropriedadeDestinatario, b_PropriedadeDestinatario}}) {
    const bool rural = caixa->isChecked();
    edit->setVisible(rural);
    botao->setVisible(rural);
    // The field is written only in an editing state, because FormShow calls this too. The null
    // test avoids marking the record as changed when there is nothing to clear.
    if (!rural && editando && !Campo(campo).IsNull()) Campo(campo).SetValue(Variant::Null());
  }
}

// Puts the property's address and documents in place of the sender's in the same labels. If the
// property cannot be opened, the entity's data stays on display.
void TF_Fretes_CTRC_Detalhe::PropriedadeRemetenteExit() {
  if (!lista_.AbrePropriedade(Campo("ID_PROPRIEDADE_REMETENTE").Value())) return;
  // This query belongs to the list and is shared with the recipient's handler, so its values are
  // read before another property is opened.
  data::Query& p = lista_.Q_PropriedadeRural;
  lblEnderecoRemetente->setText(Q(p.FieldByName("Propriedade").Value()));
  lblCidadeRemetente->setText(Q(p.FieldByName("Cidade").Value()));
  lblUFRemetente->setText(Q(p.FieldByName("UF").Value()));
  lblCNPJRemetente->setText(Q(p.FieldByName("CPF").Value()));
  lblInscricaoRemetente->setText(Q(p.FieldByName("Inscricao").Value()));
}

// Follows the same rule as DestinatarioExit: true records the loaded property and keeps the stored
// address. Later exits copy the address only for a new bill or a different property, while the
// document labels are refreshed either way.
void TF_Fretes_CTRC_Detalhe::PropriedadeDestinatarioExit(bool carregado) {
  if (carregado) propriedade_carregada_ = Campo("ID_PROPRIEDADE_DESTINATARIO").Value();
  if (!lista_.AbrePropriedade(Campo("ID_PROPRIEDADE_DESTINATARIO").Value())) return;
  data::Query& p = lista_.Q_PropriedadeRural;
  const bool outra =
      lista_.Q_Fretes.State() == data::DataSetState::Insert ||
      Campo("ID_PROPRIEDADE_DESTINATARIO").Value().AsString() != propriedade_carregada_.AsString();
  if (outra && !carregado) {
    Campo("ENDERECO_DESTINATARIO").SetValue(p.FieldByName("Propriedade").Value());
    Campo("CIDADE_DESTINATARIO").SetValue(p.FieldByName("Cidade").Value());
    Campo("UF_DESTINATARIO").SetValue(p.FieldByName("UF").Value());
  }
  lblCNPJDestinatario->setText(Q(p.FieldByName("CPF").Value()));
  lblInscricaoDestinatario->setText(Q(p.FieldByName("Inscricao").Value()));
}

// Runs the search that belongs to an edit, stores the choice in the bill and then runs the field's
// exit, because the focus may never have left the field.
void TF_Fretes_CTRC_Detalhe::PesquisaCampo(ui::DBEdit* campo) {
  const auto b = std::find_if(buscas_.begin(), buscas_.end(),
                              [campo](const Busca& x) { return x.campo == campo; });
  // A locked field cannot be changed through its search either. On a released bill the disabled
  // pages make isEnabled false, so the dataset is not put into edit below.
  if (b == buscas_.end() || campo->ReadOnly() || !campo->isEnabled()) return;
  Variant v;
  // Word searches pass their SQL with the :WordSearch parameter to one dialog. The others hand
  // over a complete SELECT and a default column, so `padrao` has no effect on rows flagged for
  // word search.
  if (b->palavra) {
    TF_PesquisaGlobal pesquisa(&conn_, this);
    pesquisa.Query.SQL.SetText(b->sql());
    pesquisa.ResultField = b->resultado;
    pesquisa.WordSearch = true;
    v = pesquisa.Open();
  } else {
    TF_PesquisaGlobal2 pesquisa(&conn_, this);
    PesquisaArgs a;
    a.SQL = b->sql();
    a.DefaultField = b->padrao;
    a.ResultField = b->resultado;
    v = pesquisa.Open(a);
  }
  if (v.IsNullOrEmpty()) {
    // Without a choice the bill stays as it is. The tax situation still runs its exit, which sets
    // the reduction rate's enabled state again.
    if (b->sempre) b->saida();
    return;
  }
  data::DataSet& q = lista_.Q_Fretes;
  // A dataset that is only browsing must enter edit state before a field can be written. This also
  // lets the wrapped exits pass their state check.
  if (q.State() != data::DataSetState::Insert && q.State() != data::DataSetState::Edit) q.Edit();
  // The value goes to the dataset, and the bound edit follows from it. Handlers that read the
  // edit's text, such as VeiculoExit, depend on that refresh.
  q.FieldByName(campo->Link.FieldName()).SetValue(v);
  b->saida();
}

void AbreDetalheFrete(TF_Fretes_CTRC& lista, bool novo) {
  // The form is a local object with the list as owner, so it is destroyed on return, before the
  // list. It is built anew for each opening, which gives its flags and remembered codes a fresh
  // start.
  TF_Fretes_CTRC_Detalhe detalhe(lista, &lista);
  if (novo)
    detalhe.NovoRegistro(lista.Q_Fretes);
  else
    detalhe.AlteraRegistro(lista.Q_Fretes);
  // The list is filtered again after the bill was added or changed, so it reflects the new values.
  lista.FiltrarTipo();
}

namespace {

// A bill of today's list opened as "&Altera" opens it.
const RegistraForm kRegistro(
    "TF_Fretes_CTRC_Detalhe", {"ID_FRETE_CTRC"}, [](db::Connection& conn, const ArgumentosForm& a) {
      // The registry calls this with the bill's key. A list form is built first because the detail
      // form has no dataset of its own, and its FormShow runs before the search so that Q_Fretes
      // is ready. It is local and outlives the detail form opened below.
      TF_Fretes_CTRC f(conn);
      f.FormShow();
      // The detail form edits the current row, so the bill must be found first. Without this
      // check, a missing key would open whichever row happened to be current.
      if (!f.Q_Fretes.Locate("ID_FRETE_CTRC", {Variant(ArgumentoNumero(a, "ID_FRETE_CTRC"))}))
        throw Exception("não há conhecimento pendente de hoje " + a.at("ID_FRETE_CTRC"));
      AbreDetalheFrete(f, false);
    });

}  // namespace

}  // namespace kapro::frete
