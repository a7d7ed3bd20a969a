#pragma once

#include "editing/values/input_rules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <span>

namespace sendolin {

/// The standard box of the value editor and the place of its value control.
constexpr QSize value_box_size{105, 41};
constexpr QPoint value_control_place{8, 15};
constexpr QSize value_control_size{89, 21};

/// The button and modifier keys of a mouse press, as the core reads a click.
Click click_of(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

/// The window that holds value controls and runs each of their edits: the
/// value editor makes each one a step of the main window's history.
class ValueEditRunner {
  public:
    virtual void run_value_edit(const std::function<void()>& edit) = 0;

  protected:
    ~ValueEditRunner() = default;
};

/// Runs `edit`, a user's use of `control`, through the runner of the window
/// that holds it (directly when that window is none).
void run_value_edit(QWidget* control, const std::function<void()>& edit);

/// A click-to-cycle or click-to-toggle field: a bordered static text on the
/// caption-text colour. `pressed` is its mouse-down handler (every button),
/// `clicked` its click handler (left button, released over the field).
class ValueField : public QLabel {
    Q_OBJECT
  public:
    explicit ValueField(QWidget* parent = nullptr);
    /// Shows the text a click returned; an ignored click leaves the field as it is.
    void show_result(const FieldText& text);

  signals:
    void pressed(sendolin::Click click);
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

/// An edit box of the value editor: keys the filter rejects never reach the
/// text, Enter commits and is consumed, and leaving the box for another
/// control of the dialog is reported (some boxes commit on it).
class ValueEdit : public QLineEdit {
    Q_OBJECT
  public:
    ValueEdit(QWidget* parent, KeyFilter filter, bool select_on_click);
    void set_filter(KeyFilter filter);

  signals:
    void committed();
    void left();
    /// The box received the keyboard focus (after the line edit's own handling).
    void entered();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    KeyFilter filter_;
    bool select_on_click_;
};

/// A group box of a page with its caption, at `place` in client coordinates.
QGroupBox* make_value_box(QWidget* page, const char* name, const char* caption, QPoint place,
                          QSize size = value_box_size);
ValueField* make_value_field(QGroupBox* box, const char* name);
ValueEdit* make_value_edit(QGroupBox* box, const char* name, KeyFilter filter,
                           bool select_on_click = true, QSize size = value_control_size);
/// A drop-down combo with a fixed item list; the user may type into it,
/// which leaves no item selected.
QComboBox* make_value_combo(QGroupBox* box, const char* name, std::span<const char* const> items,
                            QPoint place = value_control_place, QSize size = value_control_size);
/// Calls `changed` with the selected item on every change the user makes:
/// a pick from the list, or -1 when text is typed into the combo. Selections
/// made by the program (preloading a page) do not call it.
void on_combo_change(QComboBox* combo, std::function<void(int)> changed);
/// Selects `index` (-1: none) without running the change handler.
void preload_combo(QComboBox* combo, int index);

} // namespace sendolin
