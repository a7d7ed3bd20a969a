#pragma once

#include <QString>

namespace sendolin {

class TForm1;

/// Writes PNGs of the main window: before loading, then with `image_file`
/// (or the built-in demo when it is empty or missing) in the three views,
/// enlarged, and in German; then the widest panel texts, and the value
/// editor's pages in both languages and both image variants. Returns the
/// process exit code.
int write_screenshots(TForm1& window, const QString& dir, const QString& image_file);

} // namespace sendolin
