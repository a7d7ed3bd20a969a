/*
 * Builds the main window at fixed pixel positions and ties its controls to helper objects that do
 * the list, view, edit and file work. A load announces itself through `events`; the window then
 * starts a new edit session on the model and lets the satellite views fill the lists and panels. A
 * click on a data panel opens the matching page of the value editor, and edits pass through
 * `history` so they can be undone. The constructor makes the controls and helpers,
 * `create_other_windows` the dialogs, and the first activation runs the start-up questions and
 * opens the file named on the command line. Closing writes unsaved edits to a recovery file and
 * saves the settings, and nothing on that path stops the close.
 */
#include "ui/main/main_window.h"

#include "editing/edit_session.h"
#include "editing/values/config_values.h"
#include "image/receiver_type.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "settings/settings_file.h"
#include "ui/compare/compare_window.h"
#include "ui/editor/value_editor.h"
#include "ui/files/file_drop.h"
#include "ui/files/load_save_commands.h"
#include "ui/find/find_window.h"
#include "ui/help/help_viewer.h"
#include "ui/import/import_dialog.h"
#include "ui/import/list_transfer_flows.h"
#include "ui/lists/analog_editing.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/digital_editing.h"
#include "ui/lists/record_list.h"
#include "ui/lists/satellite_views.h"
#include "ui/lists/transponder_editing.h"
#include "ui/main/first_language.h"
#include "ui/main/main_menu.h"
#include "ui/main/model_events.h"
#include "ui/main/qt_convert.h"
#include "ui/main/qt_translation.h"
#include "ui/main/recovery_autosave.h"
#include "ui/main/window_history.h"
#include "ui/order/list_order_commands.h"
#include "ui/transfer/transfer_dialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace sendolin {

namespace {

// The parent owns the new widget and deletes it with itself, so callers keep plain pointers. The
// name becomes the Qt object name, by which `findChild` and style sheets can reach the widget.
template <typename Widget> Widget* make(QWidget* parent, const char* name, QRect place) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(place);
    return widget;
}

