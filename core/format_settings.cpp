/*
 * Builds one default settings object on first use and shares it.
 */
#include "core/format_settings.h"

namespace kapro {

const FormatSettings& DefaultFormatSettings() {
  static const FormatSettings settings;
  return settings;
}

}  // namespace kapro
