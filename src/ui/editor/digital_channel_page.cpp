/*
 * Builds the digital channel page from one table and passes its edits to the edit session.
 * target() finds the record of the selected row, and channel_selected shows it in the text boxes
 * and value fields, with numbers in hex or decimal. The edit handlers share one order: fetch the
 * session, hand over the entry or click, stop on a refusal, show what came back, then tell the
 * lists. Most end in refresh(), while a transponder click calls a hook of its own.
 */
#include "ui/editor/digital_channel_page.h"

#include "editing/edit_session.h"
#include "image/edit_tables.h"
#include "image/text_encoding.h"
#include "ui/editor/value_controls.h"
#include "ui/editor/value_editor.h"
#include "ui/main/qt_convert.h"

namespace sendolin {

namespace {

// One box with its control; the control's name is also the key from which digital_field_of finds
// the field.
struct BoxPlace {
    const char* box;
    const char* control;
    QPoint place;
    const char* english;
    const char* german;
};

// Each control name must be known to digital_field_of, whose result is used without a test. Both
// captions must be given even when they are equal, because opened() sets them without checking for
// null.
constexpr BoxPlace boxes[] = {
    {"frm_dch_name", "txt_dchname", {16, 16}, "name", "Name"},
    {"frm_dchsid", "txt_dsid", {16, 56}, "Service ID", "Service ID"},
    {"frm_dch_pcrpid", "txt_dpcr", {16, 96}, "PCR Pid", "PCR Pid"},
    {"frm_dch4", "txt_dtext", {16, 136}, "Text Pid", "Text Pid"},
    {"frm_dch5", "txt_dvpid", {16, 176}, "Video Pid", "Video Pid"},
    {"frm_dch6", "txt_dapid", {16, 216}, "Audio Pid", "Audio Pid"},
    {"frm_dch_fav", "lbl_dfav", {128, 16}, "FAV channel", "FAV Kanal"},
    {"frm_dch_parental", "lbl_dlocked", {128, 56}, "parental lock", "Kindersicherung"},
    {"frm_dch_transponder", "lbl_dtransponder", {128, 96}, "Transponder", "Transponder"},
    {"frm_dch11", "lbl_dscrambled", {128, 136}, "Status", "Status"},
};

// The name box's selection when it receives the focus: the three
// characters after the first.
constexpr int name_focus_start = 1;
// In "Sport1" this selects "por"; in a name of two characters, just the second.
constexpr int name_focus_length = 3;

} // namespace

// The table entry's field decides the control: the name and the number fields become text boxes in
// edits_, the rest clickable values in fields_. The callbacks capture this, so the page must stay
// at its address while the controls can fire.
DigitalChannelPage::DigitalChannelPage(ValuePageHost& host, QWidget* container) : host_(host) {
    for (const BoxPlace& b : boxes) {
        const DigitalField which = *digital_field_of(b.control);
        QGroupBox* box = make_value_box(container, b.box, b.english, b.place);
        boxes_[which] = box;
        if (which == DigitalField::name) {
            ValueEdit* name = make_value_edit(box, b.control, KeyFilter::any);
            edits_[which] = name;
            QObject::connect(name, &ValueEdit::committed, name, [this] { txt_dchnameKeyPress(); });
            QObject::connect(name, &ValueEdit::entered, name, [this] { txt_dchnameEnter(); });
        } else if (is_number_field(which)) {
            // The filter's argument is the opposite of hex, so the number boxes start out decimal
            // until channel_selected sets the mode.
            ValueEdit* number = make_value_edit(box, b.control, pid_key_filter(true));
            edits_[which] = number;
            QObject::connect(number, &ValueEdit::committed, number,
                             [this, which] { number_KeyPress(which); });
        } else {
            ValueField* value = make_value_field(box, b.control);
            fields_[which] = value;
            // Only the transponder handler is given the click itself; the flags react alike to any
            // press.
            if (which == DigitalField::transponder)
                QObject::connect(value, &ValueField::pressed, value,
                                 [this](const Click& click) { lbl_dtransponderMouseDown(click); });
            else
                QObject::connect(value, &ValueField::pressed, value,
                                 [this, which] { flag_MouseDown(which); });
        }
    }
}

// Gives an empty target, with no record, when no hook is set, no digital list is current or the
// row is out of range. Otherwise the record pointer leads into the model's tables and is for use
// at once.
DigitalChannelPage::Target DigitalChannelPage::target() const {
    const Model& model = host_.model();
    const auto& hooks = host_.list_hooks();
    const std::optional<ListId> list = current_digital(model.state);
    if (!hooks.selected_row || !list) return {};
    const bool radio = list == ListId::dradio;
    const int row = hooks.selected_row(*list);
    const int slot = model.state.current_sat;
    if (row < 0 || row >= digital_list_length(model.rx.tables, slot, radio)) return {};
    // TV and radio channels share one array per slot, so a list row is not an index into it;
    // digital_element works out the place from the row and the radio flag.
    return {&model.rx.tables.d_ch[slot][static_cast<std::size_t>(digital_element(row, radio))],
            radio, row};
}

void DigitalChannelPage::channel_selected(bool hex, bool with_name) {
    // The mode and the key filters are set before the record is looked up, so they change even
    // when no row is selected.
    hex_ = hex;
    for (const auto& [which, number] : edits_)
        if (which != DigitalField::name) number->set_filter(pid_key_filter(!hex));
    const Record* r = target().record;
    if (!r) return;
    // With with_name false the name box is left alone, so text being typed there is not
    // overwritten.
    for (const auto& [which, edit] : edits_)
        if (which != DigitalField::name || with_name)
            edit->setText(text_of(digital_field_text(*r, which, hex)));
    for (const auto& [which, value] : fields_)
        value->setText(text_of(digital_field_text(*r, which, hex)));
}

void DigitalChannelPage::opened() {
    const Language l = host_.model().state.language;
    for (const BoxPlace& b : boxes)
        box(*digital_field_of(b.control))->setTitle(pick(l, b.english, b.german));
}

void DigitalChannelPage::refresh() {
    // The hook may be unset, so it is tested before the call.
    if (host_.list_hooks().digital_refresh) host_.list_hooks().digital_refresh();
}

void DigitalChannelPage::txt_dchnameKeyPress() {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown =
        s->digital_page_entry(DigitalField::name, cp1252_of(edit(DigitalField::name)->text()));
    // A refused entry changes nothing on the page or in the lists. After an accepted one, the
    // lists first hear of the written row and are then refreshed.
    if (shown.refusal) return;
    if (shown.row_written && host_.list_hooks().rows_written) host_.list_hooks().rows_written();
    refresh();
}

void DigitalChannelPage::txt_dchnameEnter() {
    edit(DigitalField::name)->setSelection(name_focus_start, name_focus_length);
}

void DigitalChannelPage::number_KeyPress(DigitalField which) {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown =
        s->digital_page_entry(which, edit(which)->text().toStdString());
    if (shown.refusal) return;
    // An error ends here without a refresh, and the box keeps the typed text for correction.
    if (shown.error) {
        host_.invalid_integer(*shown.error);
        return;
    }
    refresh();
}

void DigitalChannelPage::flag_MouseDown(DigitalField which) {
    EditSession* s = host_.session();
    if (!s) return;
    // Passes a default Click, so which button was pressed makes no difference to a flag.
    const EditSession::PageShown shown = s->digital_page_click(which, Click{});
    if (shown.refusal) return;
    field(which)->show_result(shown.text);
    refresh();
}

// Here the session does get the real click, so its details can affect the result.
void DigitalChannelPage::lbl_dtransponderMouseDown(const Click& click) {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown = s->digital_page_click(DigitalField::transponder, click);
    if (shown.refusal) return;
    field(DigitalField::transponder)->show_result(shown.text);
    // Takes the place of refresh(): the lists are told that the channel's transponder moved.
    if (const auto& hooks = host_.list_hooks(); hooks.transponder_moved) hooks.transponder_moved();
}

} // namespace sendolin
