#pragma once

#include "image/message.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

namespace sendolin {

/// Every modal question of the program goes through this interface, so that
/// tests can answer them. `QtPrompts` shows the real dialogs; `ScriptedPrompts`
/// (tests) answers from a queue and records what was asked.
/// The button an OK/Cancel box answers with when the user just presses Enter.
enum class DefaultAnswer { ok, cancel };

class Prompts {
  public:
    virtual ~Prompts() = default;

    /// Open-file dialog; an empty result means cancelled. `filter` uses the
    /// "Name (*.x)|*.x|..." pairs of the program's texts.
    virtual QString open_file(QWidget* parent, const QString& folder, const QString& filter) = 0;
    /// Save-file dialog; an empty result means cancelled.
    virtual QString save_file(QWidget* parent, const QString& folder, const QString& filter,
                              const QString& default_suffix) = 0;
    /// Plain message with an OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& caption = {}) = 0;
    /// Yes/No question; true for Yes.
    virtual bool yes_no(QWidget* parent, const QString& text, const QString& caption) = 0;
    /// OK/Cancel question; true for OK.
    virtual bool ok_cancel(QWidget* parent, const QString& text, const QString& caption,
                           DefaultAnswer default_answer = DefaultAnswer::ok) = 0;
    /// Colour chooser; an invalid colour means cancelled.
    virtual QColor choose_colour(QWidget* parent, const QColor& initial) = 0;
    /// Text entry (for example a device path); a null string means cancelled.
    virtual QString text_input(QWidget* parent, const QString& caption, const QString& label,
                               const QString& initial) = 0;
    /// Hourglass cursor on and off.
    virtual void busy(bool on) = 0;
};

/// The filters of the image file dialogs, as the program has always shown
/// them (the open filter half in German, the save filter with blanks).
inline constexpr const char* image_open_filter =
    "Quorin Files (*.bin)|*.bin|Alle Dateien (*.*)|*.*";
inline constexpr const char* image_save_filter = "Quorin Files (*.bin) |*.bin|All Files (*.*) |*.*";

/// Asks "File exist, save anyway?" when `path` exists. True when the file
/// may be written: it does not exist or the user answered Yes.
bool may_overwrite(Prompts& prompts, QWidget* parent, const QString& path, Language language);

/// Turns the program's filter text "Name (*.x)|*.x|Other|*.*" into the form
/// Qt's file dialogs take ("Name (*.x);;Other (*.*)").
QString qt_file_filter(const QString& filter);

} // namespace sendolin
