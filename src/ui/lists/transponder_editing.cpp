#include "ui/lists/transponder_editing.h"

#include "editing/edit_session.h"

#include "editing/list_operations.h"
#include "model/step_names.h"
#include "model/view_rules.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/list_widget_state.h"
#include "ui/lists/record_list.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"
#include "ui/main/window_history.h"

#include <QAction>
#include <QGroupBox>

namespace sendolin {

TransponderEditing::TransponderEditing(TForm1& window, ChannelLists& lists)
    : w_(window), lists_(lists) {}

void TransponderEditing::lst_dtrMouseDown(Qt::MouseButton button) {
    EditSession* session = w_.session.get();
    if (button != Qt::RightButton || !session) return;
    session->press_list(ListId::tp, true, shown_selection(*w_.lst_dtr));
    const TransponderMenuCaptions captions = transponder_menu_captions(w_.model.state.language);
    w_.popup_dtr_new->setText(captions.new_transponder);
    w_.popup_dtr_del->setText(captions.delete_transponder);
    w_.popup_dtr_new->setEnabled(true);
    w_.popup_dtr_del->setEnabled(session->shown_state().transponder_delete);
}

void TransponderEditing::popup_dtr_newClick() {
    w_.history->session_step(step_name::new_transponder(), [&] {
        EditSession* session = w_.session.get();
        if (!session) return;
        if (const auto refused = session->new_transponder()) {
            w_.prompts.message(&w_, text_of(refused->in(w_.model.state.language)));
            return;
        }
        lists_.show_edit();
    });
}

void TransponderEditing::popup_dtr_delClick() {
    w_.history->session_step(step_name::delete_transponder(), [&] {
        EditSession* session = w_.session.get();
        if (!session || session->delete_transponder()) return;
        lists_.show_edit(true);
    });
}

void TransponderEditing::popup_delallchClick() {
    w_.history->session_step(step_name::delete_all_channels(), [&] {
        EditSession* session = w_.session.get();
        if (!session || session->delete_all_channels()) return;
        lists_.show_session_lists();
    });
}

} // namespace sendolin
