// The billing form's billing-date control and load-list closing, and what it hands to other
// areas: the e-document manager, MDF-e generation, trip monitoring, the CT-e platform, the XML
// and DANFE export of invoices and the delivery order.
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "billing/faturamento/U_Faturamento.h"
#include "billing/faturamento/sql_faturamento.h"
#include "billing/faturamento/telas_externas.h"
#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "framework/app/rotinas_configuradas.h"
#include "framework/db/clausula_in.h"
#include "framework/db/helpers.h"
#include "framework/db/sql_text.h"
#include "framework/reports/U_Preview.h"
#include "freight/U_IntegracaoMonitoramentoViagens.h"
#include "freight/U_MultiCTe.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modal.h"

namespace kapro {

namespace {

namespace fs = std::filesystem;

// Control never comes back from here: Abort() ends the action once the message is acknowledged. A
// check can therefore be one statement, and the lines after it may rely on the condition it
// tested.
[[noreturn]] void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  Abort();
}

// Any answer other than Yes counts as a refusal.
bool Confirma(const std::string& texto) {
  return ui::MessageDlg(texto, ui::MsgDlgType::Confirmation,
                        {ui::ModalResult::Yes, ui::ModalResult::No}) == ui::ModalResult::Yes;
}

// Existence test: true when the statement, with its single named parameter bound, returns at least
// one row.
bool TemLinha(db::Connection& conn, const char* sql, const std::string& parametro,
              const Variant& valor) {
  return !AbreConsulta(conn, std::vector<std::string>{sql}, {{parametro, valor}})->IsEmpty();
}

// Ticked rows of a grid: the value of `coluna` of each, in grid order.
std::vector<Variant> Marcados(ui::DBGrid* grade, const char* marca, const char* coluna) {
  std::vector<Variant> valores;
  // Works on the grid's model and not on the dataset, so the dataset cursor stays where it is. A
  // row counts as ticked when its mark column reads "1".
  ui::DataSetModel* m = grade->Model();
  const int c = m->ColumnIndex(marca), v = m->ColumnIndex(coluna);
  for (int linha = 0; linha < m->rowCount(); ++linha)
    if (m->Text(linha, c) == "1") valores.push_back(m->Value(linha, v));
  return valores;
}

// Exactly 44 ASCII digits, so an empty key, a formatted one or one with 43 digits fails. The
// export uses the key as a file name, which this test also keeps free of blanks and separators.
bool ChaveDeAcesso(const std::string& chave) {
  return chave.size() == 44 &&
         std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "Ordem de Entrega": A4 portrait, a group per load list on a page of its own.
void MontaOrdemEntrega(print::BandReport& rp, db::Connection& conn) {
  using print::Align;
  using print::ReportItem;
  rp.Title = "Ordem de Entrega";
  rp.marginLeft = rp.marginRight = rp.marginTop = 6.35;
  rp.marginBottom = 19.05;
  const print::ReportFont titulo{"DejaVu Sans", 13, true};
  const print::ReportFont numero{"DejaVu Sans", 12, true};
  const print::ReportFont negrito{"DejaVu Sans", 8, true};
  const print::ReportFont normal{"DejaVu Sans", 8};
  // Read once the margins are set; the header frame, the declaration and the written-out date span
  // this width.
  const double largura = rp.BandWidth();
  auto rotulo = [&](std::vector<ReportItem>& itens, const std::string& nome,
                    const std::string& texto, double x, double y, double w) {
    itens.push_back(ReportItem::Label(nome, texto, QRectF(x, y, w, 4), negrito));
  };
  auto campo = [&](std::vector<ReportItem>& itens, const std::string& nome, double x, double y,
                   double w, Align a = Align::Left) {
    // The item is named "db" plus the column, so CNPJ_CLIENTE becomes dbCNPJ_CLIENTE. The
    // signature block prints some of the same columns again and therefore builds its items by hand
    // under other names.
    itens.push_back(ReportItem::Field("db" + nome, nome, QRectF(x, y, w, 4), normal, a));
  };
  // Page header: the company's box.
  rp.pageHeader.height = 34;
  auto& cab = rp.pageHeader.items;
  ReportItem moldura;
  moldura.name = "shpCabecalho";
  moldura.kind = print::ItemKind::Frame;
  moldura.rect = QRectF(0, 0, largura, 32);
  cab.push_back(moldura);
  ReportItem logo;
  // BeforePrint looks the item up by this name to put the image in, so both places must change
  // together.
  logo.name = "ppImage1";
  logo.kind = print::ItemKind::Image;
  logo.rect = QRectF(2, 2, 36, 20);
  cab.push_back(logo);
  cab.push_back(ReportItem::Label("lblTitulo", "Ordem de Entrega", QRectF(60, 2, 80, 7), titulo,
                                  Align::Center));
  cab.push_back(ReportItem::Label("lblNumero", "Nº", QRectF(150, 2, 8, 6), numero));
  ReportItem nr = ReportItem::Field("dbNumero", "SEQUENCIAL_ROMANEIO", QRectF(158, 2, 38, 6),
                                    numero, Align::Right);
  // Thousands separator and no decimals, for positive and negative numbers alike.
  nr.format = "#,0;-#,0";
  cab.push_back(nr);
  rotulo(cab, "lblData", "Data", 150, 9, 10);
  ReportItem data = ReportItem::Field("dbData", "DATA_SAIDA_ROMANEIO", QRectF(160, 9, 36, 4),
                                      normal, Align::Right);
  data.format = "dd/mm/yyyy";
  cab.push_back(data);
  campo(cab, "RAZAO_SOCIAL_EMPRESA", 42, 11, 100);
  rotulo(cab, "lblCnpj", "CNPJ:", 42, 16, 12);
  campo(cab, "CNPJ_EMPRESA", 54, 16, 40);
  rotulo(cab, "lblInsc", "Insc.Est.:", 96, 16, 16);
  campo(cab, "INSCRICAO_EMPRESA", 112, 16, 30);
  rotulo(cab, "lblFone", "Fone:", 144, 16, 10);
  campo(cab, "FONE_EMPRESA", 154, 16, 22);
  rotulo(cab, "lblFax", "Fax:", 176, 16, 8);
  campo(cab, "FAX_EMPRESA", 184, 16, 12);
  rotulo(cab, "lblEnd", "End.:", 42, 21, 10);
  campo(cab, "ENDERECO_EMPRESA", 52, 21, 90);
  rotulo(cab, "lblCep", "Cep:", 144, 21, 8);
  campo(cab, "CEP_EMPRESA", 152, 21, 24);
  rotulo(cab, "lblCidade", "Cidade:", 42, 26, 14);
  campo(cab, "CIDADE_EMPRESA", 56, 26, 80);
  rotulo(cab, "lblUf", "UF:", 144, 26, 8);
  campo(cab, "UF_EMPRESA", 152, 26, 10);
  // The logo is fetched when the report prints, not while the layout is built. The connection is
  // captured by reference and must outlive the report; empty or undecodable bytes leave the image
  // item as it was created.
  rp.BeforePrint = [&conn](print::BandReport& r) {
    try {
      QImage imagem;
      const std::string bytes = LogotipoEmpresa(conn);
      if (!bytes.empty() && imagem.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                                static_cast<int>(bytes.size())))
        r.pageHeader.Item("ppImage1").image = imagem;
    } catch (const std::exception&) {
      // A logo that cannot be read prints as none.
    }
  };
  // Group per load list.
  print::ReportGroup grupo;
  // The group breaks when this value changes from one row to the next, so the rows have to arrive
  // with each load list's items together.
  grupo.field = "SEQUENCIAL_ROMANEIO";
  grupo.NewPage = true;
  grupo.header.height = 40;
  auto& gh = grupo.header.items;
  rotulo(gh, "lblCliente", "Cliente:", 0, 2, 18);
  campo(gh, "RAZAO_SOCIAL_CLIENTE", 18, 2, 110);
  rotulo(gh, "lblFoneCliente", "Fone:", 130, 2, 10);
  campo(gh, "FONE_CLIENTE", 140, 2, 40);
  rotulo(gh, "lblEndereco", "Endereço:", 0, 7, 18);
  campo(gh, "ENDERECO_PROPRIEDADE", 18, 7, 110);
  rotulo(gh, "lblCepCliente", "Cep:", 130, 7, 10);
  campo(gh, "CEP_PROPRIEDADE", 140, 7, 30);
  rotulo(gh, "lblCidadeCliente", "Cidade:", 0, 12, 18);
  campo(gh, "CIDADE_PROPRIEDADE", 18, 12, 70);
  rotulo(gh, "lblUfCliente", "UF:", 90, 12, 8);
  campo(gh, "UF_PROPRIEDADE", 98, 12, 10);
  rotulo(gh, "lblCnpjCliente", "CNPJ:", 110, 12, 12);
  campo(gh, "CNPJ_CLIENTE", 122, 12, 36);
  rotulo(gh, "lblInscCliente", "Insc.Est.:", 158, 12, 16);
  campo(gh, "INSCRICAO_CLIENTE", 174, 12, 24);
  rotulo(gh, "lblTransportador", "Transportador:", 0, 17, 26);
  campo(gh, "RAZAO_SOCIAL_TRANSPORTADORA", 26, 17, 70);
  campo(gh, "ENDERECO_TRANSPORTADORA", 98, 17, 54);
  campo(gh, "CIDADE_TRANSPORTADORA", 152, 17, 34);
  campo(gh, "UF_TRANSPORTADORA", 188, 17, 10);
  rotulo(gh, "lblMotorista", "Motorista:", 0, 22, 18);
  campo(gh, "NOME_MOTORISTA", 18, 22, 70);
  rotulo(gh, "lblCpf", "CPF:", 90, 22, 10);
  campo(gh, "CPF_MOTORISTA", 100, 22, 30);
  rotulo(gh, "lblPlaca", "Placa:", 132, 22, 12);
  campo(gh, "PLACA_VEICULO", 144, 22, 20);
  rotulo(gh, "lblItinerario", "Itinerário:", 0, 27, 18);
  campo(gh, "ITINERARIO", 18, 27, 170);
  // Column titles of the detail band: their x positions (0, 20, 112, 134 and 160) are repeated by
  // the detail fields below, and a column has to be moved in both places.
  rotulo(gh, "lblNota", "Nota", 0, 34, 18);
  rotulo(gh, "lblProduto", "Produto", 20, 34, 90);
  rotulo(gh, "lblUnidade", "Unidade", 112, 34, 20);
  gh.push_back(ReportItem::Label("lblQuantidade", "Quantidade", QRectF(134, 34, 24, 4), negrito,
                                 Align::Right));
  rotulo(gh, "lblVolumes", "Volumes", 160, 34, 36);
  // The lowest items, the two CNPJ lines under the signatures, start at 47 and are 4 high, so they
  // end at 51 and just fit.
  grupo.footer.height = 52;
  auto& gf = grupo.footer.items;
  ReportItem declaracao = ReportItem::Label(
      "lblDeclaracao",
      "Declaro para os devidos fins, que retirei os produtos acima discriminados em perfeito "
      "estado e condições de uso.",
      QRectF(0, 4, largura, 8), normal);
  // The sentence is too long for one line of the band; the item is 8 high, twice the usual 4, to
  // give it a second one.
  declaracao.wordWrap = true;
  gf.push_back(declaracao);
  gf.push_back(ReportItem::Line("linEntrega", QRectF(60, 20, 80, 0.3)));
  gf.push_back(ReportItem::Label("lblEntrega", "Responsável pela Entrega", QRectF(60, 21, 80, 4),
                                 normal, Align::Center));
  gf.push_back(ReportItem::Field("dbDataExtenso", "DATA_EXTENSO", QRectF(0, 27, largura, 4), normal,
                                 Align::Center));
  gf.push_back(ReportItem::Line("linEmpresa", QRectF(5, 42, 85, 0.3)));
  gf.push_back(ReportItem::Field("dbAssinaEmpresa", "RAZAO_SOCIAL_EMPRESA", QRectF(5, 43, 85, 4),
                                 normal, Align::Center));
  gf.push_back(ReportItem::Field("dbAssinaCnpjEmpresa", "CNPJ_EMPRESA", QRectF(5, 47, 85, 4),
                                 normal, Align::Center));
  gf.push_back(ReportItem::Line("linCliente", QRectF(110, 42, 85, 0.3)));
  gf.push_back(ReportItem::Field("dbAssinaCliente", "RAZAO_SOCIAL_CLIENTE", QRectF(110, 43, 85, 4),
                                 normal, Align::Center));
  gf.push_back(ReportItem::Field("dbAssinaCnpjCliente", "CNPJ_CLIENTE", QRectF(110, 47, 85, 4),
                                 normal, Align::Center));
  // gh and gf refer to bands inside grupo, so both bands must be complete before the move and
  // neither reference may be used after it.
  rp.groups.push_back(std::move(grupo));
  // Detail: one invoice item.
  rp.detail.height = 5;
  auto& d = rp.detail.items;
  campo(d, "NOTA_SAIDA", 0, 0.5, 18, Align::Right);
  campo(d, "DESCRICAO_PRODUTO", 20, 0.5, 90);
  ReportItem qtd = ReportItem::Field("dbQuantidade", "QUANTIDADE", QRectF(134, 0.5, 24, 4), normal,
                                     Align::Right);
  qtd.format = "#,0;-#,0";
  d.push_back(qtd);
  campo(d, "DESCRICAO_UNIDADE", 112, 0.5, 20);
  campo(d, "VOLUMES", 160, 0.5, 36);
}

}  // namespace

