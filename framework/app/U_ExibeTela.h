#pragma once
// The show routine of the form exports.
#include <QWidget>
#include <functional>

#include "core/datetime.h"

namespace kapro {

// Where the library reads the database server's clock, and whether it reads it for a
// modeless form too (so a database failure reaches the caller in either mode). Each library
// sets this at load.
void SetServerClock(std::function<TDateTime()> serverTime, bool readWhenModeless);

// Modal: when the local clock is more than 0.125 day before or after the server's, warns
// "Data/hora do servidor é muito diferente do computador local." and does not show the form;
// otherwise shows it modally. The form is freed in both cases. Modeless: shows the form and
// returns at once; the form stays alive, unless it could not be shown (then it is freed and
// the failure reaches the caller).
void ExibeTela(QWidget* form, bool modal);

}  // namespace kapro
