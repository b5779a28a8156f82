/*
 * Builds e-mail notifications from a grid of recipients and writes them to the database.
 * gerenciarNotificacoes comes first: it sets the process, which decides the address type used
 * everywhere else, and loads the possible senders and one grid row per entity. Files reach the
 * form through adicionarAnexo, from the calling form or from the user. btnEnviarClick then runs
 * the chain: alimentarListaNotificacoes turns the selected rows into notifications,
 * validarListaDeEmail checks them, GravaEmailsEntidades keeps their addresses and notificar
 * inserts them. The entities stay with the caller and are used by pointer to the end of that
 * chain, so they must outlive it.
 */
#include "framework/reports/U_Notify.h"

#include <QFile>
#include <QHBoxLayout>
#include <QString>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "core/Rotinas.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/kapro_util.h"
#include "framework/db/helpers.h"
#include "framework/forms/estilos_grade.h"
#include "framework/forms/search_dialog.h"
#include "framework/reports/U_KAPRO_Arquivos.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

namespace kapro {

namespace {

// A tag with this name gets its value from notificar, which puts the names of the attached files
// there. The placeholder is replaced only for entities whose tag list holds such a tag.
const char* const kListaAnexo = "<LISTA_ANEXO>";

// The addresses of a recipient text: line breaks removed, split at ";", trimmed, non-blank.
std::vector<std::string> Enderecos(const std::string& destinatario) {
  std::vector<std::string> enderecos;
  for (const std::string& parte : SeparaTexto(destinatario, ";")) {
    std::string endereco = RetiraEspacos(parte);
    if (!endereco.empty()) enderecos.push_back(endereco);
  }
  return enderecos;
}

// The detour through QString lowers accented letters too, which a byte by byte conversion of UTF-8
// would not.
std::string Minusculas(const std::string& texto) {
  return QString::fromStdString(texto).toLower().toStdString();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened throws, and
// notificar turns that into the failure of the whole notification.
std::string LeArquivo(const std::string& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) throw Exception("Não foi possível ler o arquivo " + caminho);
  return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

void Aviso(const std::string& texto) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
}

}  // namespace

bool ValidaEmail(const std::string& email) {
  const QString e = QString::fromStdString(email);
  if (e.size() <= 7 || e.count('@') != 1 || !e.contains('.')) return false;
  for (QChar c : {e.front(), e.back()})
    if (c == '.' || c == '@') return false;
  // Both neighbours of the "@" exist, because the loop above has already refused a text that
  // begins or ends with it. Moving this test up would allow an index outside the text.
  const auto arroba = e.indexOf('@');
  if (e[arroba - 1] == '.' || e[arroba + 1] == '.') return false;
  // The set includes the blank, so an address with a blank before, after or inside it is refused.
  static const QString proibidos =
      QString::fromUtf8("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ *;:/\\|#$%&§!()][{}<>˜ˆ´ªº+¹²³");
  for (QChar c : e)
    if (proibidos.contains(c)) return false;
  return true;
}

// The limits are exclusive: 1024 bytes are still shown as bytes, while 1536 are divided by 1024
// and shown as 1.5 Kb.
std::string FormataTamanhoArquivo(int64_t bytes) {
  const double b = static_cast<double>(bytes);
  if (bytes > 1073741824) return FormatFloat("#.## Gb", b / 1073741824);
  if (bytes > 1048576) return FormatFloat("#.## Mb", b / 1048576);
  if (bytes > 1024) return FormatFloat("#.## Kb", b / 1024);
  return FormatFloat("#.## bytes", b);
}

// The overload with an error code does not throw for a file that cannot be measured; each such
// failure, not just a missing file, comes back as -1.
int64_t TamanhoArquivoBytes(const std::string& arquivo) {
  std::error_code erro;
  const auto tamanho = std::filesystem::file_size(arquivo, erro);
  return erro ? -1 : static_cast<int64_t>(tamanho);
}

// Each tag works on the result of the one before, so a value may itself contain the placeholder of
// a later tag. With <A> = "<B>" followed by <B> = "x", the text "<A>" ends as "x"; in the opposite
// tag order it ends as "<B>".
std::string SubstituiVariavelMensagem(const std::vector<TTag>& ListaTags,
                                      const std::string& mensagemOriginal) {
  QString mensagem = QString::fromStdString(mensagemOriginal);
  for (const TTag& tag : ListaTags) {
    const QString variavel = QString::fromStdString(tag.variavel.AsString());
    // A blank name is skipped because an empty search text would match at every position of the
    // message.
    if (!variavel.isEmpty())
      mensagem.replace(variavel, QString::fromStdString(tag.valor.AsString()), Qt::CaseInsensitive);
  }
  return mensagem.toStdString();
}

// Builds the window from top to bottom and wires the buttons. The recipients' table gets its
// fields before the grid is bound to it, and the grid's columns refer to those fields by name, so
// a renamed field must be changed in both places.
TF_Notify::TF_Notify(db::Connection& conexao, QWidget* owner)
    : TF_Single_Form5(owner), conexao_(conexao) {
  setObjectName("F_Notify");
  SetCaption("Notificação");
  btnEnviar = ToolBar1->AddButton("btnEnviar", "&Enviar", "Enviar Notificação", 65);
  btnEnviar->OnClick = [this] { btnEnviarClick(); };

  auto* layout = new QVBoxLayout(Client());
  layout->addWidget(new ui::Label("lblRemetente", "Remetente", Client()));
  cmbRemetente = new ui::ComboBox("cmbRemetente", Client());
  cmbRemetente->setEditable(true);
  layout->addWidget(cmbRemetente);

  qryDestinatario.Name = "qryDestinatario";
  qryDestinatario.AddFieldDef("SELECIONADO", data::FieldType::Integer);
  qryDestinatario.AddFieldDef("CODIGO_CLIENTE", data::FieldType::String, 20);
  qryDestinatario.AddFieldDef("RAZAO_SOCIAL", data::FieldType::String, 100);
  qryDestinatario.AddFieldDef("EMAIL", data::FieldType::Memo);
  qryDestinatario.AddFieldDef("ID_ENTIDADE", data::FieldType::Float);
  dsDestinatario_.SetDataSet(&qryDestinatario);
  grdDestinatario = new ui::DBGrid("grdDestinatario", Client());
  grdDestinatario->SetDataSource(&dsDestinatario_);
  // The check box shows SELECIONADO, where 1 means that the entity receives the notification.
  // Every later test compares with 1.
  ui::GridColumn selecionado = ui::GridColumn::Of("colSelecionado", "SELECIONADO", " ");
  selecionado.CheckBox = true;
  grdDestinatario->SetColumns({selecionado,
                               ui::GridColumn::Of("colCodigo", "CODIGO_CLIENTE", "Código"),
                               ui::GridColumn::Of("colRazao", "RAZAO_SOCIAL", "Razão Social"),
                               ui::GridColumn::Of("colEmail", "EMAIL", "e-mail")});
  // The grid is editable so that the user can tick rows and correct addresses in place.
  grdDestinatario->SetReadOnly(false);
  AplicaFolhaEstilos(*grdDestinatario, FolhaDefault());
  auto* botoes = new QHBoxLayout;
  b_SelecionarTodos = new ui::SpeedButton("b_SelecionarTodos", "Selecionar Todos", Client());
  b_DesmarcarTodos = new ui::SpeedButton("b_DesmarcarTodos", "Desmarcar Todos", Client());
  b_InverterSelecao = new ui::SpeedButton("b_InverterSelecao", "Inverter Seleção", Client());
  btnEmailDestinatario = new ui::SpeedButton("btnEmailDestinatario", "e-mail", Client());
  btnEmailDestinatario->OnClick = [this] { btnEmailDestinatarioClick(); };
  for (QWidget* b : {btnEmailDestinatario, b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
    botoes->addWidget(b);
  // The arguments are codes read by MarcaTodos: -1 as the first stands for any present value, and
  // -2 as the second asks for inversion.
  b_SelecionarTodos->OnClick = [this] { MarcaTodos(-1, 1); };
  b_DesmarcarTodos->OnClick = [this] { MarcaTodos(1, 0); };
  b_InverterSelecao->OnClick = [this] { MarcaTodos(-2, -2); };
  layout->addWidget(grdDestinatario, 1);
  layout->addLayout(botoes);

  layout->addWidget(new ui::Label("lblAssunto", "Assunto", Client()));
  edtAssunto = new ui::Edit("edtAssunto", Client());
  btnLocalizarAssunto =
      new ui::SpeedButton("btnLocalizarAssunto", "Selecionar o Assunto", Client());
  btnLocalizarAssunto->OnClick = [this] { btnLocalizarAssuntoClick(); };
  auto* assunto = new QHBoxLayout;
  assunto->addWidget(edtAssunto, 1);
  assunto->addWidget(btnLocalizarAssunto);
  layout->addLayout(assunto);
  layout->addWidget(new ui::Label("lblMensagem", "Mensagem", Client()));
  meMensagens = new ui::Memo("meMensagens", Client());
  layout->addWidget(meMensagens, 1);

  pnlAnexo = new ui::Panel("pnlAnexo", Client());
  auto* anexos = new QVBoxLayout(pnlAnexo);
  anexos->addWidget(new ui::Label("lblAnexo", "Anexo", pnlAnexo));
  lvAnexos = new QTreeWidget(pnlAnexo);
  lvAnexos->setObjectName("lvAnexos");
  lvAnexos->setHeaderLabels({"Arquivo", "Tamanho"});
  lvAnexos->setRootIsDecorated(false);
  anexos->addWidget(lvAnexos);
  btnAnexarArquivo = new ui::SpeedButton("btnAnexarArquivo", "Anexar Arquivo", pnlAnexo);
  btnRemoverAnexo = new ui::SpeedButton("btnRemoverAnexo", "Remover Anexo", pnlAnexo);
  anexos->addWidget(btnAnexarArquivo);
  anexos->addWidget(btnRemoverAnexo);
  btnAnexarArquivo->OnClick = [this] { btnAnexarArquivoClick(); };
  btnRemoverAnexo->OnClick = [this] { btnRemoverAnexoClick(); };
  // A double click opens the attached file. The text of the first column is the file name, which
  // is also the key of listaAnexos, so this column must keep showing exactly that name.
  QObject::connect(lvAnexos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    RunAction([this, item] {
      auto found = listaAnexos.find(item->text(0).toStdString());
      if (found != listaAnexos.end()) AbreArquivo(found->second.caminhoArquivo.AsString());
    });
  });
  layout->addWidget(pnlAnexo);
  // Runs after the field definitions, so that gerenciarNotificacoes finds a finished table to
  // empty and fill.
  qryDestinatario.CreateDataSet();
}

// The grid, a child window, is destroyed after the form's own members: it lets go of the data
// source, a member, while that still exists.
TF_Notify::~TF_Notify() {
  grdDestinatario->SetDataSource(nullptr);
}

// Maps the process to the type of address it uses: process 1 gives "FI", process 2 gives "CP", and
// any other gives "PE". The type decides which addresses are filled in beforehand, which ones the
// search offers and under which type new ones are stored.
std::string TF_Notify::TipoEmailProcesso() const {
  if (idProcesso == Variant(1)) return "FI";
  if (idProcesso == Variant(2)) return "CP";
  return "PE";
}

// Prepares the form for one process and may be called again, since it empties the recipients
// first; attachments are left as they are. A null ListaEntidade is accepted and leaves the grid
// empty.
void TF_Notify::gerenciarNotificacoes(int idTipoProcesso, const std::string& tabela,
                                      TListaEntidades* ListaEntidade, int vCodigoEmpresa,
                                      bool vExibiListaAnexos) {
  // Must be set before the grid is filled, because TipoEmailProcesso reads it there.
  idProcesso = idTipoProcesso;
  vTabela = tabela;
  codigoEmpresa = vCodigoEmpresa;
  pnlAnexo->setVisible(vExibiListaAnexos);
  // Without the attachment panel the message field takes over the height it leaves free.
  meMensagens->setFixedHeight(vExibiListaAnexos ? 248 : 378);

  qryDestinatario.EmptyDataSet();
  // The order of loading decides the preselected sender: the default of the process comes first,
  // then the addresses of the logged-in employee. Without a row for the process, the employee's
  // own address is the one selected.
  std::vector<std::string> remetentes;
  auto padrao = conexao_.Prepare(
      "SELECT REMETENTE_DEFAULT FROM KAPRO.PROCESSO_NOTIFICACAO WHERE ID_PROCESSO_NOTIFICACAO "
      "= :ID_PROCESSO");
  padrao->SetParam("ID_PROCESSO", Variant(idTipoProcesso));
  padrao->Execute();
  while (padrao->Next()) remetentes.push_back(padrao->AsString(0));
  auto usuario = conexao_.Prepare(
      "SELECT EMAIL FROM KAPRO_RH.FUNCIONARIO WHERE TRIM(USERNAME) = TRIM(:USUARIO) AND EMAIL "
      "IS NOT NULL");
  usuario->SetParam("USUARIO", Variant(RetiraEspacos(UsuarioBanco(conexao_))));
  usuario->Execute();
  while (usuario->Next()) remetentes.push_back(usuario->AsString(0));
  cmbRemetente->SetItems(remetentes);
  cmbRemetente->SetItemIndex(remetentes.empty() ? -1 : 0);

  if (ListaEntidade) alimentarGridDestinatario(*ListaEntidade);
  // The pointer is kept, not a copy of the list. alimentarListaNotificacoes looks the entities up
  // through it, and notificar writes into their tags.
  ListaEntidades = ListaEntidade;
}

// Appends one selected row per entity of the list, with its addresses of the process's type joined
// by ";". An entity that the query does not find gets no row, and one that is listed twice gets
// two.
void TF_Notify::alimentarGridDestinatario(const TListaEntidades& ListaEntidade) {
  const std::string tipo = TipoEmailProcesso();
  // For type "PE" no address is filled in; the user types one or fetches it with the e-mail
  // button.
  const bool prefixa = tipo != "PE";
  for (const TEntidade* entidade : ListaEntidade) {
    // The outer join returns one line per address, and still one line with a null EMAIL for an
    // entity without addresses, so that such an entity also appears in the grid.
    auto linhas = conexao_.Prepare(
        "SELECT E.ID_ENTIDADE CODIGO_ENTIDADE, E.NOME, M.EMAIL, COALESCE(M.TIPO_MAIL, 'PE') "
        "TIPO_MAIL FROM KAPRO_VEN.ENTIDADE E LEFT JOIN KAPRO_VEN.ENTIDADE_EMAIL M ON "
        "M.ID_ENTIDADE = E.ID_ENTIDADE WHERE E.ID_ENTIDADE = :ID_ENTIDADE ORDER BY "
        "M.ID_ENTIDADE_EMAIL");
    linhas->SetParam("ID_ENTIDADE", entidade->idEntidade);
    linhas->Execute();
    bool primeira = true;
    while (linhas->Next()) {
      // Name and code repeat on each line of the join, so only the first line appends a record;
      // the others just add to its address field.
      if (primeira) {
        qryDestinatario.Append();
        qryDestinatario.FieldByName("SELECIONADO").SetAsInteger(1);
        qryDestinatario.FieldByName("CODIGO_CLIENTE").SetAsString(linhas->AsString(0));
        qryDestinatario.FieldByName("RAZAO_SOCIAL").SetAsString(linhas->AsString(1));
        qryDestinatario.FieldByName("ID_ENTIDADE").SetValue(entidade->idEntidade);
        primeira = false;
      }
      // For process 2, the lines a (CP), b (FI) and c (CP) give "a;c".
      if (prefixa && linhas->AsString(3) == tipo && !linhas->IsNull(2)) {
        data::Field& email = qryDestinatario.FieldByName("EMAIL");
        const std::string atual = RetiraEspacos(email.AsString());
        email.SetAsString(atual.empty() ? linhas->AsString(2)
                                        : email.AsString() + ";" + linhas->AsString(2));
      }
    }
    // The record stays open while its addresses are gathered and is posted once. When the query
    // returned nothing there is no open record to post.
    if (!primeira) qryDestinatario.Post();
  }
  qryDestinatario.First();
}

// Opens the search window on a statement and returns what was picked. Both callers place the
// column they want back first in the SELECT and treat a blank result as nothing chosen.
Variant TF_Notify::Pesquisa(const std::string& sql) {
  std::unique_ptr<TF_PesquisaGlobal2> pesquisa(ui::CreateForm<TF_PesquisaGlobal2>(&conexao_));
  PesquisaArgs args;
  args.SQL = sql;
  return pesquisa->Open(args);
}

// The ids in these statements are numbers of the form's own rows, written as numbers.
void TF_Notify::btnEmailDestinatarioClick() {
  // Ends a grid edit in progress, so that the statement and the address below work on the posted
  // row.
  qryDestinatario.CheckBrowseMode();
  if (qryDestinatario.IsEmpty()) return;
  // For "FI" and "CP" the search leaves out addresses of the process's own type, since
  // alimentarGridDestinatario has already put them in the row. For "PE" nothing was filled in, so
  // all types are offered.
  const std::string tipo = TipoEmailProcesso();
  const Variant escolhido = Pesquisa(
      "SELECT EMAIL \"Email\", CASE TIPO_MAIL WHEN 'FI' THEN 'Financeiro' WHEN 'FA' THEN "
      "'Faturamento' WHEN 'CO' THEN 'Comercial' WHEN 'EX' THEN 'Exportação' WHEN 'PE' THEN "
      "'Pessoal' WHEN 'CP' THEN 'Compras' ELSE 'Transferencia de Arquivos' END \"Tipo de "
      "Email\" FROM KAPRO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = " +
      std::to_string(qryDestinatario.FieldByName("ID_ENTIDADE").AsInteger()) +
      (tipo == "PE" ? std::string() : " AND TIPO_MAIL <> '" + tipo + "'"));
  if (escolhido.IsNullOrEmpty()) return;
  data::Field& email = qryDestinatario.FieldByName("EMAIL");
  qryDestinatario.Edit();
  // The choice is added behind the existing text, so "a" becomes "a;b". Picking the same address
  // twice adds it twice.
  email.SetAsString(RetiraEspacos(email.AsString()).empty()
                        ? escolhido.AsString()
                        : email.AsString() + ";" + escolhido.AsString());
  qryDestinatario.Post();
}

void TF_Notify::btnLocalizarAssuntoClick() {
  const std::string processo = std::to_string(idProcesso.AsInteger());
  // The search yields just the code of the stored text; subject and message are then read with
  // that code, limited to the same process.
  const Variant codigo = Pesquisa(
      "SELECT ID_AUTO_TEXTO \"Código\", ASSUNTO \"Assunto\", MENSAGEM \"Mensagem\" FROM "
      "KAPRO.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = " +
      processo);
  if (codigo.IsNullOrEmpty()) return;
  const std::string condicao = "id_processo_notificacao = " + processo;
  edtAssunto->SetText(
      BuscaValorCampo(conexao_, "KAPRO.AUTO_TEXTO", "ASSUNTO", "ID_AUTO_TEXTO", condicao, codigo)
          .AsString());
  // The subject above is replaced, but the message is appended: text already typed remains, and a
  // second choice adds its message below the first.
  meMensagens->appendPlainText(QString::fromStdString(
      BuscaValorCampo(conexao_, "KAPRO.AUTO_TEXTO", "MENSAGEM", "ID_AUTO_TEXTO", condicao, codigo)
          .AsString()));
}

// Walks through all rows and posts only those whose mark changes. The cursor ends on the first
// row, whichever row was current before.
void TF_Notify::MarcaTodos(int de, int para) {
  qryDestinatario.CheckBrowseMode();
  for (qryDestinatario.First(); !qryDestinatario.Eof(); qryDestinatario.Next()) {
    data::Field& campo = qryDestinatario.FieldByName("SELECIONADO");
    const int64_t atual = campo.AsInteger();
    int64_t novo = atual;
    // Inversion turns 1 into 0 and any other value into 1. Otherwise (-1, 1) sets every row that
    // is not yet 1, and (1, 0) clears just the rows that are 1.
    if (para == -2) {
      novo = atual == 1 ? 0 : 1;
    } else if (de == -1 ? atual != para : atual == de) {
      novo = para;
    }
    if (novo == atual) continue;
    qryDestinatario.Edit();
    campo.SetAsInteger(novo);
    qryDestinatario.Post();
  }
  qryDestinatario.First();
}

// Stops at the first marked row and leaves the cursor there, so a later loop has to start with
// First. It also ends a pending grid edit, which alimentarListaNotificacoes relies on, as it does
// not do so itself.
bool TF_Notify::ExisteDestinatarioSelecionado() {
  qryDestinatario.CheckBrowseMode();
  for (qryDestinatario.First(); !qryDestinatario.Eof(); qryDestinatario.Next())
    if (qryDestinatario.FieldByName("SELECIONADO").AsInteger() == 1) return true;
  return false;
}

// A file that cannot be measured is formatted as size -1, so the existence of the file should be
// tested beforehand, as btnAnexarArquivoClick does.
std::string TF_Notify::getTamanhoArquivoFormatado(const std::string& Caminho) {
  return FormataTamanhoArquivo(TamanhoArquivoBytes(Caminho));
}

// Files are identified by name without folder, so two files of the same name from different
// folders cannot both be attached; the second one brings a warning and false.
bool TF_Notify::adicionarAnexo(const TAnexo& anexo, int idEntidade) {
  const std::string nome = anexo.nomeArquivo.AsString();
  if (listaAnexos.count(nome)) {
    Aviso("ATENÇÃO: O Arquivo \" " + nome + "\" já foi anexado. Por favor verifique.");
    return false;
  }
  TAnexo copia = anexo;
  // The argument replaces whatever entity the passed attachment carried.
  copia.idEntidade = idEntidade;
  // Map and order list must hold the same names: the loops over ordemAnexos read the map with
  // at(), which throws for a missing name.
  listaAnexos[nome] = copia;
  ordemAnexos.push_back(nome);
  return true;
}

// Removes the name from both containers. A name that is not attached changes nothing.
void TF_Notify::removerAnexo(const std::string& arquivo) {
  listaAnexos.erase(arquivo);
  std::erase(ordemAnexos, arquivo);
}

// The tree is the item's parent and owns it, so the pointer need not be kept.
void TF_Notify::ListaAnexo(const TAnexo& anexo) {
  new QTreeWidgetItem(lvAnexos, {QString::fromStdString(anexo.nomeArquivo.AsString()),
                                 QString::fromStdString(anexo.tamanhoArquivo.AsString())});
}

void TF_Notify::FormShow() {
  TF_Single_Form5::FormShow();
  // The list is rebuilt on each showing: files attached by the calling form before the window
  // opened appear, and a second showing does not double them.
  lvAnexos->clear();
  for (const std::string& nome : ordemAnexos) ListaAnexo(listaAnexos.at(nome));
}

void TF_Notify::btnAnexarArquivoClick() {
  ui::FileRequest pedido;
  pedido.filter = "*.*|*.*";
  auto escolhido = ui::Dialogs().ChooseFile(pedido);
  // A cancelled dialog and a file whose size cannot be read both end here without a message.
  if (!escolhido || TamanhoArquivoBytes(*escolhido) < 0) return;
  TAnexo anexo;
  anexo.nomeArquivo = std::filesystem::path(*escolhido).filename().string();
  anexo.caminhoArquivo = *escolhido;
  anexo.tamanhoArquivo = getTamanhoArquivoFormatado(*escolhido);
  // Shown only once accepted; otherwise a refused duplicate would still get a line. Entity 0 sends
  // the file to every recipient.
  if (adicionarAnexo(anexo, 0)) ListaAnexo(anexo);
}

void TF_Notify::btnRemoverAnexoClick() {
  QTreeWidgetItem* item = lvAnexos->currentItem();
  if (!item) return;
  // The name is read from the item, so this has to come before the delete, which also takes the
  // line out of the tree.
  removerAnexo(item->text(0).toStdString());
  delete item;
}

// Makes one notification per marked row, in grid order. Subject and message are still the raw
// texts with their placeholders; notificar fills them in per entity.
std::vector<TNotificacoes> TF_Notify::alimentarListaNotificacoes() {
  std::vector<TNotificacoes> lista;
  for (qryDestinatario.First(); !qryDestinatario.Eof(); qryDestinatario.Next()) {
    if (qryDestinatario.FieldByName("SELECIONADO").AsInteger() != 1) continue;
    TNotificacoes n;
    n.assunto = edtAssunto->Text();
    n.mensagem = meMensagens->Text();
    n.remetente = cmbRemetente->Text();
    n.destinatario = qryDestinatario.FieldByName("EMAIL").AsString();
    n.tabela = vTabela;
    n.chave = qryDestinatario.FieldByName("ID_ENTIDADE").Value();
    n.nome = qryDestinatario.FieldByName("RAZAO_SOCIAL").AsString();
    n.idProcesso = idProcesso;
    n.codigoEmpresa = codigoEmpresa;
    // Each notification receives a copy of all attachments, including those bound to other
    // entities; notificar sorts these out.
    for (const std::string& nome : ordemAnexos) n.ListaAnexos.push_back(listaAnexos.at(nome));
    const std::string id = n.chave.AsString();
    if (ListaEntidades)
      for (TEntidade* entidade : *ListaEntidades)
        if (entidade->idEntidade.AsString() == id) n.Entidade = entidade;
    // notificar uses the entity without testing for null, so a row without one must not get past
    // this point. The exception reaches btnEnviarClick before anything has been written.
    if (!n.Entidade) throw Exception("List index out of bounds (" + id + ")");
    lista.push_back(std::move(n));
  }
  return lista;
}

// Stops at the first problem, shows it and returns false, so one faulty recipient holds back the
// whole batch.
bool TF_Notify::validarListaDeEmail(const std::vector<TNotificacoes>& pListaNotificacoes) {
  for (const TNotificacoes& n : pListaNotificacoes) {
    const std::string entidade = n.chave.AsString() + " - " + n.nome.AsString() + "!";
    // The order of this table is the order in which missing entries are reported. A text of blanks
    // counts as missing.
    const std::pair<const Variant*, const char*> obrigatorios[] = {
        {&n.mensagem, "É Necessário Informar uma Mensagem para a Entidade: "},
        {&n.remetente, "É Necessário Informar o Remetente para a Entidade: "},
        {&n.assunto, "É Necessário Informar o Assunto para a Entidade: "},
        {&n.destinatario, "É Necessário informar o Email para a Entidade: "}};
    for (const auto& [valor, mensagem] : obrigatorios) {
      if (RetiraEspacos(valor->AsString()).empty()) {
        Aviso(mensagem + entidade);
        return false;
      }
    }
    for (const std::string& endereco : SeparaTexto(n.destinatario.AsString(), ";")) {
      if (!ValidaEmail(endereco)) {
        Aviso("Email Inválido para a Entidade: " + entidade);
        return false;
      }
    }
  }
  return true;
}

// Keeps the addresses used here for the next time, under the type of the process. An address
// picked from another type is therefore stored again under this one, and for "FI" and "CP" it will
// then be filled in beforehand.
void TF_Notify::GravaEmailsEntidades(const std::vector<TNotificacoes>& pListaNotificacoes) {
  const std::string tipo = TipoEmailProcesso();
  for (const TNotificacoes& n : pListaNotificacoes) {
    for (const std::string& endereco : Enderecos(n.destinatario.AsString())) {
      try {
        // The comparison ignores letter case and covers entity and type together, so only an
        // identical address of the same type is skipped.
        const Variant existe = conexao_.SelectValue(
            "SELECT COUNT(*) FROM KAPRO_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID_ENTIDADE AND "
            "TIPO_MAIL = :TIPO_MAIL AND LOWER(EMAIL) = LOWER(:EMAIL)",
            {n.chave, Variant(tipo), Variant(endereco)});
        if (existe.AsInteger() > 0) continue;
        conexao_.ExecSQL(
            "INSERT INTO KAPRO_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, "
            "EMAIL) VALUES (:ID, :ID_ENTIDADE, :TIPO_MAIL, :EMAIL)",
            {Variant(ProximoSequencial(conexao_, "KAPRO_VEN.SQ_ENTIDADE_EMAIL")), n.chave,
             Variant(tipo), Variant(Minusculas(endereco))});
      } catch (const std::exception&) {
        // An address that cannot be kept does not stop the sending.
      }
    }
  }
}

// Writes each notification on its own: a failure is shown, the remaining ones are still tried, and
// the result is false if at least one failed.
bool TF_Notify::notificar(const std::vector<TNotificacoes>& pListaNotificacoes) {
  bool resultado = true;
  for (const TNotificacoes& n : pListaNotificacoes) {
    // The notification and its attachments are committed together (in the caller's transaction
    // when one is open): the sender never finds an e-mail without its files.
    std::optional<db::Transaction> tx;
    // With a transaction of the caller already open, tx stays empty and neither commit nor
    // rollback happens here; both are then up to the caller.
    if (!conexao_.InTransaction()) tx.emplace(conexao_);
    // Tells the error message which step failed; it changes once the notification row has been
    // inserted.
    const char* etapa = "Erro ao gerar Notificação. Erro: ";
    try {
      const double id = ProximoSequencial(conexao_, "KAPRO.SQ_NOTIFICACAO");
      std::vector<const TAnexo*> anexos;
      std::string nomes;
      for (const TAnexo& anexo : n.ListaAnexos) {
        // An attachment with entity 0 goes to everyone, one with entity 7 only to entity 7.
        if (anexo.idEntidade.AsFloat() != 0 &&
            anexo.idEntidade.AsString() != n.Entidade->idEntidade.AsString())
          continue;
        anexos.push_back(&anexo);
        nomes += (nomes.empty() ? "" : "; ") + anexo.nomeArquivo.AsString();
      }
      // Must precede the INSERT, whose parameters already use the tag values. It writes into the
      // caller's entity, and each sending overwrites the names of the previous one, for example
      // with "a.pdf; b.pdf".
      for (TTag& tag : n.Entidade->ListaTags)
        if (tag.variavel.AsString() == kListaAnexo) tag.valor = nomes;
      // Creation date and user come from the database session, not from this computer.
      conexao_.ExecSQL(
          "INSERT INTO KAPRO.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, "
          "USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, "
          "CHAVE, CODIGO_EMPRESA) VALUES (:ID, :PROCESSO, SYSDATE, TRIM(USER), 'E', :REMETENTE, "
          ":DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, :EMPRESA)",
          {Variant(id), n.idProcesso, n.remetente, n.destinatario,
           Variant(SubstituiVariavelMensagem(n.Entidade->ListaTags, n.assunto.AsString())),
           Variant(SubstituiVariavelMensagem(n.Entidade->ListaTags, n.mensagem.AsString())),
           n.tabela, n.chave, n.codigoEmpresa});
      etapa = "Erro ao gerar Anexo Notificação. Erro: ";
      // The files are read only now, so one that was moved or deleted after being attached fails
      // here, and with it the notification.
      for (const TAnexo* anexo : anexos)
        conexao_.ExecSQL(
            "INSERT INTO KAPRO.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, "
            "NOME_ARQUIVO) VALUES (:ID_ANEXO, :ID, :ANEXO, :NOME)",
            {Variant(ProximoSequencial(conexao_, "KAPRO.SQ_NOTIFICACAO_ANEXO")), Variant(id),
             Variant(LeArquivo(anexo->caminhoArquivo.AsString())), anexo->nomeArquivo});
      if (tx) tx->Commit();
    } catch (const std::exception& e) {
      // Done before the message box, so that the transaction is not held open while the user
      // reads.
      tx.reset();  // rolls the notification back with its attachments
      ui::MessageDlg(etapa + std::string(e.what()), ui::MsgDlgType::Error, {ui::ModalResult::Ok});
      resultado = false;
    }
  }
  return resultado;
}

void TF_Notify::btnEnviarClick() {
  if (ui::MessageDlg("Deseja Enviar as Notificações?", ui::MsgDlgType::Confirmation,
                     {ui::ModalResult::Yes, ui::ModalResult::No}) != ui::ModalResult::Yes)
    return;
  // Needed before the list is built: an empty list would pass the validation, and notificar would
  // report success without having written anything.
  if (!ExisteDestinatarioSelecionado()) {
    Aviso("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.");
    return;
  }
  try {
    // The list is built and checked in full before the first write.
    const std::vector<TNotificacoes> lista = alimentarListaNotificacoes();
    if (validarListaDeEmail(lista)) {
      // Failures in here are swallowed address by address, so they cannot keep notificar from
      // running.
      GravaEmailsEntidades(lista);
      // A failure has been shown by notificar, in place of the success.
      if (notificar(lista)) Aviso("Notificações Geradas com Sucesso!");
    }
  } catch (const std::exception& e) {
    Aviso(std::string("Erro: ") + e.what());
    return;
  }
  Close();
}

}  // namespace kapro