// With auto-default off, Enter does not press the button in a dialog; `Qt::TabFocus` lets the
// keyboard reach it while a mouse click leaves the focus where it was.
QPushButton* make_button(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* button = make<QPushButton>(parent, name, place);
    button->setText(caption);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A checkable button stays down after a click; the group decides which other buttons are released
// then. The group does not own the button, the parent widget does.
QToolButton* make_speed_button(QWidget* parent, const char* name, const char* caption, QRect place,
                               QButtonGroup* group) {
    auto* button = make<QToolButton>(parent, name, place);
    button->setText(caption);
    button->setCheckable(true);
    group->addButton(button);
    return button;
}

QGroupBox* make_frame(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* frame = make<QGroupBox>(parent, name, place);
    frame->setTitle(caption);
    return frame;
}

// The list starts 8 pixels in and 16 down, below the frame title. Callers pass the frame size less
// 16 by 24, which leaves 8 pixels at the other edges: a frame of 121 by 337 holds a list of 105 by
// 313.
RecordList* make_list(QGroupBox* frame, const char* name, QSize size, bool multi_select) {
    auto* list = make<RecordList>(frame, name, QRect(QPoint(8, 16), size));
    list->setSelectionMode(multi_select ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    return list;
}

PanelText* make_panel(QGroupBox* frame, const char* name, QSize size) {
    return make<PanelText>(frame, name, QRect(QPoint(8, 16), size));
}

// Gives the name under which the history records an edit made on `page`. Both channel pages share
// one name. There is no default label, so a compiler that warns about unhandled enumerators points
// here when a page is added.
Message value_step_name(ValuePage page) {
    switch (page) {
    case ValuePage::satellite:
        return step_name::satellite_data();
    case ValuePage::general:
        return step_name::general_settings();
    case ValuePage::analog_channel:
    case ValuePage::digital_channel:
        return step_name::channel_data();
    case ValuePage::transponder:
        return step_name::transponder_data();
    case ValuePage::configuration:
        break;
    }
    return step_name::configuration();
}

/// The panel that opens `page`; none for the configuration page, which the
/// "config" button opens and whose settings are no part of the model.
std::optional<Panel> panel_of(ValuePage page) {
    switch (page) {
    case ValuePage::satellite:
        return Panel::satellite;
    case ValuePage::general:
        return Panel::general;
    case ValuePage::analog_channel:
        return Panel::analog_channel;
    case ValuePage::transponder:
        return Panel::transponder;
    case ValuePage::digital_channel:
        return Panel::digital_channel;
    // The configuration page leaves the switch and yields no panel, which makes `open_value_page`
    // pass over the session and go straight to the dialog.
    case ValuePage::configuration:
        break;
    }
    return std::nullopt;
}

// Keeps the position and width, so the bottom edge alone moves.
void set_height(QWidget* widget, int height) {
    widget->setGeometry(widget->x(), widget->y(), widget->width(), height);
}

// Keeps x and width; `top` is relative to the parent widget, not to the window.
void set_top_height(QWidget* widget, int top, int height) {
    widget->setGeometry(widget->x(), top, widget->width(), height);
}

} // namespace

// The order of the steps below matters: controls, then the menu built on them, then the layout
// that measures the menu bar, then the start state, then the helpers that take the controls, then
// the signals, and last the settings. The dialogs are not made here, so `form_change`, `transfer_`
// and the other dialog members are still unset when the constructor ends.
TForm1::TForm1(Prompts& prompts_in, StartOptions options, QWidget* parent)
    : QWidget(parent), prompts(prompts_in), options_(std::move(options)) {
    setObjectName("TForm1");
    // Modal dialogs run through this replaceable function. The default blocks until the dialog is
    // closed, and `open_value_page` relies on that to refresh the panels only after the edits are
    // done.
    show_modal = [](QDialog& dialog) { dialog.exec(); };

    // The windows are laid out in pixels for this font; take the closest one
    // there is. Every window of the program uses it. The fixed controls were
    // sized for its narrow glyphs: at the same height only a narrow sans
    // (Arial Narrow's metrics) fits their longest texts, such as a 20-character
    // channel name in the channel panel; the wider ones are the fallback.
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Liberation Sans Narrow", "Arial Narrow", "Nimbus Sans Narrow",
                                "Liberation Sans", "Arial", "Nimbus Sans", "DejaVu Sans"});
    QFont font("MS Sans Serif");
    // A size in pixels, not points, keeps the text the same height at each screen resolution
    // setting, as the controls are placed in pixels too.
    font.setPixelSize(11);
    QApplication::setFont(font);
    setFont(font);
    // Frame titles sit on the frame's top line, so that the controls placed
    // 16 pixels down lie inside it.
    setStyleSheet(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 7px; top: 0px; padding: 0px 1px; }");

    // The menu takes the buttons as its commands' counterparts, so they must exist first; the menu
    // must be filled before the layout, because its size hint depends on its entries.
    build_controls();
    build_main_menu();

    // The design layout needs its client area, the menu bar and the frame;
    // below that the whole window, frame included, is the compact height.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A value of zero or more in the options replaces the measured one. Without any screen the
    // fallback is 100 pixels above the design height, so the full layout is kept as long as frame
    // and menu bar together need no more than that.
    const int screen_height = options_.screen_height >= 0 ? options_.screen_height
                              : screen                    ? screen->availableGeometry().height()
                                                          : design_height + 100;
    const int frame_height =
        options_.frame_height >= 0 ? options_.frame_height : assumed_frame_height;
    // The height the window needs beyond its client area. A frame of 28 and a menu bar of 22 give
    // 50, and the compact layout is taken on a screen lower than `design_height` + 50.
    const int chrome = frame_height + menu_bar->sizeHint().height();
    if (screen_height < design_height + chrome)
        apply_compact_layout(chrome);
    else
        place_client_area(design_height);

    // Resets the model's state, so it has to run before `read_settings` fills that state from the
    // file.
    set_initial_state();

    // The callback looks up `views`, `lists` and `form_change` when it runs, not now: the first
    // two are made further down and the last only in `create_other_windows`, hence the check for
    // null.
    history =
        std::make_unique<WindowHistory>(WindowHistoryParts{model, session, [this] {
                                                               views->show_session_view();
                                                               lists->show_session_general_panel();
                                                               // The general page's boxes are
                                                               // filled only by a load; show the
                                                               // restored settings there too.
                                                               if (form_change)
                                                                   form_change->general_loaded();
                                                           }});
    history->set_menu_items(menu_undo, menu_redo);
    // Receives the member `lists` itself and not the object behind it, because the channel lists
    // are created by the next statement and are still empty here.
    views = std::make_unique<SatelliteViews>(SatelliteViewsParts{
        model,
        session,
        *history,
        lists,
        this,
        lst_asat,
        frm_sat,
        cmd_allsat,
        cmd_analogsat,
        cmd_digitalsat,
        cmd_dec,
        cmd_hex,
        cmd_zoom,
        lst_ach,
        frm_ach,
        frm_achr,
        frm_ach_data,
        frm_dtr,
        frm_dtr_data,
        frm_dch_data,
        frm_dch_tv,
        frm_dch_radio,
        lst_dtv,
        lst_dra,
        {frm_sat, cmd_load, cmd_save, cmd_read, cmd_write, cmd_backup, cmd_allsat, cmd_digitalsat,
         cmd_analogsat, cmd_hex, cmd_dec, frm_generaldata, frm_satdata, cmd_help}});
    // Needs `history` already made, since it is dereferenced here. The three editing helpers below
    // in turn dereference `lists`, so they have to follow this statement.
    lists = std::make_unique<ChannelLists>(ChannelListsParts{
        model,        session,      *history,     prompts,       this,        form_change,
        lst_asat,     lst_ach,      lst_achr,     lst_dtv,       lst_dra,     lst_dtr,
        frm_ach,      frm_achr,     frm_dch_tv,   frm_dch_radio, txt_satdata, txt_general,
        lbl_ach_data, lbl_dtr_data, lbl_dch_data, cmd_import,    cmd_dec,     cmd_hex});
    analog_editing = std::make_unique<AnalogEditing>(
        AnalogEditingParts{model, session, *lists, lst_ach, lst_achr, this});
    digital_editing = std::make_unique<DigitalEditing>(
        DigitalEditingParts{model, session, *lists, prompts, lst_dtv, lst_dra, this});
    transponder_editing = std::make_unique<TransponderEditing>(
        TransponderEditingParts{model, session, *history, *lists, prompts, lst_dtr, this});
    // Made before `follow_model` connects the window to `events`: Qt calls slots in the order of
    // their connection, so what this object connects at its creation is served before the window's
    // own slots.
    load_save = std::make_unique<LoadSaveCommands>(
        LoadSaveParts{model, prompts, this, *history, unsaved_changes, events, cmd_load, cmd_save,
                      [this] { set_value_editor_caption(); }, examples_dir()});
    load_save->show_recent_files_in(main_menu_->recent_files_menu());
    // A dropped file takes the same path as one named at the start, `LoadSaveCommands::open_file`.
    install_file_drop(*this, [this](const QString& file) {
        set_value_editor_caption();
        load_save->open_file(file);
    });
    connect_controls();
    follow_model();

    // Comes last because a German setting leads to `apply_language_captions`, which uses the menu,
    // the history and the controls without checking that they exist.
    read_settings();
}

