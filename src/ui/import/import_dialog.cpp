/*
 * Imports channels from a file: the file is read into one table, its groups fill lst_sat, the
 * chosen group's entries fill lst_ch, and the selected entries go into the receiver tables. Each
 * row of lst_ch carries its entry number, by which painting, selection rules and insertion find
 * the entry in the shared table. Becoming active can start a load, so several flags separate a
 * real activation from the one that follows a show or one of the dialog's own prompts. Insertions
 * and replacements run through as_step, with the main window's refresh inside the step and the
 * notice after it.
 */
#include "ui/import/import_dialog.h"

#include "ui/files/examples_offer.h"

#include "model/step_names.h"
#include "ui/main/qt_convert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace sendolin {
namespace {

// Holds a row's entry number in the import table, counted from 1. The row index cannot serve for
// this, because lst_ch may list just one group.
constexpr int entry_role = Qt::UserRole;
constexpr int number_box_width = 25;
// Entry 12 reads "  12 " in front of its name, so the first five characters go into the box and
// the name starts at the sixth.
constexpr int number_characters = 5; // "%4d " of the item text

// Captions and pattern lists alternate, separated by "|"; within a pattern list ";" separates the
// patterns. A new file type needs both halves of a pair.
const char* const dvb_filter = "DVB2000 (*.dvb) SatcoDX (*.txt, *.shtml, *.sdx)|"
                               "*.dvb;*.txt;*.shtml;*.sdx|"
                               "VDR (channels.conf) Enigma2 (lamedb)|*.conf;lamedb|"
                               "Alle Dateien (*.*)|*.*";
const char* const satcodx_filter =
    "SatcoDX (*.txt, *.shtml, *.sdx)|*.txt;*.shtml;*.sdx|Alle Dateien (*.*)|*.*";

/// Draws a `lst_ch` item: the number in a box that shows encryption, the
/// name on a background that tells TV from radio.
class ChannelItemDelegate : public QStyledItemDelegate {
  public:
    // Keeps references, so a newly loaded table or a changed colour shows at the next paint
    // without a new delegate.
    ChannelItemDelegate(const ImportTable& table, const Colours& colours, QObject* parent)
        : QStyledItemDelegate(parent), table_(table), colours_(colours) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int e = index.data(entry_role).toInt();
        // A row without a valid entry number is left unpainted, so that table_.entry is not asked
        // for an entry outside 1 to import_count.
        if (e < 1 || e > table_.import_count) return;
        const ImportItemColours c = import_item_colours(table_.entry(e), table_.view);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect row = option.rect;
        const QRect box(row.left(), row.top(), number_box_width, row.height());
        // With a row 317 pixels wide the box takes the first 25 and the name the remaining 292.
        const QRect name(row.left() + number_box_width, row.top(), row.width() - number_box_width,
                         row.height());
        const QPalette& palette = option.palette;

        painter->save();
        painter->fillRect(box, c.scrambled_box ? colour_of(colours_.col_scr)
                                               : palette.color(QPalette::Base));
        painter->setPen(Qt::black);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text.left(number_characters));
        // Selection recolours the name part alone; the box keeps its colour, so encryption stays
        // visible on selected rows.
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(name, selected ? palette.color(QPalette::Highlight)
                                         : colour_of(c.name_background));
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : QColor(Qt::black));
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter, text.mid(number_characters));
        painter->restore();
    }

  private:
    const ImportTable& table_;
    const Colours& colours_;
};

} // namespace

// The model and the prompts are held by reference and must outlive the dialog. The label's text is
// set after build_controls, which creates the label.
Tform_import::Tform_import(Model& model, Prompts& prompts,
                           std::function<void()> refresh_main_window, QWidget* parent)
    : QDialog(parent), model_(model), prompts_(prompts),
      refresh_main_window_(std::move(refresh_main_window)) {
    setObjectName("Tform_import");
    setWindowTitle("import dvb2000 channels");
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    build_controls();
    Label1->setText("Get DVB2000 channels from\n");
}

