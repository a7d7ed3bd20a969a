/*
 * Stands in for the user at modal boxes, so that code which asks questions can run unattended.
 * Apart from the colour question, a call first logs what it was asked and then takes the oldest
 * queued answer, so a question nobody prepared for still shows up in the logs. Each kind of
 * question has its own queue, so answers must be queued in order within a kind but not across
 * kinds.
 */
#include "ui/main/scripted_prompts.h"

namespace sendolin {

QString ScriptedPrompts::open_file(QWidget*, const QString& folder, const QString& filter) {
    filters << filter;
    folders << folder;
    if (open_answers.isEmpty()) {
        unexpected << "open file";
        return {};
    }
    return open_answers.dequeue();
}

QString ScriptedPrompts::save_file(QWidget*, const QString& folder, const QString& filter,
                                   const QString&) {
    filters << filter;
    folders << folder;
    if (save_answers.isEmpty()) {
        unexpected << "save file";
        return {};
    }
    return save_answers.dequeue();
}

void ScriptedPrompts::message(QWidget*, const QString& text, const QString& caption) {
    messages << text;
    captions << caption;
}

bool ScriptedPrompts::yes_no(QWidget*, const QString& text, const QString& caption) {
    questions << text;
    captions << caption;
    if (yes_no_answers.isEmpty()) {
        unexpected << "yes/no: " + text;
        return false;
    }
    return yes_no_answers.dequeue();
}

bool ScriptedPrompts::ok_cancel(QWidget*, const QString& text, const QString& caption,
                                DefaultAnswer default_answer) {
    questions << text;
    ok_cancel_defaults << default_answer;
    captions << caption;
    if (ok_cancel_answers.isEmpty()) {
        unexpected << "ok/cancel: " + text;
        return false;
    }
    return ok_cancel_answers.dequeue();
}

QColor ScriptedPrompts::choose_colour(QWidget*, const QColor&) {
    if (colour_answers.isEmpty()) {
        unexpected << "colour";
        // A default-made QColor is invalid, which is also how Qt's colour dialog reports cancel.
        return {};
    }
    return colour_answers.dequeue();
}

QString ScriptedPrompts::text_input(QWidget*, const QString& caption, const QString&,
                                    const QString&) {
    captions << caption;
    if (text_answers.isEmpty()) {
        unexpected << "text input: " + caption;
        // Null rather than merely empty: ListOrderCommands::move_to_position tests isNull() to
        // tell cancel from an empty entry.
        return {};
    }
    return text_answers.dequeue();
}

} // namespace sendolin
