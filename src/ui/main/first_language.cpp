#include "ui/main/first_language.h"

#include "image/file_access.h"
#include "ui/main/qt_convert.h"

#include <sstream>

namespace sendolin {

bool language_stored(const QString& settings_file) {
    // Read as the settings reader reads: a pipe or device is no settings file.
    const FileRead file = read_regular_file(file_name_of(settings_file), 1u << 20); // as its reader
    if (file.error) return false;
    std::istringstream lines(file.bytes);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("language=")) return true;
    return false;
}

Language first_start_language(const QLocale& locale) {
    return locale.language() == QLocale::German ? Language::german : Language::english;
}

} // namespace sendolin
