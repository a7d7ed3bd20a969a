#include "ui/main/screenshots.h"

#include "editing/edit_session.h"
#include "image/codecs.h"
#include "image/demo_image.h"
#include "image/image_file.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "ui/compare/compare_window.h"
#include "ui/editor/value_editor.h"
#include "ui/files/load_save_commands.h"
#include "ui/find/find_window.h"
#include "ui/help/help_viewer.h"
#include "ui/lists/analog_editing.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/digital_editing.h"
#include "ui/lists/record_list.h"
#include "ui/lists/satellite_views.h"
#include "ui/lists/transponder_editing.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

namespace sendolin {

namespace {

/// A control of the window, found by its object name.
template <typename Control> Control* control(const QObject& window, const char* name) {
    Control* found = window.findChild<Control*>(name);
    if (!found) qFatal("no control %s", name);
    return found;
}

/// The window as the screenshot run drives it: its parts, and the controls
/// it clicks or opens menus on.
struct Shot : WindowInternals {
    explicit Shot(TForm1& window) : WindowInternals(window), form(window) {}

    TForm1& form;
    QMenuBar* menu_bar = control<QMenuBar>(form, "menu_bar");
    QAction* menu_undo = control<QAction>(form, "menu_undo");
    QAction* menu_find = control<QAction>(form, "menu_find");
    QToolButton* cmd_hex = control<QToolButton>(form, "cmd_hex");
    QPushButton* cmd_help = control<QPushButton>(form, "cmd_help");
    RecordList* lst_asat = control<RecordList>(form, "lst_asat");
    RecordList* lst_ach = control<RecordList>(form, "lst_ach");
    RecordList* lst_dtv = control<RecordList>(form, "lst_dtv");
    RecordList* lst_dtr = control<RecordList>(form, "lst_dtr");
};

bool save(QWidget& widget, const QDir& dir, const char* name) {
    QApplication::processEvents();
    const QString path = dir.filePath(QString(name) + ".png");
    if (widget.grab().save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

/// The value editor's pages as the launchers show them, in both languages.
bool save_pages(const Shot& w, const QDir& dir, const char* variant,
                std::initializer_list<ValuePage> pages) {
    bool ok = true;
    for (const Language language : {Language::english, Language::german}) {
        if (w.model.state.language != language) w.cmd_sprClick();
        for (const ValuePage page : pages) {
            const char* page_name = page == ValuePage::satellite         ? "satellite"
                                    : page == ValuePage::general         ? "general"
                                    : page == ValuePage::analog_channel  ? "analog-channel"
                                    : page == ValuePage::transponder     ? "transponder"
                                    : page == ValuePage::digital_channel ? "digital-channel"
                                                                         : "config";
            w.form_change->show_page(page);
            w.form_change->show();
            const QString name =
                QString("%1-%2-%3")
                    .arg(page_name, variant, language == Language::german ? "de" : "en");
            ok = save(*w.form_change, dir, name.toUtf8().constData()) && ok;
            w.form_change->hide();
        }
    }
    if (w.model.state.language != Language::english) w.cmd_sprClick();
    return ok;
}

/// The longest texts the panels show: a satellite whose LOF differs between
/// its records, and a digital channel name of the full 20 characters.
void widest_panel_texts(Receiver& rx) {
    Bytes& analog = rx.tables.a_satinfo[0];
    set_byte(analog, a_satinfo_field::lof, byte_at(analog, a_satinfo_field::lof) ^ 0x01);
    // The digital view opens on the first satellite of the digital order, on its first channel.
    Record& channel = rx.tables.d_ch[byte_at(rx.tables.d_satdisp, 0) % layout::satellite_slots][0];
    put_field(channel, digital_channel::name, utf8_to_cp1252("Bayerisches Fernsehe"));
}

/// The window with `menu` opened over the first row of `list`, as a right
/// click there shows it. The menu is a window of its own and may reach past
/// the main window's edge, so both are drawn on a canvas that holds them.
bool save_with_popup(QWidget& window, QMenu& menu, QPoint global_place, const QDir& dir,
                     const char* name) {
    menu.popup(global_place);
    QApplication::processEvents();
    const QPixmap window_shot = window.grab();
    const QPixmap menu_shot = menu.grab();
    const QRect menu_place(window.mapFromGlobal(menu.pos()), menu_shot.size());
    const QRect canvas_rect = window.rect().united(menu_place);
    QPixmap canvas(canvas_rect.size());
    canvas.fill(QColor(0x40, 0x40, 0x40));
    {
        QPainter painter(&canvas);
        painter.drawPixmap(-canvas_rect.topLeft(), window_shot);
        painter.drawPixmap(menu_place.topLeft() - canvas_rect.topLeft(), menu_shot);
    }
    menu.hide();
    const QString path = dir.filePath(QString(name) + ".png");
    if (canvas.save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool save_with_menu(QWidget& window, QMenu& menu, RecordList& list, const QDir& dir,
                    const char* name) {
    QPoint at(20, 6);
    if (list.count() > 0) at = list.visualItemRect(list.item(0)).center();
    return save_with_popup(window, menu, list.viewport()->mapToGlobal(at), dir, name);
}

/// The menu bar's menus, each opened below its title, and the find window
/// with the results of a search; `prefix` starts the file names.
bool save_bar_menus(const Shot& w, const QDir& dir, const QString& prefix) {
    bool ok = true;
    for (const char* menu_name : {"menu_file", "menu_edit", "menu_receiver", "menu_help"}) {
        QMenu* menu = w.menu_bar->findChild<QMenu*>(menu_name);
        if (!menu) continue;
        const QRect title = w.menu_bar->actionGeometry(menu->menuAction());
        const QByteArray name = (prefix + "-" + QString(menu_name).mid(5)).toUtf8();
        ok = save_with_popup(w.form, *menu, w.menu_bar->mapToGlobal(title.bottomLeft()), dir,
                             name) &&
             ok;
    }
    w.menu_find->trigger();
    if (w.find_window) {
        w.find_window->txt_find->setText("ar");
        QApplication::processEvents();
        ok = save(*w.find_window, dir, (prefix + "-find").toUtf8().constData()) && ok;
        w.find_window->close();
    }
    return ok;
}

/// The four context menus in the current language, prepared as a right press
/// prepares them; `prefix` starts the file names.
bool save_menus(const Shot& w, const QDir& dir, const QString& prefix) {
    bool ok = true;
    const auto name = [&](const char* menu) { return (prefix + menu).toUtf8(); };
    w.views->cmd_analogsatClick();
    w.views->lst_asatmousedown(true);
    ok = save_with_menu(w.form, *w.lst_asat->popup, *w.lst_asat, dir, name("-satellites")) && ok;
    if (w.lst_ach->count() > 0) {
        w.lst_ach->setCurrentRow(0);
        w.lists->lst_achClick(0);
        w.analog_editing->popup_acopyClick();
    }
    w.analog_editing->lst_achMouseDown(0, Qt::RightButton);
    ok = save_with_menu(w.form, *w.lst_ach->popup, *w.lst_ach, dir, name("-analog")) && ok;
    w.views->cmd_digitalsatClick();
    w.digital_editing->lst_dtvMouseDown(Qt::RightButton);
    ok = save_with_menu(w.form, *w.lst_dtv->popup, *w.lst_dtv, dir, name("-digital")) && ok;
    // The press of a click on the last transponder, which the menu's "del" follows.
    if (w.lst_dtr->count() > 1) {
        w.lst_dtr->setCurrentRow(w.lst_dtr->count() - 1);
        w.session->press_rows(ListId::tp, {w.lst_dtr->count() - 1});
    }
    w.transponder_editing->lst_dtrMouseDown(Qt::RightButton);
    ok = save_with_menu(w.form, *w.lst_dtr->popup, *w.lst_dtr, dir, name("-transponders")) && ok;
    return ok;
}

} // namespace

int write_screenshots(TForm1& window, const QString& dir_name, const QString& image_file) {
    const Shot w(window);
    QDir dir(dir_name);
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir_name));
        return 1;
    }
    // Shown, so that scroll bars and lists are laid out as on screen.
    window.skip_first_activation();
    window.show();
    bool ok = save(window, dir, "01-start");

    if (!image_file.isEmpty() && QFileInfo(image_file).isFile()) {
        if (const auto error = read_image_file(w.model.rx, file_name_of(image_file))) {
            std::fprintf(stderr, "%s\n", error->en.c_str());
            return 1;
        }
    } else {
        w.model.rx = demo_receiver(DemoVariant::ad);
    }
    w.load_save->cmd_loadClick(LoadSource::read_button);
    ok = save(window, dir, "02-all-view") && ok;
    w.views->cmd_analogsatClick();
    if (w.lst_asat->count() > 1) {
        w.lst_asat->setCurrentRow(1);
        w.lists->lst_asatClick();
    }
    ok = save(window, dir, "03-analog-view") && ok;
    w.views->cmd_digitalsatClick();
    ok = save(window, dir, "04-digital-view") && ok;
    w.cmd_hex->click();
    ok = save(window, dir, "05-digital-view-hex") && ok;
    w.views->cmd_zoomClick();
    ok = save(window, dir, "06-enlarged") && ok;
    w.views->cmd_zoomClick();
    w.cmd_sprClick();
    w.views->cmd_digitalsatClick();
    ok = save(window, dir, "07-german-digital") && ok;
    w.views->cmd_allsatClick();
    ok = save(window, dir, "08-german-all") && ok;
    w.cmd_sprClick();
    w.cmd_help->click();
    if (w.help_viewer && w.help_viewer->isVisible()) {
        ok = save(*w.help_viewer, dir, "09-help") && ok;
        w.help_viewer->close();
    }

    ok = save_menus(w, dir, "13-menu") && ok;
    w.cmd_sprClick();
    ok = save_menus(w, dir, "14-german-menu") && ok;
    w.cmd_sprClick();

    // After an edit, so that the Edit menu names the step it undoes.
    QTemporaryDir compare_dir;
    const QString loaded = compare_dir.filePath("loaded.bin");
    const bool compare_file =
        compare_dir.isValid() && !write_image_file(w.model.rx, file_name_of(loaded));
    w.views->cmd_digitalsatClick();
    if (w.lst_dtv->count() > 1) {
        w.lst_dtv->setCurrentRow(1);
        w.lists->lst_dtvClick();
        w.digital_editing->popup_dcutClick();
    }
    ok = save_bar_menus(w, dir, "17-menu-bar") && ok;
    w.cmd_sprClick();
    ok = save_bar_menus(w, dir, "18-german-menu-bar") && ok;
    w.cmd_sprClick();

    // The compare window: the cut channel against the image as it was loaded.
    if (compare_file) {
        // Sorted as well, so that it shows moved channels.
        auto* sort = w.menu_bar->findChild<QAction*>("menu_sort_name");
        if (sort) sort->trigger();
        auto* compare = new CompareWindow({w.model, w.prompts, window.jump_controls()}, &window);
        if (compare->compare_with(loaded)) {
            compare->show();
            ok = save(*compare, dir, "19-compare") && ok;
            w.cmd_sprClick();
            ok = save(*compare, dir, "20-german-compare") && ok;
            w.cmd_sprClick();
        }
        compare->close();
        delete compare;
        // The shots below show the lists as the cut left them.
        if (sort) w.menu_undo->trigger();
    }

    // The layout for small screens, on the same image.
    StartOptions small_screen;
    small_screen.start_dir = file_name_text(w.model.state.start_dir);
    small_screen.screen_height = 480;
    TForm1 compact_window(w.prompts, small_screen);
    const Shot compact(compact_window);
    compact_window.skip_first_activation();
    compact_window.show();
    compact.model.rx = w.model.rx;
    compact.load_save->cmd_loadClick(LoadSource::read_button);
    ok = save(compact_window, dir, "10-compact-all") && ok;
    compact.views->cmd_digitalsatClick();
    ok = save(compact_window, dir, "11-compact-digital") && ok;
    compact.views->cmd_analogsatClick();
    ok = save(compact_window, dir, "12-compact-analog") && ok;

    widest_panel_texts(w.model.rx);
    w.views->cmd_allsatClick();
    ok = save(window, dir, "15-widest-satellite-panel") && ok;
    w.views->cmd_digitalsatClick();
    ok = save(window, dir, "16-widest-channel-panel") && ok;

    // The value editor on the demo images: the AD layout, and the CI layout
    // of a receiver without positioner.
    w.model.rx = demo_receiver(DemoVariant::ad);
    w.model.state.receiver_type = 2;
    w.load_save->cmd_loadClick(LoadSource::read_button);
    ok = save_pages(w, dir, "ad",
                    {ValuePage::satellite, ValuePage::general, ValuePage::configuration}) &&
         ok;
    // The record pages show the channel and transponder their views select first.
    w.views->cmd_analogsatClick();
    ok = save_pages(w, dir, "ad", {ValuePage::analog_channel}) && ok;
    w.views->cmd_digitalsatClick();
    ok = save_pages(w, dir, "ad", {ValuePage::transponder, ValuePage::digital_channel}) && ok;
    w.model.rx = demo_receiver(DemoVariant::ci);
    w.model.state.receiver_type = 4;
    w.load_save->cmd_loadClick(LoadSource::read_button);
    ok = save_pages(w, dir, "ci", {ValuePage::satellite, ValuePage::general}) && ok;
    return ok ? 0 : 1;
}

} // namespace sendolin
