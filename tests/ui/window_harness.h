#pragma once

// A main window on a temporary start folder, answered by scripted prompts,
// and small receiver images built for the window tests.

#include "../core/image_builder.h"

#include "image/decode.h"
#include "image/image_file.h"
#include "image/rebuild.h"
#include "ui/editor/value_editor.h"
#include "ui/lists/record_list.h"
#include "ui/main/main_window.h"
#include "ui/main/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

namespace sendolin::testing {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}

/// Shows a window and waits until it is on the screen, as a user sees it.
[[nodiscard]] inline bool shown(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

/// Calls `step` every millisecond until it returns true: from the test's own
/// waits and also from the event loop that a pop-up menu or a drag runs
/// inside the event that started it, so a test acts on the menu or the drag
/// whenever it comes, never at a guessed time. Stops when it goes out of scope.
class RepeatingPoll {
  public:
    explicit RepeatingPoll(std::function<bool()> step) : step_(std::move(step)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (done_ || !step_()) return;
            done_ = true;
            timer_.stop();
        });
        timer_.start(1);
    }
    RepeatingPoll(const RepeatingPoll&) = delete;
    RepeatingPoll& operator=(const RepeatingPoll&) = delete;

    bool done() const { return done_; }

  private:
    std::function<bool()> step_;
    QTimer timer_;
    bool done_ = false;
};

/// The items of the pop-up menu that `open` opens, each as `text` gives it
/// (nothing: left out); the menu is closed as soon as it shows. Nothing when
/// no menu opened.
inline std::optional<QStringList>
menu_opened_by(const std::function<void()>& open,
               const std::function<std::optional<QString>(QAction*)>& text) {
    std::optional<QStringList> items;
    RepeatingPoll poll([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return false;
        items.emplace();
        for (QAction* item : menu->actions())
            if (const auto t = text(item)) *items << *t;
        menu->close();
        return true;
    });
    open();
    // A menu runs its loop inside the event that opens it: once `open` has
    // returned, it is closed or it never opened. One shown without a loop of
    // its own is closed by the poll.
    if (!QTest::qWaitFor([&] { return poll.done() || !QApplication::activePopupWidget(); }, 10000))
        QTest::qFail("a pop-up menu stayed open", __FILE__, __LINE__);
    return items;
}

/// A control of `window`, found by its object name; a missing one stops the test.
template <typename Control> Control* control(const QObject& window, const char* name) {
    Control* found = window.findChild<Control*>(name);
    if (!found) qFatal("no control %s", name);
    return found;
}

/// The window as a test drives it: its controls, found by their object names,
/// and its model and part objects.
struct TestWindow : WindowInternals {
    // Both ways implicit, so that a helper taking either accepts both.
    TestWindow(TForm1& window) : WindowInternals(window), form(window) {}
    operator TForm1&() const { return form; }

    TForm1& form;
    QMenuBar* menu_bar = control<QMenuBar>(form, "menu_bar");
    QWidget* client_area = control<QWidget>(form, "client_area");
    QAction* menu_undo = control<QAction>(form, "menu_undo");
    QAction* menu_redo = control<QAction>(form, "menu_redo");
    QAction* menu_find = control<QAction>(form, "menu_find");

    QPushButton* cmd_load = control<QPushButton>(form, "cmd_load");
    QPushButton* cmd_save = control<QPushButton>(form, "cmd_save");
    QPushButton* cmd_read = control<QPushButton>(form, "cmd_read");
    QPushButton* cmd_write = control<QPushButton>(form, "cmd_write");
    QPushButton* cmd_backup = control<QPushButton>(form, "cmd_backup");
    QPushButton* cmd_restore = control<QPushButton>(form, "cmd_restore");
    QPushButton* cmd_config = control<QPushButton>(form, "cmd_config");
    QPushButton* cmd_import = control<QPushButton>(form, "cmd_import");
    QPushButton* cmd_spr = control<QPushButton>(form, "cmd_spr");
    QToolButton* cmd_allsat = control<QToolButton>(form, "cmd_allsat");
    QToolButton* cmd_analogsat = control<QToolButton>(form, "cmd_analogsat");
    QToolButton* cmd_digitalsat = control<QToolButton>(form, "cmd_digitalsat");
    QToolButton* cmd_dec = control<QToolButton>(form, "cmd_dec");
    QToolButton* cmd_hex = control<QToolButton>(form, "cmd_hex");
    QPushButton* cmd_zoom = control<QPushButton>(form, "cmd_zoom");
    QPushButton* cmd_exit = control<QPushButton>(form, "cmd_exit");
    QPushButton* cmd_help = control<QPushButton>(form, "cmd_help");

