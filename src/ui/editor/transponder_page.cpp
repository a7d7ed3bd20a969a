/*
 * Shows the transponder in the selected list row and passes edits of its four values to the
 * session. record() finds the row through the list hooks and the current satellite, and
 * transponder_selected() fills the controls from it. Text boxes end in commit() and click fields
 * in press(); both show the session's answer and, if a row was written, tell the list through
 * rows_written().
 */
#include "ui/editor/transponder_page.h"

#include "editing/edit_session.h"
#include "ui/editor/value_controls.h"
#include "ui/editor/value_editor.h"
#include "ui/main/qt_convert.h"

#include <algorithm>

namespace sendolin {

// Boxes come first because each control is created as a child of its box.
TransponderPage::TransponderPage(ValuePageHost& host, QWidget* container) : host_(host) {
    frm_dtr_frequency = make_value_box(container, "frm_dtr_frequency", "frequency", {16, 16});
    frm_dtr_polarity = make_value_box(container, "frm_dtr_polarity", "polarity", {16, 56});
    frm_dtr3 = make_value_box(container, "frm_dtr3", "Symbolrate", {16, 96});
    frm_dtr4 = make_value_box(container, "frm_dtr4", "FEC", {16, 136});

    txt_dfreq = make_value_edit(frm_dtr_frequency, "txt_dfreq", KeyFilter::digits);
    txt_dsymbolrate = make_value_edit(frm_dtr3, "txt_dsymbolrate", KeyFilter::digits);
    for (ValueEdit* edit : {txt_dfreq, txt_dsymbolrate}) {
        // Captures the pointer by value, since the loop variable is gone by the time the signal
        // fires; comparing it picks the handler for the box.
        const auto commit = [this, edit] {
            if (edit == txt_dfreq)
                txt_dfreqCommit();
            else
                txt_dsymbolrateCommit();
        };
        QObject::connect(edit, &ValueEdit::committed, edit, commit);
        // Leaving the box commits as well, so Enter followed by Tab commits twice.
        QObject::connect(edit, &ValueEdit::left, edit, commit);
    }
    lbl_dpol = make_value_field(frm_dtr_polarity, "lbl_dpol");
    // The signal's Click is dropped: any button with any modifiers changes the polarity in the
    // same way, whereas the FEC field passes the click on.
    QObject::connect(lbl_dpol, &ValueField::pressed, lbl_dpol, [this] { lbl_dpolMouseDown(); });
    lbl_dfec = make_value_field(frm_dtr4, "lbl_dfec");
    QObject::connect(lbl_dfec, &ValueField::pressed, lbl_dfec,
                     [this](const Click& click) { lbl_dfecMouseDown(click); });
}

// Returns a pointer into the model's table, not a copy. Use it at once, as a change to the table
// may leave it dangling.
const Record* TransponderPage::record() const {
    const Model& model = host_.model();
    const auto& hooks = host_.list_hooks();
    // The list hooks may not be set yet; that counts as no selection.
    if (!hooks.selected_row) return nullptr;
    const int row = hooks.selected_row(ListId::tp);
    const int slot = model.state.current_sat;
    const auto& records = model.rx.tables.d_tp[slot];
    // The stored count and the number of records need not agree, and the smaller one limits the
    // row. With a count of 5 and 3 records, rows is 3 and row 3 yields null.
    const int rows = std::min(model.rx.tables.tp_count(slot), static_cast<int>(records.size()));
    if (row < 0 || row >= rows) return nullptr;
    return &records[static_cast<std::size_t>(row)];
}

// Without a valid row the controls keep the values they last showed.
void TransponderPage::transponder_selected() {
    const Record* r = record();
    if (!r) return;
    txt_dfreq->setText(text_of(transponder_field_text(*r, TransponderField::frequency)));
    lbl_dpol->setText(text_of(transponder_field_text(*r, TransponderField::polarity)));
    txt_dsymbolrate->setText(text_of(transponder_field_text(*r, TransponderField::symbol_rate)));
    lbl_dfec->setText(text_of(transponder_field_text(*r, TransponderField::fec)));
}

void TransponderPage::opened() {
    const Language l = host_.model().state.language;
    frm_dtr_frequency->setTitle(pick(l, "frequency", "Frequenz"));
    // The German caption has an umlaut, hence the explicit UTF-8 decoding. The symbol rate and FEC
    // captions are the same in both languages and are not set here.
    frm_dtr_polarity->setTitle(QString::fromUtf8(pick(l, "polarity", "Polarität")));
}

// A refusal ends the commit with the typed text still in the box. An error does not: the message
// comes first, then a returned text replaces the typed one and a written row is still reported.
void TransponderPage::commit(TransponderField box, ValueEdit& edit) {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown = s->transponder_page_entry(box, edit.text().toStdString());
    if (shown.refusal) return;
    if (shown.error) host_.invalid_integer(*shown.error);
    if (shown.text) edit.setText(text_of(*shown.text));
    if (shown.row_written) rows_written();
}

void TransponderPage::txt_dfreqCommit() {
    commit(TransponderField::frequency, *txt_dfreq);
}

void TransponderPage::txt_dsymbolrateCommit() {
    commit(TransponderField::symbol_rate, *txt_dsymbolrate);
}

void TransponderPage::lbl_dpolMouseDown() {
    press(TransponderField::polarity, *lbl_dpol, Click{});
}

void TransponderPage::lbl_dfecMouseDown(const Click& click) {
    press(TransponderField::fec, *lbl_dfec, click);
}

// The label must be the one that shows the given field, because the returned text is put there
// unchecked.
void TransponderPage::press(TransponderField field, ValueField& label, const Click& click) {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown =
        s->transponder_page_click(field, click, host_.panel_context().decimal_separator);
    if (shown.refusal) return;
    label.show_result(shown.text);
    // The list draws its own copy of the values, so it is told only when the session changed a
    // row.
    if (shown.row_written) rows_written();
}

void TransponderPage::rows_written() {
    // The hook is optional; without it the list is simply not notified.
    if (const auto& hooks = host_.list_hooks(); hooks.rows_written) hooks.rows_written();
}

} // namespace sendolin