// Defined in the source file because deleting what the smart pointer members hold needs the
// complete types, which the includes above supply.
TForm1::~TForm1() = default;

// Creates each control once at its place in the full layout. `apply_compact_layout` later moves
// and shrinks the same widgets when the screen is too low.
void TForm1::build_controls() {
    // The fixed client area (every control at its fixed place and size) sits
    // below the menu bar; every control is placed relative to it.
    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName("menu_bar");
    // Inside the window on every desktop, so that the window's layout is the same everywhere.
    menu_bar->setNativeMenuBar(false);
    client_area = new QWidget(this);
    client_area->setObjectName("client_area");

    // Neighbours overlap by one pixel so that their borders fall together: "load" covers x 8 to 64
    // and "save" starts at 64. A change to one width has to be carried through the rest of the
    // row.
    cmd_load = make_button(client_area, "cmd_load", "load", {8, 8, 57, 17});
    cmd_save = make_button(client_area, "cmd_save", "save", {64, 8, 57, 17});
    cmd_read = make_button(client_area, "cmd_read", "read", {120, 8, 57, 17});
    cmd_write = make_button(client_area, "cmd_write", "write", {176, 8, 57, 17});
    cmd_backup = make_button(client_area, "cmd_backup", "backup", {232, 8, 57, 17});
    cmd_restore = make_button(client_area, "cmd_restore", "restore", {288, 8, 57, 17});
    cmd_config = make_button(client_area, "cmd_config", "config", {363, 8, 70, 17});
    cmd_import = make_button(client_area, "cmd_import", "import", {432, 8, 65, 17});
    cmd_spr = make_button(client_area, "cmd_spr", "deutsch", {496, 8, 57, 17});

    // In an exclusive group, checking one button releases the others, so one satellite view is
    // chosen at a time.
    auto* view_buttons = new QButtonGroup(this);
    view_buttons->setExclusive(true);
    cmd_allsat = make_speed_button(client_area, "cmd_allsat", "all", {8, 32, 41, 25}, view_buttons);
    cmd_analogsat =
        make_speed_button(client_area, "cmd_analogsat", "analog", {48, 32, 41, 25}, view_buttons);
    cmd_digitalsat =
        make_speed_button(client_area, "cmd_digitalsat", "dig", {88, 32, 41, 25}, view_buttons);
    // A group of its own keeps the choice of dec or hex independent of the chosen view.
    // `show_loaded_satellites` reads the state of `cmd_hex` for each new session.
    auto* base_buttons = new QButtonGroup(this);
    base_buttons->setExclusive(true);
    cmd_dec = make_speed_button(client_area, "cmd_dec", "dec", {280, 32, 57, 25}, base_buttons);
    cmd_hex = make_speed_button(client_area, "cmd_hex", "hex", {336, 32, 49, 25}, base_buttons);
    cmd_zoom = make_button(client_area, "cmd_zoom", "channels", {488, 32, 65, 25});

    frm_sat = make_frame(client_area, "frm_sat", "Satellites", {8, 64, 121, 337});
    lst_asat = make_list(frm_sat, "lst_asat", {105, 313}, false);
    frm_generaldata =
        make_frame(client_area, "frm_generaldata", "General data", {8, 400, 121, 105});
    txt_general = make_panel(frm_generaldata, "txt_general", {105, 81});
    frm_satdata = make_frame(client_area, "frm_satdata", "Satellite data", {136, 64, 129, 233});
    txt_satdata = make_panel(frm_satdata, "txt_satdata", {113, 209});
    txt_satdata->setToolTip("Click here to change data");
    // This frame and `frm_dtr_data` have the same rectangle, and the two analog list frames cover
    // the area of the digital ones. They are told apart by visibility alone, so showing frames of
    // both sets together would stack them.
    frm_ach_data = make_frame(client_area, "frm_ach_data", "Channel Data", {136, 296, 129, 241});
    lbl_ach_data = make_panel(frm_ach_data, "lbl_ach_data", {113, 217});
    frm_dtr_data =
        make_frame(client_area, "frm_dtr_data", "Transponder data", {136, 296, 129, 241});
    lbl_dtr_data = make_panel(frm_dtr_data, "lbl_dtr_data", {113, 217});
    frm_ach = make_frame(client_area, "frm_ach", "TV ch: 0", {272, 64, 145, 473});
    lst_ach = make_list(frm_ach, "lst_ach", {129, 449}, false);
    frm_achr = make_frame(client_area, "frm_achr", "radio ch: 0", {416, 64, 145, 473});
    lst_achr = make_list(frm_achr, "lst_achr", {129, 449}, false);
    frm_dch_data = make_frame(client_area, "frm_dch_data", "Channel data", {272, 64, 137, 177});
    lbl_dch_data = make_panel(frm_dch_data, "lbl_dch_data", {121, 153});
    frm_dtr = make_frame(client_area, "frm_dtr", "transponders", {272, 248, 137, 289});
    lst_dtr = make_list(frm_dtr, "lst_dtr", {121, 265}, false);
    frm_dch_tv = make_frame(client_area, "frm_dch_tv", "TV channels", {416, 64, 145, 241});
    // The two digital channel lists allow extended selection with Shift and Ctrl; the satellite,
    // transponder and analog lists hold a single selection.
    lst_dtv = make_list(frm_dch_tv, "lst_dtv", {129, 217}, true);
    frm_dch_radio =
        make_frame(client_area, "frm_dch_radio", "Radio channels", {416, 304, 145, 233});
    lst_dra = make_list(frm_dch_radio, "lst_dra", {129, 209}, true);

    cmd_exit = make_button(client_area, "cmd_exit", "Exit", {8, 512, 57, 25});
    cmd_help = make_button(client_area, "cmd_help", "Help", {72, 512, 49, 25});

    // Fixed single border, minimise box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
}

