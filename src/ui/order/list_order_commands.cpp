/*
 * Adds the sort, move and order-like-a-list items to the Edit menu and carries them out. Sorting
 * and moving hand a step name and a session call to ChannelLists::edit, while ordering like a file
 * changes the tables directly and therefore opens its own step on WindowHistory. The constructor
 * runs before the lists and the history exist, so the handlers look these up through the
 * references in p_ when they are clicked.
 */
#include "ui/order/list_order_commands.h"

#include "editing/edit_session.h"
#include "import/list_reference_order.h"
#include "ui/lists/channel_lists.h"
#include "ui/main/main_menu.h"
#include "ui/main/prompts.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QMenu>

namespace sendolin {

namespace {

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

// Pairs of label and patterns separated by |; lamedb is matched as a whole file name, without a
// wildcard.
constexpr const char* reference_list_filter =
    "DVB2000 (*.dvb) SatcoDX (*.txt, *.shtml, *.sdx) VDR (*.conf) Enigma2 (lamedb) CSV "
    "(*.csv)|*.dvb;*.txt;*.shtml;*.sdx;*.conf;lamedb;*.csv|All files (*.*)|*.*";

} // namespace

ListOrderCommands::ListOrderCommands(ListOrderParts parts, MainMenu& menu, QMenu* edit)
    : QObject(parts.window), p_(std::move(parts)) {
    QMenu* sort_menu = menu.submenu(edit, "menu_sort", "sort list", "Liste sortieren");
    for (const SortItem& item : sort_items)
        menu.follow(menu.item(sort_menu, item.name, item.en, item.de,
                              [this, key = item.key] { sort(key); }),
                    p_.follows);
    menu.follow(menu.item(edit, "menu_move_to", "move to position...", "an Position verschieben...",
                          [this] { move_to_position(); }),
                p_.follows);
    menu.follow(menu.item(edit, "menu_order_like_list", "order like a channel list...",
                          "wie eine Kanalliste ordnen...", [this] { order_like_list_file(); }),
                p_.follows);
}

OrderTarget ListOrderCommands::target() const {
    const EditSession* session = p_.session.get();
    return order_target(p_.model.state, session && session->satellite_row() >= 0);
}

// Shows a refusal, if there is one, and returns true so that the caller can stop.
bool ListOrderCommands::refused(const std::optional<Message>& refusal) {
    if (!refusal) return false;
    p_.prompts.message(p_.window, text_of(refusal->in(p_.model.state.language)));
    return true;
}

void ListOrderCommands::sort(SortKey key) {
    if (!p_.session) return;
    p_.lists->edit(sort_step_name(key), [key](EditSession& s) { return s.sort_list(key); });
}

void ListOrderCommands::move_to_position() {
    const EditSession* session = p_.session.get();
    if (!session) return;
    // Checked before the question, so nobody is asked for a row that could not be used.
    const OrderTarget to = target();
    if (refused(to.refusal)) return;
    const std::vector<int>& selected = session->selection(to.list).selected;
    const Language l = p_.model.state.language;
    const int n = session->rows(to.list);
    const QString label =
        text_of(l == Language::german
                    ? "Die gewählten Kanäle an Zeile (1 bis " + std::to_string(n) + "):"
                    : "Move the selected channels to row (1 to " + std::to_string(n) + "):");
    // Rows are 0-based inside and 1-based for the user: with rows 4 and 5 selected the box
    // proposes 5, and an answer of 10 ends as move_to(9). With nothing selected it proposes 1.
    const int first = selected.empty() ? 0 : selected.front();
    const QString answer =
        p_.prompts.text_input(p_.window, pick(l, "move to position", "an Position verschieben"),
                              label, QString::number(first + 1));
    // Null means cancelled; an empty answer goes on and is refused below as no number.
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
    const EditSession* session = p_.session.get();
    if (!session) return;
    const OrderTarget to = target();
    // The count goes into the step name alone; a refusal counts as 0 and the edit is still handed
    // on.
    const int moved =
        to.refusal ? 0 : static_cast<int>(session->selection(to.list).selected.size());
    p_.lists->edit(move_to_step_name(moved),
                   [row](EditSession& s) { return s.move_selection_to(row); });
}

void ListOrderCommands::order_like_list_file() {
    const AppState& state = p_.model.state;
    const QString path =
        p_.prompts.open_file(p_.window, file_name_text(state.dvb_path), reference_list_filter);
    if (path.isEmpty()) return;
    Message refusal;
    p_.prompts.busy(true);
    const std::optional<ReferenceList> list = read_reference_list(file_name_of(path), refusal);
    p_.prompts.busy(false);
    if (!list) {
        refused(refusal);
        return;
    }
    // Filled inside the step but shown after it, so the step is closed before the message box
    // opens.
    std::optional<Message> summary;
    // The orders of every satellite may change. The edit is the list
    // reader's, outside the session's methods.
    p_.history->step(order_like_list_step_name(), StepScope::everything(), [&] {
        EditTables& tables = p_.model.rx.tables;
        summary = order_like_list(tables, p_.model.rx.ci_flag, *list).summary(tables);
        // Part of the step, so edits that the redisplay triggers do not become steps of their own.
        p_.show_current_satellite();
    });
    if (summary) p_.prompts.message(p_.window, text_of(summary->in(state.language)));
}

} // namespace sendolin
