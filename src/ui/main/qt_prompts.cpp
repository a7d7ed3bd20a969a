/*
 * Answers the program's modal questions with Qt's standard dialogs and adds two helpers for file
 * handling. Both file dialogs pass their filter through qt_file_filter, while may_overwrite asks
 * through whichever Prompts it is handed. Apart from busy, each call blocks until the user
 * answers, and a cancelled dialog comes back as an empty string, an invalid colour or false.
 */
#include "ui/main/qt_prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace sendolin {

// A path that does not exist skips the question. Since save_file turns off Qt's own overwrite
// question, a caller that writes without this check replaces a file unasked.
bool may_overwrite(Prompts& prompts, QWidget* parent, const QString& path, Language language) {
    return !QFileInfo::exists(path) ||
           prompts.yes_no(parent,
                          pick(language, "File exist, save anyway?",
                               "Datei existiert bereits, trotzdem speichern?"),
                          pick(language, "Notice", "Hinweis"));
}

QString qt_file_filter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Takes name and pattern in pairs, so "A (*.a) |*.a|B|*.b" becomes "A (*.a);;B (*.b)". A last
    // name without a pattern is dropped, and an empty filter gives an empty result.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        // Qt reads the patterns from the parentheses, so a name without them gets its pattern
        // appended.
        if (!name.contains('(')) name += " (" + pattern + ")";
        filters << name;
    }
    return filters.join(";;");
}

QString QtPrompts::open_file(QWidget* parent, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, {}, folder, qt_file_filter(filter));
}

QString QtPrompts::save_file(QWidget* parent, const QString& folder, const QString& filter,
                             const QString& default_suffix) {
    // Built as an object because the static getSaveFileName takes no default suffix.
    QFileDialog dialog(parent, {}, folder, qt_file_filter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(default_suffix);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void QtPrompts::message(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox::information(parent, caption.isEmpty() ? QApplication::applicationName() : caption,
                             text);
}

bool QtPrompts::yes_no(QWidget* parent, const QString& text, const QString& caption) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtPrompts::ok_cancel(QWidget* parent, const QString& text, const QString& caption,
                          DefaultAnswer default_answer) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 default_answer == DefaultAnswer::cancel ? QMessageBox::Cancel
                                                                         : QMessageBox::Ok) ==
           QMessageBox::Ok;
}

QColor QtPrompts::choose_colour(QWidget* parent, const QColor& initial) {
    return QColorDialog::getColor(initial, parent);
}

QString QtPrompts::text_input(QWidget* parent, const QString& caption, const QString& label,
                              const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, label, QLineEdit::Normal, initial, &ok);
    // The flag, not the text, tells a cancel from an accepted entry.
    return ok ? text : QString();
}

void QtPrompts::busy(bool on) {
    // Qt stacks override cursors, so each busy(true) needs its own busy(false) or the hourglass
    // stays.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace sendolin