// Runs before `load_save`, `history` and `transfer_` exist. The commands capture `this` and look
// the members up when chosen, so none may be called during construction.
void TForm1::build_main_menu() {
    MainMenuButtons buttons;
    buttons.load = cmd_load;
    buttons.save = cmd_save;
    buttons.exit = cmd_exit;
    buttons.read = cmd_read;
    buttons.write = cmd_write;
    buttons.backup = cmd_backup;
    buttons.restore = cmd_restore;
    buttons.help = cmd_help;
    MainMenuCommands commands;
    commands.open_received_copy = [this] { load_save->open_received_copy(); };
    commands.recover_last_session = [this] { load_save->recover_last_session(); };
    commands.export_channels = [this] { export_channels(this, model, prompts, std::nullopt); };
    commands.undo = [this] { history->undo(); };
    commands.redo = [this] { history->redo(); };
    commands.find_channel = [this] { find_channelClick(); };
    // The dialog runs inside the step, so the history has the state from before the change. The
    // lists are shown again only if the order was really changed.
    commands.order_like_image = [this] {
        // The orders of every slot may change.
        history->step(step_name::order_like_image(), StepScope::everything(), [this] {
            if (order_like_another_image(this, model, prompts)) show_current_satellite();
        });
    };
    commands.verify = [this] {
        // The menu item can be chosen before `create_other_windows` has made the transfer flows;
        // it then does nothing.
        if (transfer_) transfer_->cmd_verifyClick();
    };
    commands.about = [this] { aboutClick(); };
    commands.add_file_items = [this](MainMenu& m, QMenu* file) {
        CompareWindow::add_menu_item({model, prompts, jump_controls()}, this, m, file, cmd_save);
    };
    commands.add_edit_items = [this](MainMenu& m, QMenu* edit) {
        new ListOrderCommands({model, prompts, this, session, lists, history, cmd_save,
                               [this] { show_current_satellite(); }},
                              m, edit);
    };
    main_menu_ = new MainMenu(menu_bar, buttons, std::move(commands));
    // The undo and redo items are kept because the constructor hands them to the history, which
    // does not exist yet at this point.
    menu_undo = main_menu_->undo_item();
    menu_redo = main_menu_->redo_item();
    menu_find = main_menu_->find_item();
}

// Puts the client area directly under the menu bar and fixes the window to both. With a bar of 22
// pixels the area starts at y 22 and the window is `client_height` + 22 high; the user cannot
// resize it.
void TForm1::place_client_area(int client_height) {
    const int bar_height = menu_bar->sizeHint().height();
    menu_bar->setGeometry(0, 0, design_width, bar_height);
    client_area->setGeometry(0, bar_height, design_width, client_height);
    setFixedSize(design_width, bar_height + client_height);
}

// Fits the controls into the lower window. `shrink` is the height of frame and menu bar together,
// and it is taken off whatever reaches to the bottom of the client area.
void TForm1::apply_compact_layout(int shrink) {
    compact_ = true;
    // Makes the window with its frame exactly `compact_height` high. With a frame of 28 and a bar
    // of 22, `shrink` is 50: the area is `compact_height` - 50, the bar brings it to - 28, and the
    // frame fills the rest.
    place_client_area(compact_height - shrink);
    // The left column is stacked from the bottom: these buttons at 429, the general data frame
    // from 320 to 425, and the satellite frame from 64 to 319, each less `shrink`. For a `shrink`
    // of 50 the buttons land at y 379.
    cmd_exit->move(cmd_exit->x(), 429 - shrink);
    cmd_help->move(cmd_help->x(), 429 - shrink);
    frm_generaldata->move(frm_generaldata->x(), 320 - shrink);
    set_height(frm_sat, 255 - shrink);
    set_height(lst_asat, 230 - shrink);
    // The frame rises to y 26, beside the row of view buttons, which starts at 32. They do not
    // collide, as those buttons end at x 129 and the frame starts at 136. It ends at 236, where
    // the frame below takes over at 235 with the usual shared pixel.
    set_top_height(frm_satdata, 26, 210);
    set_height(txt_satdata, 188);
    set_top_height(frm_ach_data, 235, 220 - shrink);
    set_height(lbl_ach_data, 200 - shrink);
    // The analog frames take the whole height, 26 to 456 less `shrink`. Their lists start 16 down
    // and are 408 less `shrink` high, which leaves 6 pixels below them.
    set_top_height(frm_ach, 26, 430 - shrink);
    set_top_height(frm_achr, 26, 430 - shrink);
    set_height(lst_ach, 408 - shrink);
    set_height(lst_achr, 408 - shrink);
    // The upper digital frames keep their top at 64 and so end at 236, meeting the lower ones that
    // start at 235.
    set_height(frm_dch_tv, 172);
    set_height(frm_dch_data, 172);
    set_height(lst_dtv, 150);
    set_height(lbl_dch_data, 150);
    // The casts give the elements one common type, which the braced list needs.
    for (QWidget* frame : {static_cast<QWidget*>(frm_dtr_data), static_cast<QWidget*>(frm_dtr),
                           static_cast<QWidget*>(frm_dch_radio)})
        set_top_height(frame, 235, 217 - shrink);
    for (QWidget* inner : {static_cast<QWidget*>(lbl_dtr_data), static_cast<QWidget*>(lst_dtr),
                           static_cast<QWidget*>(lst_dra)})
        set_height(inner, 197 - shrink);
}