    QGroupBox* frm_sat = control<QGroupBox>(form, "frm_sat");
    RecordList* lst_asat = control<RecordList>(form, "lst_asat");
    QGroupBox* frm_generaldata = control<QGroupBox>(form, "frm_generaldata");
    PanelText* txt_general = control<PanelText>(form, "txt_general");
    QGroupBox* frm_satdata = control<QGroupBox>(form, "frm_satdata");
    PanelText* txt_satdata = control<PanelText>(form, "txt_satdata");
    QGroupBox* frm_ach_data = control<QGroupBox>(form, "frm_ach_data");
    PanelText* lbl_ach_data = control<PanelText>(form, "lbl_ach_data");
    QGroupBox* frm_dtr_data = control<QGroupBox>(form, "frm_dtr_data");
    PanelText* lbl_dtr_data = control<PanelText>(form, "lbl_dtr_data");
    QGroupBox* frm_ach = control<QGroupBox>(form, "frm_ach");
    RecordList* lst_ach = control<RecordList>(form, "lst_ach");
    QGroupBox* frm_achr = control<QGroupBox>(form, "frm_achr");
    RecordList* lst_achr = control<RecordList>(form, "lst_achr");
    QGroupBox* frm_dch_data = control<QGroupBox>(form, "frm_dch_data");
    PanelText* lbl_dch_data = control<PanelText>(form, "lbl_dch_data");
    QGroupBox* frm_dtr = control<QGroupBox>(form, "frm_dtr");
    RecordList* lst_dtr = control<RecordList>(form, "lst_dtr");
    QGroupBox* frm_dch_tv = control<QGroupBox>(form, "frm_dch_tv");
    RecordList* lst_dtv = control<RecordList>(form, "lst_dtv");
    QGroupBox* frm_dch_radio = control<QGroupBox>(form, "frm_dch_radio");
    RecordList* lst_dra = control<RecordList>(form, "lst_dra");
};

struct Harness {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> w;
    QList<ValuePage> pages_opened;
    /// What the user does on the value editor's page at its next openings.
    QList<std::function<void(Tform_change&)>> while_open;

    /// `settings` is written as vorlak.reg first (empty: no file).
    explicit Harness(const QByteArray& settings = "receiver=3\r\n", int screen_height = 800,
                     QStringList arguments = {}) {
        if (!settings.isEmpty()) write_file("vorlak.reg", settings);
        start(screen_height, arguments);
    }

    void start(int screen_height = 800, QStringList arguments = {}) {
        StartOptions options;
        options.start_dir = dir.path();
        options.screen_height = screen_height;
        options.arguments = arguments;
        w = std::make_unique<TForm1>(prompts, options);
        // Nothing blocks: the page is shown, the next action of `while_open`
        // (if any) works on it, and "Exit" closes it as the user would.
        ui().show_modal = [this](QDialog& dialog) {
            pages_opened << ui().form_change->current_page();
            if (while_open.isEmpty()) return;
            const auto act = while_open.takeFirst();
            dialog.show();
            // Focus moves (and the commits on leaving a box) need an active window.
            dialog.activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &dialog, 10000);
            act(*ui().form_change);
            if (dialog.isVisible()) ui().form_change->cmd_exit->click();
        };
        w->create_other_windows();
    }

    /// The controls and parts of `w`, looked up anew at every call, so that
    /// they always belong to the window the harness holds now.
    TestWindow ui() const { return *w; }

    QString path(const QString& name) const { return dir.filePath(name); }

    void write_file(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read_file(const QString& name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    /// Writes the image of `rx` as a file and loads it through the "load" button.
    QString load(const Receiver& rx, const QString& name = "image.bin") {
        const QString file = path(name);
        if (write_image_file(rx, file.toStdString())) return {};
        prompts.open_answers << file;
        ui().cmd_load->click();
        return file;
    }

    /// An item of one of the window's menus, found by its name.
    static QAction* item(const QWidget& window, const char* name) {
        QAction* found = window.findChild<QAction*>(name);
        if (!found) qFatal("no menu item %s", name);
        return found;
    }
    static QMenu* menu(const QWidget& window, const char* name) {
        QMenu* found = window.findChild<QMenu*>(name);
        if (!found) qFatal("no menu %s", name);
        return found;
    }

    /// Clicks a list row as the user does.
    static void click_row(RecordList* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }

    static QStringList rows(const RecordList* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static QList<int> selected(const RecordList* list) {
        QList<int> out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) out << i;
        return out;
    }

    /// Panel lines as the user reads them.
    static QStringList lines(const QLabel* panel) { return panel->text().split('\n'); }
};

inline QPoint row_centre(QWidget& w, RecordList* list, int row) {
    return list->viewport()->mapTo(&w, list->visualItemRect(list->item(row)).center());
}

/// A real drag with the mouse (a platform with drag and drop, not the
/// offscreen one): presses on row `from_row` of `source`, moves past the drag
/// threshold and releases on row `to_row` of `target`. The drag runs its own
/// loop, so the moves come from inside it, each once the target has seen the
/// one before (twice over the target, so that the first position's answer is
/// back). A drag that never starts fails the wait.
inline void drag_row(TForm1& w, RecordList* source, int from_row, RecordList* target, int to_row) {
    QWindow* window = w.windowHandle();
    const QPoint from = row_centre(w, source, from_row);
    const QPoint to = row_centre(w, target, to_row);
    int moves_seen = 0;
    const auto accepts = target->drop_accepted;
    target->drop_accepted = [&](QObject* dragged) {
        ++moves_seen;
        return accepts && accepts(dragged);
    };
    enum class Step { drag_pending, over_target, moved_again } step = Step::drag_pending;
    int moves_before = 0;
    RepeatingPoll poll([&] {
        switch (step) {
        case Step::drag_pending:
            if (!source->findChild<QDrag*>()) return false;
            moves_before = moves_seen;
            QTest::mouseMove(window, to);
            step = Step::over_target;
            return false;
        case Step::over_target:
            if (moves_seen <= moves_before) return false;
            moves_before = moves_seen;
            QTest::mouseMove(window, to + QPoint(0, 1));
            step = Step::moved_again;
            return false;
        case Step::moved_again:
            if (moves_seen <= moves_before) return false;
            QTest::mouseRelease(window, Qt::LeftButton, {}, to + QPoint(0, 1));
            return true;
        }
        return false;
    });
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + QPoint(0, QApplication::startDragDistance() + 2));
    QTRY_VERIFY_WITH_TIMEOUT(poll.done(), 20000);
    target->drop_accepted = accepts;
}

