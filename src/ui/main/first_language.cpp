#include "ui/main/first_language.h"

#include <QFile>

namespace sendolin {

bool language_stored(const QString& settings_file) {
    QFile file(settings_file);
    if (!file.open(QIODevice::ReadOnly)) return false;
    while (!file.atEnd())
        if (file.readLine().startsWith("language=")) return true;
    return false;
}

Language first_start_language(const QLocale& locale) {
    return locale.language() == QLocale::German ? Language::german : Language::english;
}

} // namespace sendolin