void Tform_import::build_controls() {
    // The controls stand at fixed pixel positions without a layout, so the window size is fixed
    // with them.
    setFixedSize(349, 400);
    cmd_load = new QPushButton("load", this);
    cmd_load->setObjectName("cmd_load");
    cmd_load->setGeometry(8, 8, 75, 25);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(90, 4, 251, 34);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(4, 1, 243, 32);

    frm_sat = new QGroupBox("Satellite", this);
    frm_sat->setObjectName("frm_sat");
    frm_sat->setGeometry(8, 42, 333, 104);
    lst_sat = new QListWidget(frm_sat);
    lst_sat->setObjectName("lst_sat");
    lst_sat->setGeometry(8, 18, 317, 78);
    lst_sat->setEnabled(false);

    frm_ch = new QGroupBox("Channel", this);
    frm_ch->setObjectName("frm_ch");
    frm_ch->setGeometry(8, 150, 333, 170);
    lst_ch = new QListWidget(frm_ch);
    lst_ch->setObjectName("lst_ch");
    lst_ch->setGeometry(8, 18, 317, 144);
    lst_ch->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view measure one row and use its height for the others, which matters for files
    // with many channels.
    lst_ch->setUniformItemSizes(true);
    // The view does not take ownership of its delegate, so lst_ch is passed as the parent that
    // deletes it.
    lst_ch->setItemDelegate(new ChannelItemDelegate(table_, model_.state.colours, lst_ch));
    lst_ch->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both lists stay disabled until list_entries has rows to show.
    lst_ch->setEnabled(false);

    popup_ch = new QMenu(this);
    popup_ch->setObjectName("popup_ch");
    // The four menu items share one handler and differ in the rule, which each connection captures
    // by value.
    const auto add_item = [this](const char* name, const char* caption, SelectRule rule) {
        QAction* action = popup_ch->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, rule] { sel_tvClick(rule); });
        return action;
    };
    sel_tv = add_item("sel_tv", "select all tv channels", SelectRule::tv);
    sel_tvfta = add_item("sel_tvfta", "select all tv channels (fta)", SelectRule::tv_fta);
    sel_rad = add_item("sel_rad", "select all radio channels", SelectRule::radio);
    sel_radfta = add_item("sel_radfta", "select all radio channels (fta)", SelectRule::radio_fta);
    // The position arrives in the coordinates of the list's viewport, so it is the viewport that
    // maps it to the screen.
    connect(lst_ch, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_ch->popup(lst_ch->viewport()->mapToGlobal(at)); });

    // The three buttons span the same width as the frames above: 8 + 105 leaves 7 pixels before
    // 120, 120 + 105 leaves 7 before 232, and 232 + 109 ends at 341, as 8 + 333 does.
    cmd_addtv = new QPushButton("add ch. to tv", this);
    cmd_addtv->setObjectName("cmd_addtv");
    cmd_addtv->setGeometry(8, 326, 105, 25);
    cmd_addtv->setEnabled(false);
    cmd_addradio = new QPushButton("add ch. to radio", this);
    cmd_addradio->setObjectName("cmd_addradio");
    cmd_addradio->setGeometry(120, 326, 105, 25);
    cmd_replace = new QPushButton("repl. all", this);
    cmd_replace->setObjectName("cmd_replace");
    cmd_replace->setGeometry(232, 326, 109, 25);

    chk_sid = new QCheckBox("force service id to 0", this);
    chk_sid->setObjectName("chk_sid");
    chk_sid->setGeometry(8, 356, 165, 20);
    chk_pcr = new QCheckBox("force pcr pid to 0", this);
    chk_pcr->setObjectName("chk_pcr");
    chk_pcr->setGeometry(180, 356, 161, 20);
    chk_pcrv = new QCheckBox("force pcr pid to vpid", this);
    chk_pcrv->setObjectName("chk_pcrv");
    chk_pcrv->setGeometry(180, 376, 161, 20);

    connect(cmd_load, &QPushButton::clicked, this, &Tform_import::cmd_loadClick);
    // On press, so that the release ending a double click does not list the group again.
    connect(lst_sat, &QListWidget::itemPressed, this, &Tform_import::lst_satClick);
    // Follows moves made with the keyboard too. A disabled list is ignored, since its rows do not
    // choose what lst_ch shows.
    connect(lst_sat, &QListWidget::currentRowChanged, this, [this](int) {
        if (lst_sat->isEnabled()) lst_satClick();
    });
    connect(lst_sat, &QListWidget::itemDoubleClicked, this, &Tform_import::lst_satDblClick);
    connect(cmd_addtv, &QPushButton::clicked, this, [this] { cmd_addtvClick(TargetList::tv); });
    connect(cmd_addradio, &QPushButton::clicked, this,
            [this] { cmd_addtvClick(TargetList::radio); });
    connect(cmd_replace, &QPushButton::clicked, this, &Tform_import::cmd_replaceClick);
    // The two pcr rules exclude each other, but both may be off. Clearing the other box fires its
    // toggled signal with false, which does nothing here, so the two handlers do not call each
    // other in a loop.
    connect(chk_pcr, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chk_pcrv->setChecked(false);
    });
    connect(chk_pcrv, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chk_pcr->setChecked(false);
    });
}