// --- Billing-date control -------------------------------------------------------------------

void TF_Faturamento::AtualizaControleDataFaturamento() {
  // Closing and reopening rereads the day's situation; no parameter is bound here, so the query
  // runs with what it already holds. No row gives an empty situation, which is handled like an
  // unknown one.
  Q_ControleDataFaturamento.Close();
  Q_ControleDataFaturamento.Open();
  const std::string situacao = Q_ControleDataFaturamento.IsEmpty()
                                   ? ""
                                   : Q_ControleDataFaturamento.FieldByName("SITUACAO").AsString();
  if (situacao == "A") {
    pnl_EtiquetaSituacaoFat->setText("ABERTO");
    pnl_EtiquetaSituacaoFat->setStyleSheet(
        "background-color: green; color: white; font-weight: bold;");
    pnl_EtiquetaSituacaoFat->show();
  } else if (situacao == "F") {
    pnl_EtiquetaSituacaoFat->setText("FECHADO");
    pnl_EtiquetaSituacaoFat->setStyleSheet(
        "background-color: gray; color: white; font-weight: bold;");
    pnl_EtiquetaSituacaoFat->show();
  } else {
    // Neither open nor closed, for example a day without a control row: no label is shown.
    pnl_EtiquetaSituacaoFat->hide();
  }
  // The buttons exclude each other. "A" allows closing alone; "F", no row or another value allows
  // opening alone.
  btn_abrir->setEnabled(situacao != "A");
  btn_Fechar->setEnabled(situacao == "A");
}