// Puts state and controls as they are before the first load: nothing to edit, and the channel area
// hidden.
void TForm1::set_initial_state() {
    AppState& state = model.state;
    state = AppState{};
    use_qt_texts(state.language);
    QString dir = options_.start_dir.isEmpty() ? QDir::currentPath() : options_.start_dir;
    // Strips trailing separators of either kind, so "/data/sat//" becomes "/data/sat". The size
    // check keeps a lone "/" as the root folder instead of an empty string.
    while (dir.size() > 1 && (dir.endsWith('/') || dir.endsWith('\\')))
        dir.chop(1);
    state.start_dir = file_name_of(dir);
    state.filepath = state.start_dir;
    state.dvb_path = state.start_dir;

    // Disabled until a load. `follow_model` enables `cmd_write` and the two text panels then, and
    // `show_loaded_satellites` the view buttons and the satellite list.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             cmd_allsat, cmd_analogsat, cmd_digitalsat, cmd_save, cmd_write, txt_satdata,
             txt_general, lst_asat, lbl_dtr_data, cmd_import})
        widget->setEnabled(false);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             lst_ach, frm_ach, frm_achr, frm_ach_data, frm_dtr, frm_dtr_data, frm_dch_data,
             frm_dch_tv, frm_dch_radio, cmd_dec, cmd_hex, cmd_zoom})
        widget->setVisible(false);
    // Makes decimal the starting choice, so the first session is told that `cmd_hex` is not
    // checked.
    cmd_dec->setChecked(true);

    setWindowTitle(QString("Sendolin version ") + version_text);
}

// A read error is reported and then the start goes on with whatever the state holds. A stored
// language wins over the system's; the locale is asked only when none is stored.
void TForm1::read_settings() {
    const SettingsReadResult result =
        read_settings_file(settings_path(model.state.start_dir), model.state);
    if (result.error) prompts.message(this, text_of(result.error->in(model.state.language)));
    // The reader has set the language already; the captions follow it. With no
    // choice stored yet (a first start), the system's language is taken.
    if (result.switch_to_german) {
        apply_language_captions();
    } else if (!language_stored(file_name_text(settings_path(model.state.start_dir))) &&
               first_start_language(options_.locale) == Language::german) {
        // A first language other than German needs no step here, as the controls were built with
        // English captions.
        model.state.language = Language::german;
        apply_language_captions();
    }
}

// Makes the dialogs and the parts that depend on them. It has to run before the first activation
// if the receiver type prompt is to lead to the configuration page, since `open_value_page`
// returns at once without `form_change`. A second call does nothing.
void TForm1::create_other_windows() {
    if (form3) return;
    form3 = new TForm3(model, prompts, this);
    form_change = new Tform_change(model, prompts, this);
    ValueEditorHooks editor_hooks;
    // Asks for the session anew each time. A load replaces the session object, so a pointer kept
    // by the editor would point to a deleted one.
    editor_hooks.session = [this] { return session.get(); };
    // The satellite page renames the satellite shown; its row shows the new name.
    editor_hooks.satellite_renamed = [this](const Bytes&) { views->show_row_texts(); };
    // The digital TV list shows the new colours at once; the others at their next repaint.
    editor_hooks.colours_chosen = [this] { lst_dtv->viewport()->update(); };
    // Each edit keeps only the record its page writes into: the session's
    // page calls name it before they write.
    editor_hooks.edit_step = [this](ValuePage page, const std::function<void()>& edit) {
        history->session_step(value_step_name(page), edit);
    };
    form_change->set_hooks(std::move(editor_hooks));
    form_change->follow(events);
    form_import = new Tform_import(
        model, prompts, [this] { show_current_satellite(); }, this);
    form_import->set_analog_list_refresh([this](int list) { lists->analog_list_grown(list); });
    form_import->examples_dir = examples_dir();
    // Lets the import make its edits as history steps, with a scope that it chooses itself.
    form_import->set_step_runner(
        [this](const Message& name, const StepScope& scope, const std::function<void()>& edit) {
            history->step(name, scope, edit);
        });
    // The "read" path ends in the same load command as the "load" button, with
    // `LoadSource::read_button` telling the two apart.
    transfer_ = std::make_unique<TransferFlows>(
        model, prompts, *form3, this, [this] { load_save->cmd_loadClick(LoadSource::read_button); },
        [this] { set_value_editor_caption(); });
    // Until the dialog exists the transfer buttons do nothing.
    transfer_->connect_buttons({cmd_read, cmd_write, cmd_backup, cmd_restore});
    help_viewer = new HelpViewer(this);
    // Must follow the creation of `transfer_`, which the first callback uses without a check.
    recovery_autosave = std::make_unique<RecoveryAutosave>(
        model, unsaved_changes, [this] { return transfer_->running(); },
        [this](const Message& error) { report_unkept_edits(error); }, nullptr);
    // The constructor may have switched to German before `form_change` existed, when this call had
    // no effect; repeating it brings the new editor to the current language.
    set_value_editor_caption();
}