void Tform_import::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window manager's activation that follows a show is this same activation.
    activation_after_show_pending_ = true;
    // The flag has to be set before this call, because FormActivate processes events and the
    // window's activation may arrive while it runs.
    FormActivate();
}

// Decides whether a focus change counts as an activation. Losing the focus ends the wait for the
// activation after a show; gaining it runs FormActivate unless one of the three flags explains it.
void Tform_import::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible()) return;
    if (!isActiveWindow()) {
        activation_after_show_pending_ = false;
        // Our own file dialog or question takes the focus; its closing is no new activation.
        if (prompt_open_) reactivated_by_own_prompt_ = true;
        return;
    }
    // Each flag excuses one activation: both stored flags are cleared here, so the next time the
    // user returns to the dialog FormActivate runs. prompt_open_ is left alone, as the code that
    // opened the prompt resets it.
    if (reactivated_by_own_prompt_ || prompt_open_ || activation_after_show_pending_) {
        reactivated_by_own_prompt_ = false;
        activation_after_show_pending_ = false;
        return;
    }
    FormActivate();
}

void Tform_import::FormActivate() {
    // Processing events and showing prompts below can bring another activation while this one
    // still runs. Without the guard a second file prompt could open on top of the first.
    if (activating_) return;
    activating_ = true;
    const SatView view = model_.state.sat_view;
    if (table_.view != view) {
        // Entries loaded for one view are not used in another. The count of 0 also makes the code
        // below ask for a new file.
        table_.import_entries.clear();
        table_.import_count = 0;
        // The rows name entries of the dropped table.
        lst_sat->clear();
        lst_ch->clear();
        lst_sat->setEnabled(false);
        lst_ch->setEnabled(false);
        cmd_addtv->setEnabled(false);
    }
    const bool analog = view == SatView::analog;
    Label1->setText(analog ? "Get Satco Text files from\n" : "Get DVB2000 channels from\n");
    // Web pages carry no orbital positions, and analog channels have no transponders to replace.
    cmd_replace->setVisible(!table_.web_page() && !analog);
    chk_pcr->setVisible(!analog);
    chk_pcrv->setVisible(!analog);
    chk_sid->setVisible(!analog);
    // Lets the changed label and buttons be drawn before a file prompt may cover the dialog.
    QCoreApplication::processEvents();
    if (table_.import_count == 0) cmd_loadClick();
    // Handles the events the prompt left behind while activating_ is still set, so that an
    // activation among them does not start the load again.
    QCoreApplication::processEvents();
    activating_ = false;
}

void Tform_import::cmd_loadClick() {
    // Read once before the prompt, so that the filter offered and the load use the same view.
    const SatView view = model_.state.sat_view;
    const char* filter = view == SatView::analog ? satcodx_filter : dvb_filter;
    prompt_open_ = true;
    const QString folder = folder_to_offer(
        file_name_text(model_.state.dvb_path), file_name_text(model_.state.start_dir), examples_dir,
        {"*.dvb", "*.txt", "*.shtml", "*.sdx", "*.DVB", "*.TXT", "*.SDX"});
    const QString path = prompts_.open_file(this, folder, filter);
    prompt_open_ = false;
    if (path.isEmpty()) {
        // Cancelling leaves the rows but detaches the table from the view: in the analog or
        // digital view the next FormActivate finds a difference, empties the table and asks again,
        // and cmd_addtvClick inserts nothing until then.
        table_.view = SatView::all;
        return;
    }
    // The folder is remembered before the file is read, so it is kept even when the file is
    // refused.
    model_.state.dvb_path = file_name_of(QFileInfo(path).absolutePath());
    prompts_.busy(true);
    const LoadResult result = load_import_file(table_, file_name_of(path), view);
    prompts_.busy(false);
    if (result.refusal) {
        show_notice(*result.refusal);
        return;
    }
    list_entries();
    show_notice(result.notice());
}

