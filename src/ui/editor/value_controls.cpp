/*
 * Supplies the boxes, click fields, edit boxes and combos that the value pages are built from.
 * Each control turns raw mouse, key or focus events into signals with a plain meaning, and emits
 * those that stand for an edit inside run_value_edit(), so that the window can treat all their
 * handlers' work as one step. Setting a control from the program must not look like an edit, which
 * is why combos are preloaded with their signals blocked.
 */
#include "ui/editor/value_controls.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace sendolin {

Click click_of(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    Click click;
    // Any button other than left or right counts as middle, including the side buttons of a mouse.
    click.button = button == Qt::LeftButton    ? MouseButton::left
                   : button == Qt::RightButton ? MouseButton::right
                                               : MouseButton::middle;
    click.shift = modifiers.testFlag(Qt::ShiftModifier);
    click.ctrl = modifiers.testFlag(Qt::ControlModifier);
    return click;
}

ValueField::ValueField(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // A label otherwise guesses the format, and a value that looks like markup would be drawn as
    // rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without this the label would not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Active, QPalette::HighlightedText));
    colours.setColor(QPalette::WindowText, Qt::black);
    // palette() returned a copy, so the changed colours take effect only here.
    setPalette(colours);
}

// window() is the top-level ancestor, so a window gets the edits of its controls however deeply
// they are nested. It has to derive from both QWidget and ValueEditRunner for the cast to succeed;
// otherwise the edit runs directly.
void run_value_edit(QWidget* control, const std::function<void()>& edit) {
    if (auto* runner = dynamic_cast<ValueEditRunner*>(control->window()))
        runner->run_value_edit(edit);
    else
        edit();
}

void ValueField::show_result(const FieldText& text) {
    if (text) setText(QString::fromStdString(*text));
}

void ValueField::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    const Click click = click_of(event->button(), event->modifiers());
    // The signal is emitted inside the edit, so directly connected handlers finish before the
    // runner goes on. The lambda captures by reference, which requires the runner to call it
    // before returning.
    run_value_edit(this, [&] { emit pressed(click); });
}

// Qt sends the release to the widget that was pressed, even if the pointer has left it. The test
// on the rectangle lets the user cancel by dragging away: in a field 89 wide, a release at x 95
// emits nothing.
void ValueField::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        run_value_edit(this, [&] { emit clicked(); });
}

// The call to set_filter is what installs the validator; the initialiser sets just the key filter.
ValueEdit::ValueEdit(QWidget* parent, KeyFilter filter, bool select_on_click)
    : QLineEdit(parent), filter_(filter), select_on_click_(select_on_click) {
    set_filter(filter);
}

void ValueEdit::set_filter(KeyFilter filter) {
    filter_ = filter;
    // Pasted text never passed the key filter; a number box refuses what
    // its keys could not type (a pasted "-5" would be stored as a setting
    // the next start cannot read).
    // The PID boxes switch filters with the number display: drop the old one.
    delete validator();
    // Static, so the patterns are built once and shared by the boxes. The star also accepts an
    // empty text, which lets the user clear a number box.
    static const QRegularExpression digits("[0-9]*");
    static const QRegularExpression hex_digits("[0-9A-Fa-f]*");
    switch (filter) {
    case KeyFilter::digits:
        setValidator(new QRegularExpressionValidator(digits, this));
        break;
    case KeyFilter::hex_digits:
        setValidator(new QRegularExpressionValidator(hex_digits, this));
        break;
    case KeyFilter::any:
        setValidator(nullptr);
        break;
    }
}

// Sorts keys in order: Enter commits, Backspace passes, rejected characters are swallowed, and the
// rest goes to the line edit, where the validator still applies.
void ValueEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The base class is not called, and the accepted event does not travel on to the dialog,
        // where Enter would press the default button.
        event->accept();
        run_value_edit(this, [&] { emit committed(); });
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Only keys that type a character are filtered; the editing and cursor
    // keys (and shortcuts such as Ctrl+A) pass, as they never were characters.
    const QString typed = event->text();
    // Delete, for example, carries a control character that is not printable, so it is not
    // filtered.
    const bool character = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !event->modifiers().testFlag(Qt::ControlModifier);
    if (character) {
        for (const QChar ch : typed) {
            // One rejected character drops the whole key event, even if it carries several.
            if (!key_passes(filter_, ch.unicode())) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void ValueEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Comes after the base handling, so a handler that changes the selection is not overridden by
    // it.
    emit entered();
}

// The signal does not tell whether the text changed; a receiver that commits on it must cope with
// an unchanged text.
void ValueEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the box means another control of the dialog took the focus;
    // another window coming up (a message box) does not leave it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        run_value_edit(this, [&] { emit left(); });
}

void ValueEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // Done after the base handling, so it replaces any part of the text the user selected by
    // dragging.
    if (select_on_click_) selectAll();
}

// The page owns the box through Qt's parent link, as each box owns its control. Places are fixed
// coordinates, with no layout involved.
QGroupBox* make_value_box(QWidget* page, const char* name, const char* caption, QPoint place,
                          QSize size) {
    auto* box = new QGroupBox(caption, page);
    box->setObjectName(name);
    box->setGeometry(QRect(place, size));
    return box;
}

ValueField* make_value_field(QGroupBox* box, const char* name) {
    auto* field = new ValueField(box);
    field->setObjectName(name);
    field->setGeometry(QRect(value_control_place, value_control_size));
    return field;
}

ValueEdit* make_value_edit(QGroupBox* box, const char* name, KeyFilter filter, bool select_on_click,
                           QSize size) {
    auto* edit = new ValueEdit(box, filter, select_on_click);
    edit->setObjectName(name);
    edit->setGeometry(QRect(value_control_place, size));
    return edit;
}

QComboBox* make_value_combo(QGroupBox* box, const char* name, std::span<const char* const> items,
                            QPoint place, QSize size) {
    auto* combo = new QComboBox(box);
    combo->setObjectName(name);
    combo->setGeometry(QRect(place, size));
    // on_combo_change relies on this: only an editable combo has a line edit to connect to.
    combo->setEditable(true);
    // Typed text must not become a new item, since handlers take the index as a position in the
    // fixed list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The default completer would extend typed text to a matching item.
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(8);
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    // Must follow the loop, because adding the first item to an empty combo selects it.
    combo->setCurrentIndex(-1);
    return combo;
}

void on_combo_change(QComboBox* combo, std::function<void(int)> changed) {
    // Fires when the index really changes, so picking the selected item again does nothing. It
    // also fires for changes by the program, which therefore go through preload_combo.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo, changed](int index) {
        run_value_edit(combo, [&] { changed(index); });
    });
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                     [combo, changed](const QString& text) {
                         // Typed text selects no item; keep what was typed.
                         const int cursor = combo->lineEdit()->cursorPosition();
                         {
                             // Without the blocker, clearing the index would emit a change to -1
                             // and the handler would run twice for one key.
                             const QSignalBlocker blocker(combo);
                             // Clearing the index also empties the text, so the next line puts it
                             // back and the saved cursor position is restored afterwards.
                             combo->setCurrentIndex(-1);
                             combo->setEditText(text);
                         }
                         combo->lineEdit()->setCursorPosition(cursor);
                         // Runs for each edit of the text, so typing three characters calls the
                         // handler three times with -1.
                         run_value_edit(combo, [&] { changed(-1); });
                     });
}

void preload_combo(QComboBox* combo, int index) {
    // Blocks the combo's signals until the function returns; the displayed text still follows the
    // index.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

} // namespace sendolin