// The transponder list is the result for `ListId::tp` and also for a value outside the
// enumeration.
RecordList* TForm1::list_widget(ListId list) const {
    switch (list) {
    case ListId::atv:
        return lst_ach;
    case ListId::aradio:
        return lst_achr;
    case ListId::dtv:
        return lst_dtv;
    case ListId::dradio:
        return lst_dra;
    case ListId::tp:
        break;
    }
    return lst_dtr;
}

/// After an import the satellite the import worked on may differ from the
/// selected row (replace all walks through them): select its row, then show it.
void TForm1::show_current_satellite() {
    const AppState& state = model.state;
    const int row = row_of_slot(model.rx, state.sat_view, state.receiver_type, state.current_sat);
    // A negative row means the current satellite is not in the present view; the selection then
    // stays as it was. The click handler is called directly, so the panels are refilled even when
    // the row does not change.
    if (row >= 0) lst_asat->setCurrentRow(row);
    lists->lst_asatClick();
}

// Connects the controls whose handlers belong to the window. The load, save and transfer buttons
// are handed to `load_save` and `transfer_`, and the view buttons to `views`.
void TForm1::connect_controls() {
    connect(cmd_config, &QPushButton::clicked, this, &TForm1::cmd_configClick);
    connect(cmd_import, &QPushButton::clicked, this, &TForm1::cmd_importClick);
    connect(cmd_spr, &QPushButton::clicked, this, &TForm1::cmd_sprClick);
    connect(cmd_help, &QPushButton::clicked, this, &TForm1::cmd_helpClick);
    connect(cmd_exit, &QPushButton::clicked, this, &TForm1::cmd_exitClick);
    connect(cmd_zoom, &QPushButton::clicked, this, &TForm1::cmd_zoomClick);
    connect(txt_satdata, &PanelText::clicked, this, &TForm1::txt_satdataClick);
    connect(txt_general, &PanelText::clicked, this, &TForm1::txt_generalClick);
    connect(lbl_ach_data, &PanelText::clicked, this, &TForm1::lbl_ach_dataClick);
    connect(lbl_dtr_data, &PanelText::clicked, this, &TForm1::lbl_dtr_dataClick);
    connect(lbl_dch_data, &PanelText::clicked, this, &TForm1::lbl_dch_dataClick);
}

void TForm1::follow_model() {
    // Turns each change the history reports into one signal, so followers of `events` need not
    // know the history.
    history->on_change([this] { events.changed(); });
    // The save button (its command connected it first) and the value editor
    // follow on their own; the panels and the satellite views, which take
    // the whole window, are connected here. The satellite views come last:
    // the load's new session fills the general panel, and its first
    // selection the channel lists and panels.
    connect(&events, &ModelEvents::loaded, this, [this] {
        for (QWidget* widget : std::initializer_list<QWidget*>{cmd_write, txt_satdata, txt_general})
            widget->setEnabled(true);
    });
    connect(&events, &ModelEvents::loaded, this, [this] { show_loaded_satellites(); });
}

// Runs after each load. The new session has to exist before the general panel is shown and before
// a view selects its first satellite, as both draw on it.
void TForm1::show_loaded_satellites() {
    const bool ci = model.rx.ci_flag;
    views->leave_enlarged_layout();
    // A load starts a session as an edit script does on its image; the views show it.
    session = std::make_unique<EditSession>(model, lists->panel_context().decimal_separator);
    // The dec or hex choice outlives a load; the fresh session has to be told of it.
    session->follow_display(cmd_hex->isChecked());
    history->update_menu();
    lists->show_session_general_panel();
    // A CI image has no analog view, so its button is hidden. The button is still enabled below,
    // which has no effect while it is hidden.
    cmd_analogsat->setVisible(!ci);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{cmd_allsat, cmd_analogsat, cmd_digitalsat, lst_asat})
        widget->setEnabled(true);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{lst_ach, frm_ach, frm_achr, frm_ach_data})
        widget->setVisible(false);
    // Each view fills the list, selects the first satellite and shows it.
    if (ci) {
        // A CI image starts in the digital view and returns here, so its digital frames are not
        // hidden by the lines below.
        views->cmd_digitalsatClick();
        return;
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{
             frm_dtr, frm_dtr_data, frm_dch_data, frm_dch_tv, frm_dch_radio, cmd_dec, cmd_hex})
        widget->setVisible(false);
    views->show_loaded_list();
}

// A help file in the start folder is preferred to the one in the data folder. Without a data
// folder the start folder's path is returned even if no such file exists; `cmd_helpClick` checks
// for it and names that path in its message.
QString TForm1::help_file() const {
    const QString own = QDir(file_name_text(model.state.start_dir)).filePath("vorlak.hlp");
    if (options_.data_dir.isEmpty() || QFileInfo(own).isFile()) return own;
    return QDir(options_.data_dir).filePath("vorlak.hlp");
}

