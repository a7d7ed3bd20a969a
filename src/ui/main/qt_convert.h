#pragma once

#include "image/bytes.h"
#include "image/text_encoding.h"
#include "model/list_colours.h"

#include <QColor>
#include <QFile>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <string>

namespace sendolin {

/// A text the core composed; the core's texts are UTF-8.
/// The decimal separator of the window's locale, as the panel texts write
/// numbers: the locale's when it is one ASCII character, else '.'.
inline char locale_decimal_separator() {
    const QString separator = QLocale().decimalPoint();
    return separator.size() == 1 && separator[0].unicode() < 0x80
               ? static_cast<char>(separator[0].unicode())
               : '.';
}

inline QString text_of(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

/// The one conversion of a file name from the windows into the core's form
/// (see `native_path`): the platform's encoding of file names on POSIX,
/// UTF-8 on Windows, where the core turns it into the wide form.
inline std::string file_name_of(const QString& path) {
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

/// A file name the core holds, for a file dialog or a folder shown.
inline QString file_name_text(const std::string& name) {
#ifdef _WIN32
    return QString::fromStdString(name);
#else
    return QFile::decodeName(QByteArray::fromStdString(name));
#endif
}

/// Bytes of the image or of a channel list, which are Windows-1252.
inline QString text_of_cp1252(const Bytes& bytes) {
    return text_of(cp1252_to_utf8(bytes));
}

/// A text the user typed, as the image holds it: Windows-1252, a character
/// it cannot hold becoming '?'.
inline Bytes cp1252_of(const QString& text) {
    return utf8_to_cp1252(text.toStdString());
}

/// A colour reference of the settings (red in the low byte) as a QColor.
inline QColor colour_of(std::uint32_t reference) {
    const Rgb rgb = to_rgb(reference);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

/// A QColor as the colour reference the settings store.
inline std::uint32_t reference_of(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

} // namespace sendolin