namespace {

// Runs the open or close block; a database refusal is shown as information.
bool ExecutaControleData(db::Connection& conn, const char* rotina, double empresa,
                         const Variant& dia) {
  // The routine's name becomes part of the statement text, so it must be a constant, as both
  // callers pass; company and day are bound. The result is true only when the block ran to its
  // end, which tells the caller whether to read the situation again.
  try {
    auto st =
        conn.Prepare(std::string("BEGIN ") + rotina + "(:CODIGO_EMPRESA, :DATA_FATURAMENTO); END;");
    st->SetParam("CODIGO_EMPRESA", Variant(empresa));
    st->SetParam("DATA_FATURAMENTO", dia);
    st->Execute();
    return true;
  } catch (const EAbort&) {
    // An abort is not a database refusal: it travels on without being shown as an error.
    throw;
  } catch (const std::exception& e) {
    ui::MessageDlg(std::string("Erro: ") + e.what(), ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    return false;
  }
}

// Text that is not a date becomes a null value instead of raising an error; a time part is
// dropped, leaving the plain day.
Variant DataDoCampo(const ui::Edit* edit) {
  TDateTime d;
  return TryStrToDate(edit->Text(), d) ? Variant(DateOf(d)) : Variant::Null();
}

}  // namespace

void TF_Faturamento::btn_abrirClick() {
  if (!Confirma("Deseja Abrir o Faturamento do dia " + RadiveDateTimeEdit3_new->Text() + "?"))
    return;
  // The label, buttons and panel are brought up to date before the block runs. The situation is
  // read again afterwards only on success, so after a refusal the screen keeps what was read here.
  AtualizaControleDataFaturamento();
  AtualizaPainel();
  if (ExecutaControleData(conn_, "KAPRO_MAT.PKG_NOTA_SAIDA.ABRIR_DATA_FATURAMENTO", EmpresaCombo(),
                          DataDoCampo(RadiveDateTimeEdit3_new)))
    AtualizaControleDataFaturamento();
}

void TF_Faturamento::btn_FecharClick() {
  if (!Confirma("Deseja Fechar o Faturamento do dia " + RadiveDateTimeEdit3_new->Text() + "?"))
    return;
  AtualizaControleDataFaturamento();
  AtualizaPainel();
  // Read once, so the contingency count and the closing work on the same day.
  const Variant dia = DataDoCampo(RadiveDateTimeEdit3_new);
  // The values bind by position: day first, then company. A null or zero count goes straight on to
  // the closing; from 1 up the user has to confirm a second time.
  const Variant contingencias =
      conn_.SelectValue(faturamento::kSqlNotaContingencia, {dia, Variant(EmpresaCombo())});
  if (!contingencias.IsNullOrEmpty() && contingencias.AsFloat() > 0 &&
      !Confirma("Encontramos notas em contingência que não foram transmitidas ainda. Deseja "
                "continuar?"))
    return;
  if (ExecutaControleData(conn_, "KAPRO_MAT.PKG_NOTA_SAIDA.FECHAR_DATA_FATURAMENTO", EmpresaCombo(),
                          dia))
    AtualizaControleDataFaturamento();
}

// --- Load-list closing ----------------------------------------------------------------------

bool TF_Faturamento::RomaneioOrdemTransferenciaAbate(double sequencial_romaneio) {
  // True means the closing is refused and the user has already been told, so the caller just
  // returns.
  if (!TemLinha(conn_, faturamento::kSqlOrdemTransferencia, "sequencial_romaneio",
                Variant(sequencial_romaneio)))
    return false;
  ui::MessageDlg(
      "Operação Não Permitida, Romaneio Fechado Automaticamente através do processo Ordem de "
      "Transferência Abate",
      ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  return true;
}

bool TF_Faturamento::cobrarFreteCliente(double sequencialRomaneio) {
  // The maximum over the load list's orders: flags 0, null and 1 give 1, so one order that charges
  // freight is enough. Without orders the maximum is null and the answer is false.
  const Variant v = BuscaValorCampo(conn_, "KAPRO_VEN.PEDIDO", "MAX(NVL(COBRAR_FRETE_VENDA, 0))",
                                    "SEQUENCIAL_ROMANEIO", "", Variant(sequencialRomaneio));
  return !v.IsNullOrEmpty() && v.AsFloat() > 0;
}

void TF_Faturamento::b_fechamentoClick() {
  const int marcados = QuantidadeRomaneiosSelecionados();
  if (marcados == 0) Aviso("Não foi selecionado um romaneio para realizar o Fechamento.");
  if (marcados > 1) Aviso("É permitido selecionar apenas 1 romaneio para realizar o Fechamento .");
  const double romaneio = RomaneiosSelecionados().front();
  // Puts the cursor on the ticked row, which need not be the current one. The field reads below
  // and AlteraRegistro depend on this position; if the row is no longer in the query, nothing
  // happens.
  if (!Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(romaneio)})) return;
  const std::string local = Q_Romaneio.FieldByName("LOCAL_EXPEDICAO").AsString();
  double modalidade = 0;
  TryStrToFloat(Q_Romaneio.FieldByName("CODIGO_MODALIDADE_FRETE").AsString(), modalidade);
  if (RomaneioOrdemTransferenciaAbate(romaneio)) return;
  // The two comparisons come first, so the database is asked about open reader items only for form
  // "R" with dispatch place "L".
  if (forma_faturamento == "R" && local == "L" &&
      TemLinha(conn_, faturamento::kSqlItensLeitorAbertos, "sequencial_romaneio",
               Variant(romaneio))) {
    ui::MessageDlg(
        "Existem itens com leitor que ainda não foram encerrados na expedição. Por favor, "
        "verifique! ",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    return;
  }
  // Freight is handled when the parameter is 1 and the modality is 0, or 3 with an order that
  // charges it. With the parameter at 1, modality 1 gives false, and 3 gives false when no order
  // has the flag. The Active() test comes first because the parameter is looked up only if the
  // query is open.
  frete = Q_Parametros.Active() && ParametroNumero("FECHAMENTO_FRETE_FATURAMENTO") == 1 &&
          (modalidade == 0 || (modalidade == 3 && cobrarFreteCliente(romaneio)));
  // The timer stays stopped while the detail form works on the current row of Q_Romaneio;
  // ReligaTimer() at the end is the counterpart.
  Timer1.stop();
  if (frete) grava_romaneio = false;
  {
    // The block ends the detail form's life before the buttons are evaluated, but the list is
    // refreshed, with this load list's number, while the form still exists.
    TF_Faturamento_Detalhe_Romaneio detalhe;
    detalhe.pendentes = cbPendentes->isChecked();
    detalhe.AlteraRegistro(Q_Romaneio, frete);
    AtualizaRomaneios(romaneio);
  }
  // Asked after the dialog, since its outcome can decide whether the load list has quantities.
  // Without them the buttons are left alone.
  if (TemLinha(conn_, faturamento::kSqlRomaneioComQuantidades, "sequencial_romaneio",
               Variant(romaneio)))
    AtualizaBotoesRomaneio();
  ReligaTimer();
}

void TF_Faturamento::b_freteClick() {
  // Unlike the closing, this acts on the current row of Q_Romaneio and not on the ticked ones, so
  // an open query with a row is all it needs.
  if (!Q_Romaneio.Active() || Q_Romaneio.IsEmpty()) return;
  // Kept before the dialog, so the check that follows asks about the same load list wherever the
  // cursor is by then.
  const double romaneio = Q_Romaneio.FieldByName("SEQUENCIAL_ROMANEIO").AsFloat();
  frete = true;
  grava_romaneio = false;
  Timer1.stop();
  {
    TF_Faturamento_Detalhe_Romaneio detalhe;
    detalhe.pendentes = cbPendentes->isChecked();
    detalhe.AlteraRegistro(Q_Romaneio, true);
  }
  const bool quantidades = TemLinha(conn_, faturamento::kSqlRomaneioComQuantidades,
                                    "sequencial_romaneio", Variant(romaneio));
  // Button and menu item are set in both directions here: without quantities they are switched
  // off, whereas b_fechamentoClick leaves them untouched in that case.
  b_faturar->setEnabled(quantidades);
  Faturar1->setEnabled(quantidades);
  ReligaTimer();
  // The flag was raised for this dialog and must not stay set for later actions.
  frete = false;
}

// --- Hand-offs ------------------------------------------------------------------------------

void TF_Faturamento::b_eDocClick() {
  if (QuantidadeRomaneiosSelecionados() == 0) Aviso("Selecione um romaneio para continuar.");
  // List 14 is how the chosen load lists reach the manager. It is emptied first, so that numbers
  // from an earlier use do not go along.
  LimpaClausulaIn(conn_, 14);
  ui::DataSetModel* m = cxGrid1DBTableView1->Model();
  const int marca = m->ColumnIndex("cxRomaneio"), numero = m->ColumnIndex("colSEQUENCIAL_ROMANEIO"),
            letra = m->ColumnIndex("colTIPO_ROMANEIO");
  for (int linha = 0; linha < m->rowCount(); ++linha) {
    if (m->Text(linha, marca) != "1") continue;
    const std::string tipo = m->Text(linha, letra);
    // "F" is billed and "I" authorized. One ticked row in another situation stops the whole
    // action; numbers already inserted stay in the list until the next clearing.
    if (tipo != "F" && tipo != "I")
      Aviso(
          "Para continuar todos os romaneios selecionados devem estar na situação \"Faturado\" "
          "ou \"Autorizado\".");
    InsereClausulaIn(conn_, 14, m->Value(linha, numero));
  }
  // Opened only after the ticked numbers are in list 14, as it receives no parameter; the load
  // lists it returns join the same list.
  auto filhos = AbreConsulta(conn_, faturamento::kSqlRomaneioMestre);
  for (filhos->First(); !filhos->Eof(); filhos->Next())
    InsereClausulaIn(conn_, 14, filhos->Fields(0).Value());
  try {
    IImplementsEdoc& tela = TelaEdoc(conn_, 0, Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat());
    // The date control has to be handed over before gerenciarRomaneio() starts, and only when the
    // parameter turns it on.
    if (FparametroControleDataFaturamento == 1)
      tela.parametroControleDataFaturamento(1, RadiveDateTimeEdit3_new->Text(),
                                            static_cast<int>(EmpresaCombo()));
    tela.gerenciarRomaneio();
  } catch (...) {
    // The flag is reset on failure as well as on success, and the exception goes on to the caller.
    SetExibindoNotasPaineis(0);
    throw;
  }
  SetExibindoNotasPaineis(0);
  if (FparametroControleDataFaturamento == 1) AtualizaPainel();
  // Calls the date field's exit handler directly, as if the user had just left it, before the load
  // lists are refreshed.
  RadiveDateTimeEdit2Exit();
  AtualizaRomaneios(0);
}

void TF_Faturamento::b_eDocMDFeClick() {
  if (QuantidadeRomaneiosMDFeSelecionados() == 0) Aviso("Selecione um romaneio para continuar!");
  // List 16 carries manifest ids, not load-list numbers, and is emptied before being filled for
  // this call.
  LimpaClausulaIn(conn_, 16);
  for (const Variant& id : Marcados(grdMDFeDBTableView1, "DBTVSelecao", "colID_MDFE")) {
    // A row without an id has no manifest yet, so there is nothing to manage; one such row stops
    // the action for all ticked rows.
    if (RemoveBrancos(id.AsString()).empty())
      Aviso(
          "Para continuar todos os romaneios selecionados devem estar com situação diferente de "
          "\"Sem MDFe\".");
    InsereClausulaIn(conn_, 16, Variant(id.AsFloat()));
    // A load list unloading in several states has a manifest per state: the row shows its
    // last, the manager receives them all.
    auto outros = conn_.Prepare(
        "SELECT O.ID_MDFE FROM KAPRO_FIS.MDFE M JOIN KAPRO_FIS.MDFE O ON O.SEQUENCIAL_ROMANEIO = "
        "M.SEQUENCIAL_ROMANEIO AND O.ID_MDFE <> M.ID_MDFE AND NVL(O.SITUACAO_MDFE, 'D') <> 'C' "
        "WHERE M.ID_MDFE = :ID ORDER BY O.ID_MDFE");
    // If the row shows 12 and its load list also has 10 and 11, with 11 in situation "C", the list
    // receives 12 and 10. A manifest with no situation is read as "D" and therefore included.
    outros->SetParam("ID", Variant(id.AsFloat()));
    outros->Execute();
    while (outros->Next()) InsereClausulaIn(conn_, 16, outros->Value(0));
  }
  try {
    TelaEdoc(conn_, 2, Q_Empresa.FieldByName("CODIGO_EMPRESA").AsFloat()).gerenciarMDFe();
  } catch (...) {
    SetExibindoNotasPaineis(0);
    throw;
  }
  SetExibindoNotasPaineis(0);
  if (FparametroControleDataFaturamento == 1) AtualizaPainel();
}

void TF_Faturamento::btnGerarMDFeClick() {
  const int marcados = QuantidadeRomaneiosMDFeSelecionados();
  if (marcados == 0) Aviso("Não foi selecionado um Romaneio para gerar o MDFe.");
  if (marcados > 1) Aviso("É permitido selecionar apenas 1 romaneio para gerar o MDFe.");
  if (!Q_MDFe.IsEmpty()) {
    // The earlier checks leave one ticked row, which front() relies on.
    const Variant romaneio =
        Marcados(grdMDFeDBTableView1, "DBTVSelecao", "colSEQUENCIAL_ROMANEIO").front();
    // Moves the cursor to the ticked row; the manifest and carrier fields tested below are read
    // from it.
    if (Q_MDFe.Locate("SEQUENCIAL_ROMANEIO", {romaneio})) {
      if (!Q_MDFe.FieldByName("ID_MDFE").IsNull())
        Aviso("Para gerar o MDFe o Romaneio deve estar com a situação \"Sem MDFe\".");
      // The own-carrier query runs only when this field is 0; any other value passes without it. A
      // company without such a carrier is refused, naming the carrier of the current row.
      if (Q_MDFe.FieldByName("GERAR_CONHECIMENTO_TRANSPORTE").AsFloat() == 0 &&
          !TemLinha(conn_, faturamento::kSqlTransportadoraPropria, "codigo_empresa",
                    Variant(EmpresaCombo())))
        Aviso("Não é possível gerar o MDFe porque a transportadora \"" +
              Q_MDFe.FieldByName("CODIGO_TRANSPORTADORA").AsString() + " - " +
              Q_MDFe.FieldByName("NOME_TRANSPORTADORA").AsString() +
              "\" está configurada para gerar o MDFe em nome da Empresa do Romaneio e não foi "
              "encontrada uma transportadora com o mesmo CNPJ cadastrado.");
      // One transaction: the MDF-e row and its number.
      db::Transaction tx(conn_);
      auto st = conn_.Prepare(
          "BEGIN /*PRG# 4405*/ KAPRO_FIS.PKG_MDFE.FATURAR_MDFE_ROMANEIO(:seq_romaneio, 1); "
          "END;");
      st->SetParam("seq_romaneio", romaneio);
      st->Execute();
      // Reached only when the block ran without an exception.
      tx.Commit();
    }
  }
  ui::MessageDlg("Operação concluída.", ui::MsgDlgType::Information, {ui::ModalResult::Ok});
  b_executaClick();
}

void TF_Faturamento::b_MonitoramentoClick() {
  if (QuantidadeRomaneiosSelecionados() == 0)
    Aviso("Não foi selecionado um romaneio para realizar o monitoramento.");
  double romaneio = 0;
  ui::DataSetModel* m = cxGrid1DBTableView1->Model();
  const int marca = m->ColumnIndex("cxRomaneio"), numero = m->ColumnIndex("colSEQUENCIAL_ROMANEIO"),
            letra = m->ColumnIndex("colTIPO_ROMANEIO");
  for (int linha = 0; linha < m->rowCount(); ++linha) {
    if (m->Text(linha, marca) != "1") continue;
    // Stricter than the e-document manager: "F" is not accepted, and a single ticked row other
    // than "I" ends the action.
    if (m->Text(linha, letra) != "I")
      Aviso("Para continuar todas as NFes devem estar na situação \"Autorizado\".");
    romaneio = m->Value(linha, numero).AsFloat();
  }
  // Also covers a call that does not come from a click on the button; the messages above are shown
  // even when the button is disabled.
  if (!b_Monitoramento->isEnabled()) return;
  frete::TF_IntegracaoMonitoramentoViagens tela(conn_, this);
  tela.vCodigoEmpresa = EmpresaCombo();
  tela.vSequencialRomaneio = romaneio;
  const std::string layout = ParametroTexto("LAYOUT_INTEGRACAO");
  if (layout == "T") {
    // For layout "T" a status "P" goes back to "0" before the window opens; the extra condition
    // leaves a load list with another status unchanged.
    conn_.ExecSQL(
        "UPDATE KAPRO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '0' WHERE STATUS_MONITORAMENTO = "
        "'P' AND SEQUENCIAL_ROMANEIO = :sequencial_romaneio",
        {Variant(romaneio)});
  } else if (layout == "X") {
    // Layout "X" changes only the window: it is told where it was opened from and loses its
    // correction button. Other layouts open it as it is.
    tela.vForm = "Faturamento";
    tela.btnCorrige->hide();
  }
  ui::ShowModal(&tela);
  B_Localiza->Click();
}

void TF_Faturamento::b_MultiCTeClick() {
  const int marcados = QuantidadeRomaneiosSelecionados();
  if (marcados == 0) Aviso("Não foi selecionado um romaneio para realizar a integração Multi CTe.");
  if (marcados > 1)
    Aviso("É permitido selecionar apenas 1 romaneio para realizar a integração Multi CTe.");
  const double romaneio = RomaneiosSelecionados().front();
  // The order matters: TIPO_ROMANEIO is read only once the cursor is on the ticked row. A row that
  // is not found gets the same message as one that is not authorized.
  if (!Q_Romaneio.Locate("SEQUENCIAL_ROMANEIO", {Variant(romaneio)}) ||
      Q_Romaneio.FieldByName("TIPO_ROMANEIO").AsString() != "I")
    Aviso("Para continuar todas as NFes devem estar na situação \"Autorizado\".");
  if (!b_MultiCTe->isEnabled()) return;
  frete::TF_MultiCTe tela(conn_, this);
  tela.SequencialRomaneio = romaneio;
  ui::ShowModal(&tela);
}

void TF_Faturamento::ExportaDocumentosConsulta(int tipo) {
  if (QuantidadeNotasSelecionadas() == 0) Aviso("Selecione ao menos uma nota para continuar.");
  // List 22 holds the chosen invoices for the document query. It is emptied again on each way out
  // below: cancelled folder, failure or success.
  LimpaClausulaIn(conn_, 22);
  for (const Variant& id : Marcados(cxDBTConsulta, "cxConsulta", "colID_NOTA_FISCAL"))
    if (!id.IsNullOrEmpty()) InsereClausulaIn(conn_, 22, Variant(id.AsFloat()));
  ui::FileRequest pedido;
  pedido.kind = ui::FileRequest::Kind::Folder;
  pedido.title = "Selecione a pasta";
  const std::optional<std::string> escolhida = ui::Dialogs().ChooseFile(pedido);
  if (!escolhida) {
    LimpaClausulaIn(conn_, 22);
    return;
  }
  const fs::path pasta(*escolhida);
  std::unique_ptr<TspdNFe> nfe = criarNFe(conn_, static_cast<int>(EmpresaCombo()));
  Q_ParametrosNFe.Close();
  Q_ParametrosNFe.ParamByName("CODIGO_EMPRESA").SetAsFloat(EmpresaCombo());
  Q_ParametrosNFe.Open();
  // The company's own layout wins. With no parameter row or an empty name, the portrait template
  // under the component's template folder is used.
  std::string modelo =
      Q_ParametrosNFe.IsEmpty() ? "" : Q_ParametrosNFe.FieldByName("ARQUIVO_RTM").AsString();
  if (modelo.empty()) modelo = nfe->GetDiretorioTemplates() + "Danfe/retrato.rtm";
  // Remembered so that fecha can put the grid's query back on the same invoice, if the bookmark is
  // still valid by then.
  const data::Bookmark atual = Q_ConsultaNFe.GetBookmark();
  auto documentos = AbreConsulta(conn_, faturamento::kSqlDocumentosExportacao);
  // One document goes straight to the chosen folder as key plus extension. Two or more are first
  // written to the temporary folder and then packed, so three XML files end up as
  // "ArquivosCompactados - XML.zip".
  const bool varios = documentos->RecordCount() > 1;
  const std::string extensao = tipo == 1 ? ".pdf" : ".xml";
  zip_t* arquivo = nullptr;
  // Common clean-up for success and failure. It closes a still open archive, which would write it,
  // so the paths below set arquivo to null before calling it.
  auto fecha = [&] {
    if (arquivo) zip_close(arquivo);
    arquivo = nullptr;
    if (Q_ConsultaNFe.BookmarkValid(atual)) Q_ConsultaNFe.GotoBookmark(atual);
    LimpaClausulaIn(conn_, 22);
  };
  try {
    if (varios) {
      const fs::path nome =
          pasta / (std::string("ArquivosCompactados - ") + (tipo == 1 ? "Danfe" : "XML") + ".zip");
      int erro = 0;
      // ZIP_TRUNCATE discards the content of an archive of the same name, so entries from an
      // earlier export do not survive.
      arquivo = zip_open(nome.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
      if (!arquivo) throw Exception("Não foi possível criar o arquivo " + nome.string());
    }
    for (documentos->First(); !documentos->Eof(); documentos->Next()) {
      const std::string chave = documentos->FieldByName("CHAVE_ACESSO").AsString();
      // Checked before the path is built, since the key becomes the file name. One bad key ends
      // the export, and a pending archive is discarded.
      if (!ChaveDeAcesso(chave))
        throw Exception("A chave de acesso da nota não tem 44 dígitos: o arquivo não foi gravado.");
      const fs::path destino =
          (varios ? fs::path(DiretorioTemporario()) : pasta) / (chave + extensao);
      if (tipo == 0) {
        std::ofstream saida(destino, std::ios::binary | std::ios::trunc);
        saida << documentos->FieldByName("ARQUIVO_NFE").AsString();
        // Closed before the test, because a full disk may show up only when the buffer is flushed.
        saida.close();
        if (!saida) throw Exception("Não foi possível gravar o arquivo " + destino.string());
      } else {
        try {
          nfe->ExportarDanfe("1", documentos->FieldByName("ARQUIVO_NFE").AsString(), 0,
                             destino.string(), 1, modelo);
        } catch (const std::exception& e) {
          throw Exception(std::string(" Falha ao obter a DANFE da NFe!\r") + e.what());
        }
      }
      if (arquivo) {
        // Start 0 and length -1 take the whole file. libzip reads it when the archive is closed,
        // not here, so the temporary file has to stay in place until then.
        zip_source_t* origem = zip_source_file(arquivo, destino.c_str(), 0, -1);
        if (!origem ||
            zip_file_add(arquivo, (chave + extensao).c_str(), origem, ZIP_FL_OVERWRITE) < 0) {
          // zip_file_add takes ownership of the source only when it succeeds; after a failure it
          // still has to be freed here.
          if (origem) zip_source_free(origem);
          throw Exception("Não foi possível compactar o arquivo " + destino.string());
        }
      }
    }
  } catch (...) {
    // Discarding drops the pending entries without writing them, whereas closing would leave a
    // partial archive in the folder.
    if (arquivo) zip_discard(arquivo);
    arquivo = nullptr;
    fecha();
    throw;
  }
  // The archive is really written here, so this is where a write error appears. A failed close
  // leaves the handle open, hence the discard before the clean-up.
  if (arquivo && zip_close(arquivo) != 0) {
    zip_discard(arquivo);
    arquivo = nullptr;
    fecha();
    throw Exception("Não foi possível gravar o arquivo compactado.");
  }
  // A successful close has already freed the handle; without this fecha would close it a second
  // time.
  arquivo = nullptr;
  fecha();
  ui::MessageDlg(
      tipo == 0 ? "XML(s) exportado(s) com sucesso!" : "Danfe(s) exportado(s) com sucesso!",
      ui::MsgDlgType::Information, {ui::ModalResult::Ok});
}

namespace faturamento {

void ImprimeOrdemEntrega(db::Connection& conn, double inicial, double final) {
  // Both ends of the load-list range are bound by name; the statement returns the invoices to
  // print.
  auto notas = AbreConsulta(conn, std::vector<std::string>{kSqlNotasOrdemEntrega},
                            {{"sequencial_romaneio_inicial", Variant(inicial)},
                             {"sequencial_romaneio_final", Variant(final)}});
  // List 0 passes the invoices on to the report's query, so it is emptied and refilled before that
  // query is opened.
  LimpaClausulaIn(conn, 0);
  for (notas->First(); !notas->Eof(); notas->Next())
    InsereClausulaIn(conn, 0, notas->Fields(0).Value());
  // With no invoice the user is told and the action is aborted before a report is built.
  if (notas->IsEmpty()) {
    ui::MessageDlg("Não há ordens de entrega a serem impressas !", ui::MsgDlgType::Information,
                   {ui::ModalResult::Ok});
    Abort();
  }
  auto linhas = AbreConsulta(conn, kSqlOrdemCarregamento);
  linhas->Close();
  // The row source refers to the dataset and the report points to the row source. All three are
  // locals declared before the preview, so they outlive it; keep that order.
  print::DataSetRows fonte(*linhas);
  print::BandReport relatorio;
  MontaOrdemEntrega(relatorio, conn);
  relatorio.SetRows(&fonte);
  TF_Preview previa;
  previa.Execute(relatorio);
}

}  // namespace faturamento

void TF_Faturamento::b_ordem_entregaClick() {
  Timer1.stop();
  TF_Faturamento_Impressao_Parametros& parametros = *F_Faturamento_Impressao_Parametros;
  // Leaving the range dialog with anything but Ok prints nothing, and the timer is still
  // restarted.
  if (parametros.ShowModal() == ui::ModalResult::Ok) {
    double inicial = 0, final = 0;
    TryStrToFloat(parametros.Romaneio_Inicial->Text(), inicial);
    TryStrToFloat(parametros.Romaneio_Final->Text(), final);
    faturamento::ImprimeOrdemEntrega(conn_, inicial, final);
  }
  ReligaTimer();
}

}  // namespace kapro
