#pragma once
// The global data module of Vendrix and Finarel: the database "Data_Base" every query of
// the library runs on, the translation dispatcher and the grid-text localizer.
#include <string>
#include <vector>

#include "framework/app/grid_localizer.h"
#include "framework/app/library_database.h"

namespace kapro {

// The language of the forms' translations: 1 Portuguese, 2 Spanish, 3 English.
struct LangDispatcher {
  int ActiveLanguage = 1;
  int NumOfLanguages = 3;
  std::vector<std::string> LangNames{"Portuguese", "Spanish", "English"};
};

class TDataModule_Library {
 public:
  TDataModule_Library();  // runs DataModuleCreate

  LangDispatcher siLangDispatcher_Main;
  LibraryDatabase Database1{"Data_Base"};
  GridLocalizer cxLocalizer;

  // Loads "traducaodevexpress.ini" of the host program's folder into the localizer.
  void DataModuleCreate();
  // Session set-up of a connection Database1 opens by itself.
  void Database1AfterConnect(LibraryDatabase& sender);
  void SetEmpresa(double codigo_empresa);
};

extern TDataModule_Library* DataModule_Library;

// Reads the host's "*BDE*" session rows into NAME=VALUE lines (in n_value order, each ended
// by CR LF) and deletes them.
void LeSessaoBDE(std::string& Texto);

}  // namespace kapro