// An empty notice opens nothing. Around a real one prompt_open_ is set, so that the focus leaving
// for the message and coming back is not taken for a new activation.
void Tform_import::show_notice(const Message& notice) {
    if (notice.empty()) return;
    prompt_open_ = true;
    prompts_.message(this, text_of(notice.in(model_.state.language)));
    prompt_open_ = false;
}

void Tform_import::list_entries() {
    // Clearing and filling would report current row changes, and each would list a group from a
    // half-filled lst_sat.
    lst_sat->blockSignals(true);
    lst_sat->clear();
    lst_ch->clear();
    for (const Bytes& name : group_names(table_))
        lst_sat->addItem(text_of_cp1252(name));
    lst_sat->blockSignals(false);
    // Without a choice of group the whole table is listed at once and lst_sat only shows the
    // names. Disabling it also silences the handler of its row changes.
    if (lists_all_entries(table_)) {
        lst_sat->setEnabled(false);
        group_start_ = 1;
        fill_channels(select_group(table_, 0).entries);
    } else {
        lst_sat->setEnabled(true);
        // The first row is chosen silently and then listed by one direct call. The call is also
        // made when there are no rows, a case lst_satClick handles.
        lst_sat->blockSignals(true);
        if (lst_sat->count() > 0) lst_sat->setCurrentRow(0);
        lst_sat->blockSignals(false);
        lst_satClick();
    }
    cmd_addtv->setEnabled(true);
    cmd_addradio->setEnabled(true);
    lst_ch->setEnabled(true);
}

// Replaces the rows of lst_ch by the given entries in their order. Entries 8, 9 and 12 become rows
// 0, 1 and 2, each storing its own number under entry_role.
void Tform_import::fill_channels(const std::vector<int>& entries) {
    lst_ch->clear();
    for (int e : entries) {
        auto* item = new QListWidgetItem(text_of_cp1252(item_text(table_, e)), lst_ch);
        item->setData(entry_role, e);
    }
    // In extended selection mode this also selects the first row, so a fresh list starts with one
    // channel chosen.
    if (lst_ch->count() > 0) lst_ch->setCurrentRow(0);
}

void Tform_import::lst_satClick() {
    if (lists_all_entries(table_)) return;
    // A web page without headings has no rows; the entries in front of the
    // first heading (all of them) are then listed as if no row were chosen.
    const int row = lst_sat->count() == 0 ? -1 : lst_sat->currentRow();
    // Rows exist but none is current, so the channels shown stay as they are.
    if (row < 0 && lst_sat->count() > 0) return;
    const GroupSelection group = select_group(table_, row);
    group_start_ = group.group_start;
    fill_channels(group.entries);
}

// The group is listed again before selecting, so that the selection covers exactly the rows of the
// group clicked.
void Tform_import::lst_satDblClick() {
    lst_satClick();
    lst_ch->selectAll();
}

// Replaces the selection by the shown entries that match the rule; entries of groups not listed
// are left out.
void Tform_import::sel_tvClick(SelectRule rule) {
    std::vector<int> shown;
    for (int i = 0; i < lst_ch->count(); ++i)
        shown.push_back(lst_ch->item(i)->data(entry_role).toInt());
    const std::vector<int> picked = select_entries(table_, shown, rule);
    lst_ch->clearSelection();
    std::size_t next = 0;
    // One pass suffices because the picked entries are expected in the order of the rows. With 4,
    // 5, 6, 7 shown and 5, 7 picked, row 1 matches and moves on to 7, row 2 is passed over and row
    // 3 matches.
    for (int i = 0; i < lst_ch->count() && next < picked.size(); ++i) {
        if (shown[static_cast<std::size_t>(i)] != picked[next]) continue;
        lst_ch->item(i)->setSelected(true);
        ++next;
    }
}

// Walks the rows from top to bottom, so the entries come in list order, not in the order the user
// clicked them.
std::vector<int> Tform_import::selected_entries() const {
    std::vector<int> entries;
    for (int i = 0; i < lst_ch->count(); ++i)
        if (lst_ch->item(i)->isSelected())
            entries.push_back(lst_ch->item(i)->data(entry_role).toInt());
    return entries;
}