// Gives an empty string when there is no data folder or no "examples" folder in it.
QString TForm1::examples_dir() const {
    if (options_.data_dir.isEmpty()) return {};
    const QString examples = QDir(options_.data_dir).filePath("examples");
    return QFileInfo(examples).isDir() ? examples : QString();
}

// The call is queued, so the first activation and its modal dialogs run from the event loop and
// not inside the show event.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a window manager the window may never be activated; run the
    // first activation once the window is on screen either way.
    if (!activated_) QMetaObject::invokeMethod(this, &TForm1::FormActivate, Qt::QueuedConnection);
}

// May queue a second call beside the one from `showEvent`, since `activated_` is set only when the
// first one runs. `FormActivate` drops the extra call.
void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_)
        QMetaObject::invokeMethod(this, &TForm1::FormActivate, Qt::QueuedConnection);
}

void TForm1::FormActivate() {
    if (activated_) return;
    // Set before any dialog opens: a message box runs its own event loop, and closing it activates
    // the window again, which would otherwise start this once more.
    activated_ = true;
    const Language language = model.state.language;
    if (!options_.arguments.isEmpty()) {
        const QFileInfo argument(options_.arguments.first());
        setWindowTitle(argument.isFile() ? options_.arguments.first() : QString("not exist"));
    }
    if (model.state.receiver_type == no_receiver_type) {
        prompts.message(this,
                        QString(pick(language, "Please enter the receiver type you use",
                                     "Bitte geben Sie den Receivertyp an den Sie verwenden")) +
                            "\n\n" + QString::fromStdString(receiver_image_advice.in(language)));
        // Returns only after the configuration page is closed, so the receiver type can be chosen
        // before the file below is loaded.
        cmd_configClick();
    }
    // The file named at the start loads as "load" loads it, once the receiver
    // type that decides the views is known.
    if (!options_.arguments.isEmpty()) load_save->open_file(options_.arguments.first());
    // Looks for the file that `keep_unsaved_edits` writes at closing. Its presence is announced
    // and enables the menu item; nothing is recovered without the user's choice.
    if (QFileInfo(file_name_text(recovery_path(model.state.start_dir))).isFile()) {
        prompts.message(this,
                        pick(model.state.language,
                             "The unsaved edits of the last session were kept. File → "
                             "recover last session opens them.",
                             "Die ungespeicherten Änderungen der letzten Sitzung wurden "
                             "aufbewahrt. Datei → letzte Sitzung wiederherstellen öffnet sie."));
        main_menu_->set_recovery_available(true);
    }
}

// Changes the state first, because `apply_language_captions` takes the language from there.
void TForm1::cmd_sprClick() {
    AppState& state = model.state;
    state.language = state.language == Language::english ? Language::german : Language::english;
    apply_language_captions();
}

// Applies the language in the model's state to the controls and the open windows. It runs on a
// language switch and at the start for German.
void TForm1::apply_language_captions() {
    const Language l = model.state.language;
    // The button names the language it switches to, so it reads "deutsch" while the program is in
    // English.
    cmd_spr->setText(pick(l, "deutsch", "english"));
    cmd_load->setText(pick(l, "load", "laden"));
    cmd_save->setText(pick(l, "save", "speichern"));
    cmd_read->setText(pick(l, "read", "lesen"));
    cmd_write->setText(pick(l, "write", "schreiben"));
    cmd_config->setText(pick(l, "config", "konfigurieren"));
    cmd_import->setText(pick(l, "import", "importieren"));
    cmd_exit->setText(pick(l, "exit", "Ende"));
    cmd_help->setText(pick(l, "help", "Hilfe"));
    frm_sat->setTitle(pick(l, "Satellites", "Satelliten"));
    frm_satdata->setTitle(pick(l, "Satellite data", "Satelliteneinstellungen"));
    frm_generaldata->setTitle(pick(l, "General data", "Allg. Einstellungen"));
    frm_dtr_data->setTitle(pick(l, "Tansponder data", "Tansponder Daten"));
    frm_dch_data->setTitle(pick(l, "Channel data", "Kanaleinstellungen"));
    frm_dtr->setTitle(pick(l, "transponders", "Transponder"));
    cmd_zoom->setText(pick(l, "channels", "Kanäle"));
    cmd_allsat->setText(pick(l, "all", "Alle"));
    main_menu_->retranslate(l);
    history->update_menu();
    if (find_window) find_window->apply_language();
    // No member points to the compare window, so it is looked up by its object name; a null result
    // means there is none to translate.
    if (auto* compare = findChild<CompareWindow*>("compare_window")) compare->apply_language();
    set_value_editor_caption();
    use_qt_texts(l);
}

// Can be called at any time, as it does nothing until the editor exists.
void TForm1::set_value_editor_caption() {
    if (form_change) form_change->retranslate();
}

void TForm1::cmd_helpClick() {
    const QString dir = file_name_text(model.state.start_dir);
    const QString file = help_file();
    const Language l = model.state.language;
    // Makes the start folder the working folder of the whole process, not just of the help viewer.
    if (!QDir::setCurrent(dir)) {
        // Read at once, before another library call can overwrite `errno`.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        prompts.message(this, QString(pick(l, "Cannot change to the folder %1: %2",
                                           "Kann nicht in den Ordner %1 wechseln: %2"))
                                  .arg(QDir::toNativeSeparators(dir), reason));
        return;
    }
    if (!QFileInfo(file).isFile()) {
        prompts.message(this, pick(l, "The help file was not found: ",
                                   "Die Hilfedatei wurde nicht gefunden: ") +
                                  QDir::toNativeSeparators(file));
        return;
    }
    // Normally made by `create_other_windows`; this covers a click before that.
    if (!help_viewer) help_viewer = new HelpViewer(this);
    // The document holds both languages; German readers start at their own part.
    if (const auto error = help_viewer->open(file, pick(l, "index", "deutsch"))) {
        prompts.message(this, text_of(error->in(l)));
        return;
    }
    help_viewer->show();
    help_viewer->raise();
    help_viewer->activateWindow();
}

