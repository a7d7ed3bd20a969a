/*
 * Declares the Prompts implementation that opens real dialogs; it holds no state of its own.
 */
#pragma once

#include "ui/main/prompts.h"

namespace sendolin {

/// The real dialogs.
class QtPrompts : public Prompts {
  public:
    QString open_file(QWidget* parent, const QString& folder, const QString& filter) override;
    QString save_file(QWidget* parent, const QString& folder, const QString& filter,
                      const QString& default_suffix) override;
    // The default caption here, like the default answer of ok_cancel, is declared on Prompts
    // alone. C++ takes defaults from the static type, so a call on a QtPrompts object must pass
    // them.
    void message(QWidget* parent, const QString& text, const QString& caption) override;
    bool yes_no(QWidget* parent, const QString& text, const QString& caption) override;
    bool ok_cancel(QWidget* parent, const QString& text, const QString& caption,
                   DefaultAnswer default_answer) override;
    QColor choose_colour(QWidget* parent, const QColor& initial) override;
    QString text_input(QWidget* parent, const QString& caption, const QString& label,
                       const QString& initial) override;
    void busy(bool on) override;
};

} // namespace sendolin
