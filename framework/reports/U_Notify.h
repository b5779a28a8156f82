#pragma once
// The e-mail notification form: the calling form hands over entities with their message
// variables (tags) and files to attach; the user picks the sender, adjusts the recipients'
// addresses, the subject and the message, and sends. Sending writes one row per selected
// entity to KAPRO.NOTIFICACAO (TIPO "E", ENVIADO 0) and its files to KAPRO.NOTIFICACAO_ANEXO;
// a process outside the system delivers them.
#include <QTreeWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/variant.h"
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/grid.h"

namespace kapro {
namespace db {
class Connection;
}

struct TTag {
  Variant variavel;  // the placeholder as written in the message ("<LISTA_ANEXO>")
  Variant valor;
};

class TEntidade {
 public:
  Variant idEntidade;
  std::vector<TTag> ListaTags;  // in the order added
  void adicionarTag(const TTag& tag) { ListaTags.push_back(tag); }
  void adicionarTag(const std::string& variavel, const Variant& valor) {
    ListaTags.push_back({Variant(variavel), valor});
  }
};

struct TAnexo {
  Variant nomeArquivo;              // without folder
  Variant caminhoArquivo;           // full path
  Variant tamanhoArquivo;           // readable size
  Variant idEntidade = Variant(0);  // 0: for every recipient
};

struct TNotificacoes {
  Variant chave, tabela, remetente, destinatario, assunto, mensagem, nome, codigoEmpresa,
      idProcesso;
  std::vector<TAnexo> ListaAnexos;
  TEntidade* Entidade = nullptr;
};

// The caller's entities, by id text; the caller owns them.
using TListaEntidades = std::vector<TEntidade*>;

bool ValidaEmail(const std::string& email);
// "#.## Gb", "#.## Mb", "#.## Kb" or "#.## bytes" with the process's number format.
std::string FormataTamanhoArquivo(int64_t bytes);
// -1 when the file is not found.
int64_t TamanhoArquivoBytes(const std::string& arquivo);
// Every placeholder, in any letter case, replaced by its value, tag by tag in order.
std::string SubstituiVariavelMensagem(const std::vector<TTag>& ListaTags,
                                      const std::string& mensagemOriginal);

class TF_Notify : public TF_Single_Form5 {
 public:
  TF_Notify(db::Connection& conexao, QWidget* owner = nullptr);
  ~TF_Notify() override;

  ui::ComboBox* cmbRemetente;
  ui::DBGrid* grdDestinatario;
  ui::SpeedButton *btnEmailDestinatario, *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
  ui::Edit* edtAssunto;
  ui::SpeedButton* btnLocalizarAssunto;
  ui::Memo* meMensagens;
  ui::Panel* pnlAnexo;
  QTreeWidget* lvAnexos;
  ui::SpeedButton *btnAnexarArquivo, *btnRemoverAnexo, *btnEnviar;
  // The recipients: SELECIONADO (1/0), CODIGO_CLIENTE, RAZAO_SOCIAL, EMAIL, ID_ENTIDADE.
  data::MemTable qryDestinatario;

  Variant idProcesso, codigoEmpresa, vTabela;

  void gerenciarNotificacoes(int idTipoProcesso, const std::string& tabela,
                             TListaEntidades* ListaEntidade, int vCodigoEmpresa,
                             bool vExibiListaAnexos);
  void alimentarGridDestinatario(const TListaEntidades& ListaEntidade);
  bool adicionarAnexo(const TAnexo& anexo, int idEntidade);
  void removerAnexo(const std::string& arquivo);
  std::vector<TNotificacoes> alimentarListaNotificacoes();
  bool validarListaDeEmail(const std::vector<TNotificacoes>& pListaNotificacoes);
  void GravaEmailsEntidades(const std::vector<TNotificacoes>& pListaNotificacoes);
  bool notificar(const std::vector<TNotificacoes>& pListaNotificacoes);
  bool ExisteDestinatarioSelecionado();
  std::string getTamanhoArquivoFormatado(const std::string& Caminho);

  void FormShow() override;
  // Both search through F_PesquisaGlobal2: another address of the row's entity, appended after
  // ";"; a stored subject and message of the process.
  void btnEmailDestinatarioClick();
  void btnLocalizarAssuntoClick();
  void btnAnexarArquivoClick();
  void btnRemoverAnexoClick();
  void btnEnviarClick();
  void MarcaTodos(int de, int para);  // the three selection buttons

 private:
  std::string TipoEmailProcesso() const;
  Variant Pesquisa(const std::string& sql);
  void ListaAnexo(const TAnexo& anexo);
  db::Connection& conexao_;
  data::DataSource dsDestinatario_;
  TListaEntidades* ListaEntidades = nullptr;
  std::map<std::string, TAnexo> listaAnexos;  // by file name
  std::vector<std::string> ordemAnexos;       // file names in the order attached
};

}  // namespace kapro
