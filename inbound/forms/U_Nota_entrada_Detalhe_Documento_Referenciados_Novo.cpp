#include "inbound/forms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/layout.h"

namespace kapro {

namespace {

double Num(const data::Field& f) {
  return f.IsNull() ? 0.0 : f.AsFloat();
}

void Limpa(data::DataSet& q, std::initializer_list<const char*> campos) {
  for (const char* c : campos)
    if (data::Field* f = q.FindField(c)) f->Clear();
}

}  // namespace

TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::
    TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(db::Connection& conn,
                                                         data::DataSource& documentos,
                                                         data::DataSet& nota, QWidget* owner)
    : TF_DetailGrid5(owner), conn_(conn), documentos_(documentos), nota_(nota) {
  setObjectName("F_Nota_entrada_Detalhe_Documento_Referenciados_Novo");
  SetCaption("Detalhes Documentos Relacionados");
  resize(760, 300);
  pc_Notas = new ui::PageControl("pc_Notas", Client());
  auto edit = [&](QWidget* pai, const char* nome, const char* campo, bool leitura = false) {
    auto* e = new ui::DBEdit(nome, pai);
    e->SetDataSource(&documentos);
    e->SetDataField(campo);
    if (leitura) {
      e->SetReadOnly(true);
      e->setEnabled(false);
    }
    return e;
  };
  auto mostra = [&](QWidget* pai, const char* campo) {
    return edit(pai, (std::string("txt") + campo).c_str(), campo, true);
  };
  ts_nota_entrada = pc_Notas->AddPage("ts_nota_entrada", "Nota Entrada");
  edt_fornecedor_cliente_ne =
      edit(ts_nota_entrada, "edt_fornecedor_cliente_ne", "CODIGO_FORNECEDOR");
  edt_numero_nota_ne = edit(ts_nota_entrada, "edt_numero_nota_ne", "NUMERO_DOCUMENTO");
  DBEditValorRateio = edit(ts_nota_entrada, "DBEditValorRateio", "VALOR_RATEIO");
  ui::Lay(ts_nota_entrada,
          ui::Column(
              {ui::Fields({{"lblFornecedorNe",
                            "Fornecedor/Cliente",
                            {ui::Chars(edt_fornecedor_cliente_ne, 16),
                             ui::Grow(mostra(ts_nota_entrada, "CLIENTE_FORNECEDOR"))}},
                           {"lblNumeroNe",
                            "Nº Nota",
                            {ui::Chars(edt_numero_nota_ne, 10),
                             ui::Chars(mostra(ts_nota_entrada, "ESPECIE"), 5),
                             ui::Chars(mostra(ts_nota_entrada, "SERIE"), 4),
                             ui::Chars(mostra(ts_nota_entrada, "DATA_ENTRADA"), 10)}},
                           {"lblChaveNe",
                            "Chave de Acesso",
                            {ui::Chars(mostra(ts_nota_entrada, "CHAVE_ACESSO"), 44)}},
                           {"lblValorRateio", "Valor Rateio", {ui::Chars(DBEditValorRateio, 12)}}}),
               ui::Stretch()}));
  ts_nota_saida = pc_Notas->AddPage("ts_nota_saida", "Nota Saída");
  edt_romaneio_ns = edit(ts_nota_saida, "edt_romaneio_ns", "SEQUENCIAL_ROMANEIO");
  edt_numero_nota_ns = edit(ts_nota_saida, "edt_numero_nota_ns", "NUMERO_DOCUMENTO");
  ui::Lay(ts_nota_saida,
          ui::Column({ui::Fields({{"lblRomaneio", "Romaneio", {ui::Chars(edt_romaneio_ns, 10)}},
                                  {"lblNumeroNs",
                                   "Nº Nota",
                                   {ui::Chars(edt_numero_nota_ns, 10),
                                    ui::Chars(mostra(ts_nota_saida, "ESPECIE"), 5),
                                    ui::Chars(mostra(ts_nota_saida, "SERIE"), 4)}},
                                  {"lblClienteNs",
                                   "Cliente",
                                   {ui::Grow(mostra(ts_nota_saida, "CLIENTE_FORNECEDOR"))}},
                                  {"lblChaveNs",
                                   "Chave de Acesso",
                                   {ui::Chars(mostra(ts_nota_saida, "CHAVE_ACESSO"), 44)}}}),
                      ui::Stretch()}));
  TabCTe = pc_Notas->AddPage("TabCTe", "CT-e");
  edtNumeroCTe = edit(TabCTe, "edtNumeroCTe", "ID_CTE");
  ui::Lay(TabCTe,
          ui::Column(
              {ui::Fields({{"lblCTe",
                            "CT-e",
                            {ui::Chars(edtNumeroCTe, 10), ui::Chars(mostra(TabCTe, "ESPECIE"), 5),
                             ui::Chars(mostra(TabCTe, "SERIE"), 4),
                             ui::Chars(mostra(TabCTe, "DATA_EMISSAO"), 10)}},
                           {"lblChaveCTe",
                            "Chave de Acesso",
                            {ui::Chars(mostra(TabCTe, "CHAVE_ACESSO"), 44)}}}),
               ui::Stretch()}));
  ui::Lay(Client(), ui::Column({ui::Grow(pc_Notas)}));
  auto saida = [this](ui::DBEdit* e,
                      void (TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::*f)()) {
    e->OnExit = [this, f] { RunAction([this, f] { (this->*f)(); }); };
  };
  saida(edt_fornecedor_cliente_ne,
        &TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_fornecedor_cliente_neExit);
  saida(edt_numero_nota_ne,
        &TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_numero_nota_neExit);
  saida(edt_romaneio_ns,
        &TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_romaneio_nsExit);
  saida(edt_numero_nota_ns,
        &TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_numero_nota_nsExit);
  saida(edtNumeroCTe, &TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtNumeroCTeExit);
  QObject::connect(pc_Notas, &QTabWidget::currentChanged, this, [this](int) {
    if (!mostrando_) RunAction([this] { pc_NotasChange(); });
  });
  FirstTabField = edt_fornecedor_cliente_ne;
}

data::DataSet& TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::Doc() {
  return *documentos_.GetDataSet();
}

entrada::DialogoDocumento TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::Estado() {
  entrada::DialogoDocumento d;
  d.Aba = pc_Notas->ActivePage() == ts_nota_saida ? entrada::AbaDocumento::NotaSaida
          : pc_Notas->ActivePage() == TabCTe      ? entrada::AbaDocumento::CTe
                                                  : entrada::AbaDocumento::NotaEntrada;
  d.NotaEntrada = nota_entrada_relacionada;
  d.NotaSaida = nota_saida_relacionada;
  d.Romaneio = edt_romaneio_ns->Text();
  d.CTeInformado = !RetiraEspacos(edtNumeroCTe->Text()).empty();
  return d;
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::FormShow() {
  TF_DetailGrid5::FormShow();
  data::DataSet& q = Doc();
  mostrando_ = true;
  nota_entrada_relacionada.reset();
  nota_saida_relacionada.reset();
  RomaneioInteiro = false;
  const bool alterando = q.State() == data::DataSetState::Edit;
  const std::string tipo = nota_.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString();
  for (ui::TabSheet* t : {ts_nota_entrada, ts_nota_saida, TabCTe})
    pc_Notas->setTabVisible(pc_Notas->indexOf(t), false);
  auto so = [&](ui::TabSheet* t) {
    pc_Notas->setTabVisible(pc_Notas->indexOf(t), true);
    pc_Notas->SetActivePage(t);
  };
  B_Novo->setEnabled(true);
  B_Grava->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{edt_fornecedor_cliente_ne, edt_numero_nota_ne,
                                                    edt_romaneio_ns, edt_numero_nota_ns})
    w->setEnabled(true);
  if (alterando && !q.FieldByName("NOTA_SAIDA_RELACIONADA").IsNull()) {
    // An outgoing invoice is related or removed, never changed.
    so(ts_nota_saida);
    B_Novo->setEnabled(false);
    B_Grava->setEnabled(false);
    edt_romaneio_ns->setEnabled(false);
    edt_numero_nota_ns->setEnabled(false);
  } else if (alterando && !q.FieldByName("NOTA_ENTRADA_RELACIONADA").IsNull()) {
    // Only the apportioned value of an inbound invoice changes.
    so(ts_nota_entrada);
    B_Novo->setEnabled(false);
    edt_fornecedor_cliente_ne->setEnabled(false);
    edt_numero_nota_ne->setEnabled(false);
  } else if (tipo == "NS") {
    so(ts_nota_saida);
  } else if (tipo == "CT") {
    so(TabCTe);
  } else {
    so(ts_nota_entrada);
  }
  if (!alterando)
    Limpa(q, {"NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO", "CODIGO_FORNECEDOR", "SERIE",
              "CHAVE_ACESSO", "ESPECIE"});
  const bool rateio = Num(nota_.FieldByName("RATEIO_MANUAL")) == 1;
  DBEditValorRateio->setVisible(rateio);
  if (auto* l = findChild<QWidget*>("lblValorRateio")) l->setVisible(rateio);
  cgc_anterior = edt_fornecedor_cliente_ne->Text();
  seq_anterior = q.FieldByName("NUMERO_DOCUMENTO").AsString();
  rom_anterior = edt_romaneio_ns->Text();
  cte_anterior = edtNumeroCTe->Text();
  mostrando_ = false;
  if (ts_nota_entrada == pc_Notas->ActivePage() && edt_fornecedor_cliente_ne->isEnabled())
    edt_fornecedor_cliente_ne->setFocus();
  else if (ts_nota_saida == pc_Notas->ActivePage() && edt_romaneio_ns->isEnabled())
    edt_romaneio_ns->setFocus();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::B_GravaClick() {
  const bool saidas = nota_.FieldByName("TIPO_DOCUMENTOS_RELACIONADOS").AsString() == "NS";
  TF_DetailGrid5::B_GravaClick();
  // The row posted in place of a whole load list goes.
  if (saidas)
    entrada::ExcluiDocumentosSemNotaSaida(conn_, Num(nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA")));
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::pc_NotasChange() {
  limparCampos();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::limparCampos() {
  data::DataSet& q = Doc();
  if (q.State() == data::DataSetState::Insert || q.State() == data::DataSetState::Edit)
    Limpa(q, {"NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO", "CODIGO_FORNECEDOR", "SERIE",
              "CHAVE_ACESSO", "ESPECIE", "DESCRICAO_FORNECEDOR", "VALOR_FRETE",
              "CLIENTE_FORNECEDOR", "DATA_ENTRADA", "ID_CTE"});
  nota_entrada_relacionada = Variant::Null();
  nota_saida_relacionada = Variant::Null();
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_fornecedor_cliente_neExit() {
  data::DataSet& q = Doc();
  const std::string cnpj = RetiraEspacos(edt_fornecedor_cliente_ne->Text());
  if (cnpj == cgc_anterior) return;
  cgc_anterior = cnpj;
  q.FieldByName("CLIENTE_FORNECEDOR").SetAsString("");
  Limpa(q, {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"});
  if (!cnpj.empty())
    q.FieldByName("CLIENTE_FORNECEDOR").SetAsString(entrada::NomePorCnpj(conn_, cnpj));
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_numero_nota_neExit() {
  data::DataSet& q = Doc();
  const std::string numero = RetiraEspacos(q.FieldByName("NUMERO_DOCUMENTO").AsString());
  if (numero == seq_anterior) return;
  seq_anterior = numero;
  Variant achada;
  if (!numero.empty())
    achada = entrada::BuscaNotaEntrada(conn_, Num(nota_.FieldByName("SEQUENCIAL_NOTA_ENTRADA")),
                                       numero, RetiraEspacos(edt_fornecedor_cliente_ne->Text()));
  nota_entrada_relacionada = achada.IsNullOrEmpty() ? Variant::Null() : achada;
  if (!achada.IsNullOrEmpty()) {
    entrada::PreencheNotaEntrada(conn_, q, achada);
    cgc_anterior = edt_fornecedor_cliente_ne->Text();
    seq_anterior = q.FieldByName("NUMERO_DOCUMENTO").AsString();
  } else {
    Limpa(q, {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"});
  }
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_romaneio_nsExit() {
  data::DataSet& q = Doc();
  const std::string romaneio = RetiraEspacos(edt_romaneio_ns->Text());
  if (!romaneio.empty() &&
      !entrada::RomaneioDoFornecedor(conn_, q.FieldByName("SEQUENCIAL_ROMANEIO").Value(),
                                     Num(nota_.FieldByName("CODIGO_FORNECEDOR")))) {
    ui::MessageDlg(
        "O Romaneio informado não foi transportado pela transportadora informada na nota \rou "
        "não possue nenhum nota saída para o fornecedor informado na nota! Por Favor verifique!",
        ui::MsgDlgType::Error, {ui::ModalResult::Ok});
    q.FieldByName("SEQUENCIAL_ROMANEIO").Clear();
    edt_romaneio_ns->setFocus();
    Abort();
  }
  if (romaneio != rom_anterior) {
    Limpa(q, {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"});
    seq_anterior.clear();
  }
  rom_anterior = romaneio;
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edt_numero_nota_nsExit() {
  data::DataSet& q = Doc();
  const std::string numero = RetiraEspacos(q.FieldByName("NUMERO_DOCUMENTO").AsString());
  if (numero == seq_anterior) return;
  if (numero.empty()) {
    Limpa(q, {"SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"});
    seq_anterior.clear();
    return;
  }
  const Variant chave = entrada::PreencheNotaSaida(conn_, q, Variant(numero), false,
                                                   q.FieldByName("SEQUENCIAL_ROMANEIO").Value(),
                                                   Num(nota_.FieldByName("CODIGO_FORNECEDOR")));
  if (!chave.IsNullOrEmpty()) {
    nota_saida_relacionada = chave;
    seq_anterior = q.FieldByName("NUMERO_DOCUMENTO").AsString();
  } else {
    // The save resolves the typed number itself, or refuses it.
    Limpa(q, {"SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"});
    seq_anterior = numero;
  }
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtNumeroCTeExit() {
  data::DataSet& q = Doc();
  const std::string texto = RetiraEspacos(edtNumeroCTe->Text());
  if (texto == cte_anterior) return;
  cte_anterior = texto;
  if (texto.empty())
    Limpa(q, {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_EMISSAO", "TIPO"});
  else
    entrada::PreencheCTe(conn_, q, nota_, q.FieldByName("ID_CTE").Value());
}

}  // namespace kapro