DigitalOptions Tform_import::digital_options() const {
    DigitalOptions options;
    options.force_sid0 = chk_sid->isChecked();
    // With neither box checked the pcr pid of the file is kept.
    options.pcr = chk_pcr->isChecked()    ? PcrRule::zero
                  : chk_pcrv->isChecked() ? PcrRule::video
                                          : PcrRule::keep;
    return options;
}

// Inserts the selected entries into the current satellite's list. The refresh runs inside the step
// even when nothing was inserted.
void Tform_import::cmd_addtvClick(TargetList list) {
    const std::vector<int> entries = selected_entries();
    InsertionResult result;
    const int sat = model_.state.current_sat;
    // The edit captures the locals by reference and result is read right after, so a step runner
    // has to run the edit before it returns.
    as_step(step_name::import_channels(static_cast<int>(entries.size())), StepScope::lists_of(sat),
            [&] {
                // The entries are read for the view they were loaded in; activation reloads on
                // a change.
                if (!entries.empty() && table_.view == model_.state.sat_view) {
                    result = table_.view == SatView::analog
                                 ? add_analog_channels(model_.rx.tables, sat, table_, entries, list)
                                 : add_digital_channels(model_.rx.tables, sat, table_, entries,
                                                        list, digital_options());
                }
                // The short refresh of one list needs both the table and the main window in the
                // analog view; otherwise, or without that callback, the whole satellite is
                // refreshed.
                const bool analog =
                    table_.view == SatView::analog && model_.state.sat_view == SatView::analog;
                if (analog && refresh_analog_list_)
                    refresh_analog_list_(list == TargetList::tv ? analog_tv : analog_radio);
                else if (refresh_main_window_)
                    refresh_main_window_();
            });
    show_notice(result.notice());
}

// Without a runner the edit still takes place, but no history step is made of it.
void Tform_import::as_step(const Message& name, const StepScope& scope,
                           const std::function<void()>& edit) {
    if (run_step_)
        run_step_(name, scope, edit);
    else
        edit();
}

void Tform_import::cmd_replaceClick() {
    const Language language = model_.state.language;
    const char* question = pick(language,
                                "Note: This function replaces all digital channels on the active "
                                "satellites  this is done by the geographic "
                                "position, if you don't like that a satellite is replaced please "
                                "change the geographic position of this "
                                "satellite (e.g. Astra from 19.2 to 19.3 east), continue?",
                                "Hinweis: Diese Funktion ersetzt alle Kanäle der aktiven "
                                "Satelliten mit den DVB2000 Kanälen. Die Zuordnung "
                                "erfolgt über die geographischen Positionen. Wenn Sie nicht "
                                "wünschen daß die Kanäle eines Satelliten ersetzt "
                                "werden so ändern Sie einfach dessen geographische Position (z.B. "
                                "Astra von 19.2 auf 19.3 Ost). Fortfahren?");
    prompt_open_ = true;
    const bool go =
        prompts_.ok_cancel(this, QString::fromUtf8(question), pick(language, "Notice", "Hinweis"));
    prompt_open_ = false;
    // Even a confirmed question changes nothing unless both the loaded table and the main window
    // are digital.
    if (!go || table_.view != SatView::digital || model_.state.sat_view != SatView::digital) return;

    ReplaceResult result;
    // The scope covers all digital lists instead of one satellite's, because the replacement can
    // reach several satellites.
    as_step(step_name::replace_all(), StepScope::digital_lists(), [&] {
        prompts_.busy(true);
        result = replace_all(model_.rx.tables, model_.rx.ci_flag, table_, digital_options());
        prompts_.busy(false);
        // A negative slot means there is no replaced satellite to show, so the selection and the
        // main window stay as they are.
        if (result.last_slot >= 0) {
            // Set before the refresh, which selects the satellite named here.
            model_.state.current_sat = result.last_slot;
            lst_sat->blockSignals(true);
            lst_sat->setCurrentRow(result.last_group);
            lst_sat->blockSignals(false);
            lst_satClick();
            // Has to follow lst_satClick, which rebuilds the rows and would drop the selection.
            sel_tvClick(SelectRule::radio);
            if (refresh_main_window_) refresh_main_window_();
        }
    });
    show_notice(result.insertion.notice());
}

} // namespace sendolin
