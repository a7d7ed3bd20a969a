#include "ui/editor/transponder_page.h"

#include "ui/editor/value_controls.h"
#include "ui/editor/value_editor.h"
#include "ui/main/qt_convert.h"

#include <algorithm>

namespace sendolin {

TransponderPage::TransponderPage(ValuePageHost& host, QWidget* container) : host_(host) {
    frm_dtr_frequency = make_value_box(container, "frm_dtr_frequency", "frequency", {16, 16});
    frm_dtr_polarity = make_value_box(container, "frm_dtr_polarity", "polarity", {16, 56});
    frm_dtr3 = make_value_box(container, "frm_dtr3", "Symbolrate", {16, 96});
    frm_dtr4 = make_value_box(container, "frm_dtr4", "FEC", {16, 136});

    txt_dfreq = make_value_edit(frm_dtr_frequency, "txt_dfreq", KeyFilter::digits);
    txt_dsymbolrate = make_value_edit(frm_dtr3, "txt_dsymbolrate", KeyFilter::digits);
    for (ValueEdit* edit : {txt_dfreq, txt_dsymbolrate}) {
        const auto commit = [this, edit] {
            if (edit == txt_dfreq)
                txt_dfreqCommit();
            else
                txt_dsymbolrateCommit();
        };
        QObject::connect(edit, &ValueEdit::committed, edit, commit);
        QObject::connect(edit, &ValueEdit::left, edit, commit);
    }
    lbl_dpol = make_value_field(frm_dtr_polarity, "lbl_dpol");
    QObject::connect(lbl_dpol, &ValueField::pressed, lbl_dpol, [this] { lbl_dpolMouseDown(); });
    lbl_dfec = make_value_field(frm_dtr4, "lbl_dfec");
    QObject::connect(lbl_dfec, &ValueField::pressed, lbl_dfec,
                     [this](const Click& click) { lbl_dfecMouseDown(click); });
}

Bytes* TransponderPage::record(int* row_out) const {
    Model& model = host_.model();
    const auto& hooks = host_.list_hooks();
    if (!hooks.selected_row) return nullptr;
    const int row = hooks.selected_row(ListId::tp);
    const int slot = model.state.current_sat;
    auto& records = model.rx.tables.d_tp[slot];
    const int rows = std::min(model.rx.tables.tp_count(slot), static_cast<int>(records.size()));
    if (row < 0 || row >= rows) return nullptr;
    if (row_out) *row_out = row;
    return &records[static_cast<std::size_t>(row)];
}

void TransponderPage::transponder_selected() {
    const Bytes* r = record();
    if (!r) return;
    txt_dfreq->setText(text_of(transponder_field_text(*r, TransponderField::frequency)));
    lbl_dpol->setText(text_of(transponder_field_text(*r, TransponderField::polarity)));
    txt_dsymbolrate->setText(text_of(transponder_field_text(*r, TransponderField::symbol_rate)));
    lbl_dfec->setText(text_of(transponder_field_text(*r, TransponderField::fec)));
}

void TransponderPage::opened() {
    const Language l = host_.model().state.language;
    frm_dtr_frequency->setTitle(pick(l, "frequency", "Frequenz"));
    frm_dtr_polarity->setTitle(QString::fromUtf8(pick(l, "polarity", "Polarität")));
}

void TransponderPage::txt_dfreqCommit() {
    int row = -1;
    Bytes* r = record(&row);
    if (!r) return;
    const TransponderEntry entry = enter_transponder_frequency(*r, txt_dfreq->text().toStdString());
    if (entry.error) host_.invalid_integer(*entry.error);
    if (entry.text) txt_dfreq->setText(text_of(*entry.text));
    const auto& hooks = host_.list_hooks();
    if (entry.row && hooks.transponder_row_changed) hooks.transponder_row_changed(row, *entry.row);
}

void TransponderPage::txt_dsymbolrateCommit() {
    Bytes* r = record();
    if (!r) return;
    const EntryResult entry = enter_symbol_rate(*r, txt_dsymbolrate->text().toStdString());
    if (entry.error) host_.invalid_integer(*entry.error);
    if (entry.text) txt_dsymbolrate->setText(text_of(*entry.text));
}

void TransponderPage::lbl_dpolMouseDown() {
    int row = -1;
    Bytes* r = record(&row);
    if (!r) return;
    const TransponderClick result = click_transponder_field(
        TransponderField::polarity, *r, Click{}, host_.panel_context().decimal_separator);
    lbl_dpol->show_result(result.text);
    const auto& hooks = host_.list_hooks();
    if (result.row && hooks.transponder_row_changed)
        hooks.transponder_row_changed(row, *result.row);
}

void TransponderPage::lbl_dfecMouseDown(const Click& click) {
    Bytes* r = record();
    if (!r) return;
    lbl_dfec->show_result(click_transponder_field(TransponderField::fec, *r, click, '.').text);
}

} // namespace sendolin
