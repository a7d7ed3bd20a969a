#pragma once

#include "ui/main/prompts.h"

#include <QQueue>
#include <QStringList>

namespace sendolin {

/// Answers modal questions from queues filled by a test and records every
/// question asked. An unexpected question (empty queue) is answered with
/// cancel / No and noted in `unexpected`.
class ScriptedPrompts : public Prompts {
  public:
    QQueue<QString> open_answers;
    QQueue<QString> save_answers;
    QQueue<bool> yes_no_answers;
    QQueue<bool> ok_cancel_answers;
    QQueue<QColor> colour_answers;
    QQueue<QString> text_answers;

    QStringList messages;  // texts of message boxes, in order
    QStringList questions; // texts of yes/no and OK/cancel boxes, in order
    QStringList captions;  // captions of every box, in order
    QStringList filters;   // filters of the file dialogs
    QStringList folders;   // start folders of the file dialogs
    QStringList unexpected;
    /// The default answer of each OK/Cancel box, in order.
    QList<DefaultAnswer> ok_cancel_defaults;
    int busy_depth = 0;

    QString open_file(QWidget*, const QString& folder, const QString& filter) override;
    QString save_file(QWidget*, const QString& folder, const QString& filter,
                      const QString&) override;
    void message(QWidget*, const QString& text, const QString& caption) override;
    bool yes_no(QWidget*, const QString& text, const QString& caption) override;
    bool ok_cancel(QWidget*, const QString& text, const QString& caption,
                   DefaultAnswer default_answer) override;
    QColor choose_colour(QWidget*, const QColor& initial) override;
    QString text_input(QWidget*, const QString& caption, const QString& label,
                       const QString& initial) override;
    void busy(bool on) override { busy_depth += on ? 1 : -1; }
};

} // namespace sendolin
