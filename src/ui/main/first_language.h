#pragma once

#include "image/message.h"

#include <QLocale>
#include <QString>

namespace sendolin {

/// True when the settings file at `settings_file` holds a "language=" line,
/// that is, the user's choice is known.
bool language_stored(const QString& settings_file);

/// The language of a first start, when nothing is stored yet: German for a
/// German locale, else English.
Language first_start_language(const QLocale& locale);

} // namespace sendolin