/// An AD image with four satellites active in both orders, slot 0 with
/// transponders on every band limit and channels on them, slot 1 with analog
/// radio channels only, slot 2 with nothing, slot 3 with one of each.
inline Receiver small_ad_receiver() {
    Receiver rx = empty_receiver(false);
    decode_image(rx);
    EditTables& t = rx.tables;
    const char* names[] = {"Astra", "Hotbird", "Sirius", "Thor"};
    for (int s = 0; s < 4; ++s)
        t.a_satname[s] = names[s];
    t.a_satdisp = bytes_of({0, 1, 2, 3}) + Bytes(46, '\xFF');
    t.d_satdisp = t.a_satdisp;

    // Slot 0: transponders at 11700, 11699, 6000, 5999 MHz horizontal, 10714.4 and 10714.6 MHz
    // vertical.
    const unsigned frequencies[] = {11700000, 11699000, 6000000, 5999000, 10714400, 10714600};
    for (int k = 0; k < 6; ++k)
        t.d_tp[0][k] = transponder_record(frequencies[k], 0, k < 4 ? 1 : 0);
    t.set_tp_count(0, 6);
    const char* tv[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"};
    const unsigned tv_tp[] = {0, 1, 2, 3, 0};
    for (int k = 0; k < 5; ++k)
        t.d_ch[0][k] = digital_record(tv[k], tv_tp[k]);
    set_byte(t.d_ch[0][1], digital_channel::scrambled, 1);
    put_word(t.d_ch[0][0], digital_channel::service_id, 0x1A2B);
    t.set_tv_count(0, 5);
    t.d_ch[0][capacity::radio_offset] = digital_record("Radio A", 0);
    t.d_ch[0][capacity::radio_offset + 1] = digital_record("Radio B", 4);
    t.set_radio_count(0, 2);

    // Slot 0 analog: a vertical channel at 1100.5 MHz and a horizontal one at 8000 MHz.
    t.a_ch[analog_tv][0][0] = analog_record("Vert", 4402);
    t.a_ch[analog_tv][0][1] = analog_record("Hor", 32000);
    set_byte(t.a_ch[analog_tv][0][1], analog_channel::video_flags, 0x40);
    t.a_chnumber[analog_tv][0] = 2;
    t.a_ch[analog_radio][0][0] = analog_record("Radio", 4402);
    t.a_chnumber[analog_radio][0] = 1;

    // Slot 1: analog radio only.
    t.a_ch[analog_radio][1][0] = analog_record("R one", 4400);
    t.a_ch[analog_radio][1][1] = analog_record("R two", 4404);
    t.a_chnumber[analog_radio][1] = 2;

    // Slot 3: one transponder, one TV channel.
    t.d_tp[3][0] = transponder_record(12000000, 3, 1);
    t.set_tp_count(3, 1);
    t.d_ch[3][0] = digital_record("Only", 0);
    t.set_tv_count(3, 1);

    set_byte(rx.image, layout::satellite_count, 4);
    rebuild(rx, 3);
    return rx;
}

} // namespace sendolin::testing
