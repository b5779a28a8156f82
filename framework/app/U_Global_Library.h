#pragma once
// The hidden global form of Bancora: the library's data container, holding the connection
// every query of the library runs on.
#include <QWidget>
#include <string>

#include "framework/app/library_database.h"

namespace kapro {

class TGlobal_Library : public QWidget {
 public:
  TGlobal_Library();  // runs FormCreate

  LibraryDatabase DBXConnection{"DBXConnection"};
  // A second connection that nothing opens; opening it copies the main one's parameters.
  LibraryDatabase SQLconectionThreads{"SQLconectionThreads"};

  void FormCreate();
  void DBXConnectionAfterConnect(LibraryDatabase& sender);
  void SQLconectionThreadsBeforeConnect(LibraryDatabase& sender);
  void SQLconectionThreadsAfterConnect(LibraryDatabase& sender);
  void SetEmpresa(double codigo_empresa);
  // Appends a line to "LogPDV/" + name (or "Notificacoes_") + yymmdd + ".txt" in the host
  // program's folder; returns silently when the folder cannot be created.
  void SaveLog(const std::string& mensagem, const std::string& nome);
};

extern TGlobal_Library* Global_Library;

class TF_PesquisaGlobal7;
// The library's shared search dialog (on DBXConnection).
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

// The frame of Bancora: the global form, then the search dialog.
void BancoraLoad();
// Configures DBXConnection from the connection text and opens it; given the host's session
// (`handle`), works through that session instead of logging on again.
void BancoraSync(const char* connectionText, void* handle = nullptr);
void BancoraExit();

}  // namespace kapro
