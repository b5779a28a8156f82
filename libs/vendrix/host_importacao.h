#pragma once
// The host program's batch import of supplier XML files (erp-host importar-xml). Not a form
// export: nothing of the desktop calls it.
#include "framework/app/exports.h"

// Receives each line the call produces, in order.
using LinhaImportacaoHost = void (*)(const char* linha, void* contexto);

// Registers the XML file `arquivo` in the session company's inbox and imports it through the
// import form under entry category `categoria`, as a clerk who confirms every question (each
// question and message is handed as "mensagem\t" + its text). With `fechar` the invoice is
// then closed as the inbound invoice form's "Fechar Nota" does. Hands "nota\t" + key, number,
// series, supplier, total and situation, then one "titulo\t" line per payable title (key,
// number, due date, value, species code). 0 when the invoice was made; 1 when the file was
// refused (the refusal is the last line).
KAPRO_EXPORT int Ex_Host_ImportaXml(const char* arquivo, double categoria, bool fechar,
                                    LinhaImportacaoHost linha, void* contexto);