// Goes through `closeEvent`, so the button saves the same things as the window's own close box.
void TForm1::cmd_exitClick() {
    close();
}

// Accepts the event in each case: a failure to save is reported but does not keep the window open.
void TForm1::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    event->accept();
}

// The autosave is told of the closing before the last recovery file is written. The null check
// covers a window closed before `create_other_windows` ran.
void TForm1::FormCloseQuery() {
    if (recovery_autosave) recovery_autosave->closing();
    keep_unsaved_edits();
    const Language l = model.state.language;
    if (const auto error = write_settings_file(settings_path(model.state.start_dir), model.state))
        prompts.message(this, text_of(error->in(l)) +
                                  pick(l, "\nThe settings were not saved; Sendolin closes anyway.",
                                       "\nDie Einstellungen wurden nicht gespeichert; Sendolin "
                                       "wird trotzdem beendet."));
}

// Writes nothing if the image does not differ from its saved state. Otherwise the image is first
// brought into the form a save would give it; if that is refused, the refusal is reported and no
// file is written.
void TForm1::keep_unsaved_edits() {
    const int type = model.state.receiver_type;
    if (!unsaved_changes.changed(model.rx, type)) return;
    const SavedForm form = saved_form(model.rx, type);
    std::optional<Message> error = form.refusal;
    if (!error) error = write_recovery(model.state.start_dir, form.image);
    if (error) report_unkept_edits(*error);
}

// Also serves the autosave, so both ways of keeping edits report a failure in the same words.
void TForm1::report_unkept_edits(const Message& error) {
    const Language l = model.state.language;
    prompts.message(this, pick(l, "The unsaved edits could not be kept: ",
                               "Die ungespeicherten Änderungen konnten nicht aufbewahrt "
                               "werden: ") +
                              text_of(error.in(l)));
}

void TForm1::aboutClick() {
    prompts.message(this,
                    QString("Sendolin version ") + version_text + "\n" +
                        pick(model.state.language,
                             "An editor for the channel lists and settings of satellite receivers.",
                             "Ein Editor für die Kanallisten und Einstellungen von Satelliten-"
                             "Receivern."),
                    pick(model.state.language, "about", "über Sendolin"));
}

void TForm1::cmd_zoomClick() {
    views->cmd_zoomClick();
}

void TForm1::cmd_configClick() {
    set_value_editor_caption();
    open_value_page(ValuePage::configuration, {});
}

// The import window is not modal. Raising and activating it brings it to the front when it is
// already open behind the main window.
void TForm1::cmd_importClick() {
    if (!form_import) return;
    form_import->show();
    form_import->raise();
    form_import->activateWindow();
}

void TForm1::find_channelClick() {
    // Made at the first use and kept, so later calls show the same window again.
    if (!find_window) find_window = new FindWindow({model, events, jump_controls()}, this);
    find_window->show();
    find_window->raise();
    find_window->activateWindow();
}

// The lists are given in the order analog TV, analog radio, digital TV, digital radio,
// transponders, the order of the cases in `list_widget`.
ListJumpControls TForm1::jump_controls() const {
    return {
        cmd_analogsat, cmd_digitalsat, lst_asat, {lst_ach, lst_achr, lst_dtv, lst_dra, lst_dtr}};
}

void TForm1::open_value_page(ValuePage page, const std::function<void()>& refresh) {
    if (!form_change) return;
    // A page with a panel is offered to the session first. If `open_page` returns true the method
    // ends there, without showing the dialog or running `refresh`.
    if (const auto panel = panel_of(page); panel && session && session->open_page(*panel)) return;
    form_change->show_page(page);
    show_modal(*form_change);
    // Reached once the dialog is closed; an empty function means the caller has nothing to
    // refresh.
    if (refresh) refresh();
}

void TForm1::txt_satdataClick() {
    // The refresh belongs to the step of the page's edits: on a CI image it
    // writes the remembered channel, and the step's place is the one it shows.
    history->session_step(value_step_name(ValuePage::satellite), [this] {
        open_value_page(ValuePage::satellite, [this] { lists->satellite_page_closed(); });
    });
}

// Not wrapped in a step here: the edits of this page are recorded through the `edit_step` hook,
// and the refresh stays outside them.
void TForm1::txt_generalClick() {
    open_value_page(ValuePage::general, [this] { lists->general_page_closed(); });
}

void TForm1::lbl_ach_dataClick() {
    open_value_page(ValuePage::analog_channel, [this] { lists->analog_page_closed(); });
}

// As on the satellite page, the refresh runs inside the step, so what it writes is undone together
// with the page's edits.
void TForm1::lbl_dtr_dataClick() {
    history->session_step(value_step_name(ValuePage::transponder), [this] {
        open_value_page(ValuePage::transponder, [this] { lists->transponder_page_closed(); });
    });
}

void TForm1::lbl_dch_dataClick() {
    // Each edit of the digital channel page refreshes the panel itself.
    open_value_page(ValuePage::digital_channel, {});
}

} // namespace sendolin
