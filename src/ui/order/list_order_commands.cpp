#include "ui/order/list_order_commands.h"

#include "import/list_reference_order.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_widget_state.h"
#include "ui/lists/record_list.h"
#include "ui/main/main_menu.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QMenu>
#include <QPushButton>

namespace sendolin {

namespace {

bool analog(ListId list) {
    return list == ListId::atv || list == ListId::aradio;
}
bool radio(ListId list) {
    return list == ListId::aradio || list == ListId::dradio;
}

struct SortItem {
    const char* name;
    SortKey key;
    const char* en;
    const char* de;
};
constexpr SortItem sort_items[] = {
    {"menu_sort_name", SortKey::name, "by name", "nach Namen"},
    {"menu_sort_frequency", SortKey::frequency, "by frequency, then name",
     "nach Frequenz, dann Namen"},
    {"menu_sort_sid", SortKey::service_id, "by service id", "nach Service-ID"},
    {"menu_sort_fta", SortKey::free_to_air, "free-to-air first", "unverschlüsselt zuerst"},
};

constexpr const char* reference_list_filter =
    "DVB2000 (*.dvb) SatcoDX (*.txt, *.shtml, *.sdx) VDR (*.conf) Enigma2 (lamedb) CSV "
    "(*.csv)|*.dvb;*.txt;*.shtml;*.sdx;*.conf;lamedb;*.csv|All files (*.*)|*.*";

} // namespace

ListOrderCommands::ListOrderCommands(TForm1& window, MainMenu& menu, QMenu* edit)
    : QObject(&window), w_(window) {
    QMenu* sort_menu = menu.submenu(edit, "menu_sort", "sort list", "Liste sortieren");
    for (const SortItem& item : sort_items)
        menu.follow(menu.item(sort_menu, item.name, item.en, item.de,
                              [this, key = item.key] { sort(key); }),
                    w_.cmd_save);
    menu.follow(menu.item(edit, "menu_move_to", "move to position...", "an Position verschieben...",
                          [this] { move_to_position(); }),
                w_.cmd_save);
    menu.follow(menu.item(edit, "menu_order_like_list", "order like a channel list...",
                          "wie eine Kanalliste ordnen...", [this] { order_like_list_file(); }),
                w_.cmd_save);
}

RecordList* ListOrderCommands::widget(ListId list) const {
    switch (list) {
    case ListId::atv:
        return w_.lst_ach;
    case ListId::aradio:
        return w_.lst_achr;
    case ListId::dtv:
        return w_.lst_dtv;
    case ListId::dradio:
    case ListId::tp: // the order commands act on channel lists only
        break;
    }
    return w_.lst_dra;
}

RowSelection ListOrderCommands::selection_of(ListId list) const {
    const RecordList* l = widget(list);
    return {selected_rows(*l), l->currentRow()};
}

bool ListOrderCommands::refused(const std::optional<Message>& refusal) {
    if (!refusal) return false;
    w_.prompts.message(&w_, text_of(refusal->in(w_.model.state.language)));
    return true;
}

void ListOrderCommands::sort(SortKey key) {
    const OrderTarget target = order_target(w_.model.state, w_.lst_asat->currentRow() >= 0);
    if (refused(target.refusal)) return;
    w_.history->step(sort_step_name(key), [&] {
        const OrderEdit edit = sort_channels(w_.model.rx.tables, w_.model.state.current_sat,
                                             target.list, key, selection_of(target.list));
        if (!refused(edit.refusal)) show(target.list, edit);
    });
}

void ListOrderCommands::move_to_position() {
    const AppState& state = w_.model.state;
    const OrderTarget target = order_target(state, w_.lst_asat->currentRow() >= 0);
    if (refused(target.refusal)) return;
    const RowSelection selection = selection_of(target.list);
    const Language l = state.language;
    const int n = widget(target.list)->count();
    const QString label =
        text_of(l == Language::german
                    ? "Die gewählten Kanäle an Zeile (1 bis " + std::to_string(n) + "):"
                    : "Move the selected channels to row (1 to " + std::to_string(n) + "):");
    const int first = selection.selected.empty() ? 0 : selection.selected.front();
    const QString answer =
        w_.prompts.text_input(&w_, pick(l, "move to position", "an Position verschieben"), label,
                              QString::number(first + 1));
    if (answer.isNull()) return;
    bool number = false;
    const int row = answer.trimmed().toInt(&number);
    if (!number) {
        refused(Message{"\"" + answer.toStdString() + "\" is no row number.",
                        "\"" + answer.toStdString() + "\" ist keine Zeilennummer."});
        return;
    }
    move_to(row - 1);
}

void ListOrderCommands::move_to(int row) {
    const OrderTarget target = order_target(w_.model.state, w_.lst_asat->currentRow() >= 0);
    if (refused(target.refusal)) return;
    const RowSelection selection = selection_of(target.list);
    w_.history->step(move_to_step_name(static_cast<int>(selection.selected.size())), [&] {
        const OrderEdit edit = move_rows_to(w_.model.rx.tables, w_.model.state.current_sat,
                                            target.list, selection, row);
        if (!refused(edit.refusal)) show(target.list, edit);
    });
}

void ListOrderCommands::order_like_list_file() {
    AppState& state = w_.model.state;
    const QString path =
        w_.prompts.open_file(&w_, file_name_text(state.dvb_path), reference_list_filter);
    if (path.isEmpty()) return;
    Message refusal;
    w_.prompts.busy(true);
    const std::optional<ReferenceList> list = read_reference_list(file_name_of(path), refusal);
    w_.prompts.busy(false);
    if (!list) {
        refused(refusal);
        return;
    }
    std::optional<Message> summary;
    // The orders of every satellite may change.
    w_.history->step(order_like_list_step_name(), StepScope::everything(), [&] {
        summary = order_like_list(w_.model.rx.tables, w_.model.rx.ci_flag, *list)
                      .summary(w_.model.rx.tables);
        w_.show_current_satellite();
    });
    if (summary) w_.prompts.message(&w_, text_of(summary->in(state.language)));
}

void ListOrderCommands::show(ListId list, const OrderEdit& edit) {
    if (!edit.changed) return;
    RecordList* l = widget(list);
    const ScrollPosition scroll(*l);
    if (analog(list))
        w_.lists->fill_analog_list(radio(list) ? analog_radio : analog_tv);
    else
        w_.lists->fill_digital_list(radio(list));
    const RowSelection& s = edit.selection;
    if (s.current >= 0) l->setCurrentRow(s.current, QItemSelectionModel::NoUpdate);
    select_only(*l, s.selected);
    // The selection runs as a click on the current row, so that the panels
    // show the channels where they now stand.
    if (s.current >= 0) {
        if (analog(list))
            w_.lists->lst_achClick(radio(list) ? analog_radio : analog_tv);
        else if (radio(list))
            w_.lists->lst_draClick();
        else
            w_.lists->lst_dtvClick();
    }
    scroll.restore(*l);
}

} // namespace sendolin
