/*
 * Builds the analog channel page from one table and connects its controls to the edit session. For
 * display, record() finds the selected row's record and channel_selected turns its fields into
 * text. For edits, each handler fetches the session, passes on the typed text, click or combo
 * index, and does nothing when there is no session. The presets combo shows no stored value:
 * FormActivate refills it with nothing chosen, and choosing a preset writes new texts into five
 * other controls.
 */
#include "ui/editor/analog_channel_page.h"

#include "editing/edit_session.h"
#include "image/edit_tables.h"
#include "image/text_encoding.h"
#include "ui/editor/value_controls.h"
#include "ui/editor/value_editor.h"
#include "ui/main/qt_convert.h"

#include <QSignalBlocker>

namespace sendolin {

namespace {

// Selects what the constructor's loop builds for a table entry; an edit entry gets only its box
// there.
enum class Kind { edit, field, combo };

// One box with its control. The control's name serves both as its object name and as the key from
// which analog_field_of finds the field.
struct BoxPlace {
    const char* box;
    const char* control;
    Kind kind;
    QPoint place;
    const char* english;
    const char* german; // nullptr: the caption is the same in both languages
};

// Each control name here must be known to analog_field_of, because its result is used without a
// test.
constexpr BoxPlace boxes[] = {
    {"frm_ach_name", "txt_achname", Kind::edit, {16, 16}, "Name", nullptr},
    {"frm_ach_frequency", "txt_afreq", Kind::edit, {16, 56}, "frequency", "Frequenz"},
    {"frm_ach_polarity", "lbl_achpol", Kind::field, {16, 96}, "polarity", "Polarität"},
    {"frm_ach4", "lbl_achcku", Kind::field, {16, 136}, "C/Ku", nullptr},
    {"frm_ach_vbw", "lbl_achvbw", Kind::field, {16, 176}, "video bandw.", "Video Bandbr."},
    {"frm_ach_vlevel", "lbl_achvlev", Kind::field, {16, 216}, "video level", "Video Pegel"},
    {"frm_ach_decoder", "lbl_achdec", Kind::field, {128, 16}, "Decoder", nullptr},
    {"frm_ach_ltlevel", "lbl_achlt", Kind::field, {128, 56}, "LT level", "LT Level"},
    {"frm_ach_audiomode", "lbl_achaudiomode", Kind::field, {128, 96}, "audio mode", "Audio Modus"},
    {"frm_ach_audio",
     "cmb_audio_def",
     Kind::combo,
     {128, 136},
     "audio defaults",
     "Audio Standartwerte"},
    {"frm_ach_audioleft", "cmb_audio_left", Kind::combo, {128, 176}, "audio left", "Audio links"},
    {"frm_ach_abw", "lbl_achaudiobw", Kind::field, {128, 216}, "audio bandw.", "Audio Bandbr."},
    {"frm_ach_audiodeemp",
     "lbl_achaudiodeemp",
     Kind::field,
     {240, 16},
     "audio deemp.",
     "Audio Entzerrung"},
    {"frm_ach_favstatus", "lbl_achfav", Kind::field, {240, 56}, "FAV status", "FAV Kanal"},
    {"frm_ach_parental", "lbl_achlock", Kind::field, {240, 96}, "parental lock", "Kindersicherung"},
    {"frm_ach_audioright",
     "cmb_audio_right",
     Kind::combo,
     {240, 176},
     "audio right",
     "Audio rechts"},
};

// The presets box spans two columns: placed at x 128 it reaches x 345, over the cell at x 240, y
// 136, which the table leaves free.
constexpr QSize presets_box_size{217, 41};
constexpr QSize presets_combo_size{201, 21};

} // namespace

// The connections capture this but end only with their controls, so the page must stay at its
// address for as long as the controls can send signals.
AnalogChannelPage::AnalogChannelPage(ValuePageHost& host, QWidget* container) : host_(host) {
    const auto& subcarriers = subcarrier_items();
    for (const BoxPlace& b : boxes) {
        const AnalogField which = *analog_field_of(b.control);
        const bool presets = which == AnalogField::audio_preset;
        QGroupBox* box = make_value_box(container, b.box, b.english, b.place,
                                        presets ? presets_box_size : value_box_size);
        boxes_[which] = box;
        switch (b.kind) {
        case Kind::field: {
            ValueField* value = make_value_field(box, b.control);
            fields_[which] = value;
            QObject::connect(value, &ValueField::pressed, value,
                             [this, which](const Click& click) { field_pressed(which, click); });
            break;
        }
        case Kind::combo: {
            // The presets combo starts without items, which FormActivate adds; the two subcarrier
            // combos get their fixed list here.
            QComboBox* combo = presets ? make_value_combo(box, b.control, {}, value_control_place,
                                                          presets_combo_size)
                                       : make_value_combo(box, b.control, subcarriers);
            if (presets) {
                cmb_audio_def = combo;
                on_combo_change(combo, [this](int index) { cmb_audio_defChange(index); });
            } else {
                const bool right = which == AnalogField::audio_right;
                (right ? cmb_audio_right : cmb_audio_left) = combo;
                on_combo_change(
                    combo, [this, right](int index) { cmb_audio_subcarrierChange(right, index); });
            }
            break;
        }
        // The two text boxes are made after the loop, since each has its own key filter and
        // signals.
        case Kind::edit:
            break;
        }
    }
    // Must follow the loop: box() looks in boxes_ with at(), which throws for a field not yet
    // entered.
    txt_achname = make_value_edit(box(AnalogField::name), "txt_achname", KeyFilter::any);
    QObject::connect(txt_achname, &ValueEdit::committed, txt_achname,
                     [this] { txt_achnameKeyPress(); });
    txt_afreq = make_value_edit(box(AnalogField::frequency), "txt_afreq", KeyFilter::digits);
    QObject::connect(txt_afreq, &ValueEdit::committed, txt_afreq, [this] { txt_afreqCommit(); });
    // The frequency is also taken when the user leaves the box; the name is taken only when
    // committed.
    QObject::connect(txt_afreq, &ValueEdit::left, txt_afreq, [this] { txt_afreqCommit(); });
}

char AnalogChannelPage::decimal_separator() const {
    return host_.panel_context().decimal_separator;
}

// Gives null when no hook is set, the current list is not an analog one, or no valid row is
// selected. The pointer leads into the model's own tables, so it is for use at once and not for
// keeping.
const Record* AnalogChannelPage::record() const {
    const Model& model = host_.model();
    const int list = model.state.current_analog_list;
    const auto& hooks = host_.list_hooks();
    if (!hooks.selected_row || (list != analog_tv && list != analog_radio)) return nullptr;
    const int row = hooks.selected_row(analog_list(list));
    const int slot = model.state.current_sat;
    // Checks the row against the list as it is now: with a length of 5, rows 0 to 4 pass, while -1
    // and 5 give null.
    if (row < 0 || row >= analog_list_length(model.rx.tables, slot, list)) return nullptr;
    return &model.rx.tables.a_ch[list][slot][static_cast<std::size_t>(row)];
}

// Without a record the controls keep what they showed before.
void AnalogChannelPage::channel_selected() {
    const Record* r = record();
    if (!r) return;
    const char separator = decimal_separator();
    txt_achname->setText(text_of(analog_field_text(*r, AnalogField::name, separator)));
    txt_afreq->setText(text_of(analog_field_text(*r, AnalogField::frequency, separator)));
    for (const auto& [which, value] : fields_)
        value->setText(text_of(analog_field_text(*r, which, separator)));
    // The subcarrier combos are not in fields_, so the loop above misses them; false stands for
    // the left side and true for the right.
    preload_combo(cmb_audio_left, subcarrier_item_of(*r, false));
    preload_combo(cmb_audio_right, subcarrier_item_of(*r, true));
}

void AnalogChannelPage::opened() {
    const Language l = host_.model().state.language;
    // An entry without German text keeps the caption that the constructor gave it, so it is passed
    // over here.
    for (const BoxPlace& b : boxes)
        if (b.german)
            box(*analog_field_of(b.control))
                ->setTitle(QString::fromUtf8(pick(l, b.english, b.german)));
}

void AnalogChannelPage::FormActivate() {
    // Clearing and refilling change the current index; the blocker keeps the combo's signals from
    // being taken for a user's choice of preset.
    const QSignalBlocker blocker(cmb_audio_def);
    cmb_audio_def->clear();
    for (const AudioPreset& preset : audio_presets())
        cmb_audio_def->addItem(QString::fromUtf8(preset.text));
    // Adding the first item to an empty combo selects it, so the index is reset after the loop.
    cmb_audio_def->setCurrentIndex(-1);
}

// The name goes to the session as cp1252 bytes, unlike the frequency, which goes as a plain
// standard string. The lists are told only when the session reports a written row and a hook is
// set.
void AnalogChannelPage::txt_achnameKeyPress() {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown = s->analog_page_entry(
        AnalogField::name, cp1252_of(txt_achname->text()), decimal_separator());
    if (shown.row_written && host_.list_hooks().rows_written) host_.list_hooks().rows_written();
}

// Runs on commit and again on leaving the box, so the session may be given the same text twice.
void AnalogChannelPage::txt_afreqCommit() {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown = s->analog_page_entry(
        AnalogField::frequency, txt_afreq->text().toStdString(), decimal_separator());
    // A refusal leaves the page untouched. Otherwise an error and a replacement text are handled
    // separately, as one result may hold both; the message comes before the box changes.
    if (shown.refusal) return;
    if (shown.error) host_.invalid_integer(*shown.error);
    if (shown.text) txt_afreq->setText(text_of(*shown.text));
}

void AnalogChannelPage::field_pressed(AnalogField which, const Click& click) {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown = s->analog_page_click(which, click);
    // at() finds the field because only controls made as Kind::field are connected to this
    // handler.
    if (!shown.refusal) fields_.at(which)->show_result(shown.text);
}

void AnalogChannelPage::cmb_audio_subcarrierChange(bool right, int index) {
    if (EditSession* s = host_.session()) s->analog_page_subcarrier(right, index);
}

void AnalogChannelPage::cmb_audio_defChange(int index) {
    EditSession* s = host_.session();
    std::optional<PresetTexts> texts;
    // The order matters: the session is tested before it is used, and texts is looked at only
    // after the call that fills it. A missing session, a refusal or an absent text leaves the page
    // as it was.
    if (!s || s->analog_page_preset(index, decimal_separator(), texts) || !texts) return;
    field(AnalogField::deemphasis)->setText(text_of(texts->deemphasis));
    field(AnalogField::audio_mode)->setText(text_of(texts->audio_mode));
    field(AnalogField::audio_bandwidth)->setText(text_of(texts->audio_bandwidth));
    // The subcarrier combos' own commits must not run for these texts.
    for (auto [combo, text] :
         {std::pair{cmb_audio_left, &texts->left}, std::pair{cmb_audio_right, &texts->right}}) {
        // Made anew for each combo, so its signals work again as soon as its own text is set.
        const QSignalBlocker blocker(combo);
        // Sets only the shown text; the combo's current item does not move.
        combo->setEditText(text_of(*text));
    }
}

} // namespace sendolin
