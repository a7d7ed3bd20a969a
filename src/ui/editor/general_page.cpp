/*
 * Builds the general settings page from one table and carries values between its controls and the
 * receiver image. The constructor makes the widgets once and files them in maps keyed by
 * GeneralControl; loaded() fills them from the image, and opened() shows, places and captions them
 * for the receiver variant and language. User input goes the other way: a click, a combo choice or
 * a committed text is handed to the edit session, and for fields and edit boxes the answer decides
 * what is shown next. Without a session the input is dropped.
 */
#include "ui/editor/general_page.h"

#include "editing/edit_session.h"
#include "ui/editor/value_controls.h"
#include "ui/editor/value_editor.h"
#include "ui/main/qt_convert.h"

namespace sendolin {

namespace {

// Chooses both the widget and the signal that drives it: stepping acts on mouse down and needs the
// button and modifiers, toggle acts on a completed left click, combo on a choice. For edit the
// table loop makes just the box.
enum class Kind { stepping, toggle, combo, edit };

// One row per control. The control string serves twice, as the widget's object name and as the key
// that general_control_of turns into a GeneralControl.
struct ControlPlace {
    const char* box;
    const char* control;
    Kind kind;
    QPoint place;
    const char* german;
    const char* english;
};

// Boxes shared by two controls appear once per control; the second combo of
// a box sits a little higher.
constexpr ControlPlace controls[] = {
    {"frm_geneastlimit", "lbl_limiteast", Kind::stepping, {16, 16}, "Ost Limit", "east limit"},
    {"frm_genwestlimit", "lbl_limitwest", Kind::stepping, {16, 56}, "West Limit", "west limit"},
    {"frm_genloop", "lbl_loop", Kind::toggle, {16, 96}, "LNB Durchschl.", "loop through"},
    {"frm_gen_mainaudio", "cmb_mainaudio", Kind::combo, {16, 96}, "Haupt Audiospr.", "Main audio"},
    {"frm_genlnbpower", "lbl_lnbpower", Kind::toggle, {16, 136}, "LNB Stromvers.", "LNB power"},
    {"frm_gen_2ndaudio", "cmb_2ndaudio", Kind::combo, {16, 136}, "Zweite Audiospr.", "2nd audio"},
    {"frm_gen_position", "txt_position", Kind::edit, {16, 176}, "Position", "Position"},
    {"frm_gen_timezone", "cmb_timezone", Kind::combo, {128, 16}, "Zeitzone", "timezone"},
    {"frm_gen_timezone", "cmb_timezone_adp", Kind::combo, {128, 16}, "Zeitzone", "timezone"},
    {"frm_gen_gmt", "lbl_gmt", Kind::toggle, {128, 56}, "GMT", "GMT"},
    {"frm_gen_summertime", "lbl_summertime", Kind::toggle, {128, 96}, "Sommerzeit", "summertime"},
    {"frm_gen_timeoffset",
     "cmb_timeoffset",
     Kind::combo,
     {128, 136},
     "Zeitausgleich",
     "time offset"},
    {"frm_gen_menulanguage",
     "cmb_menulanguage",
     Kind::combo,
     {240, 16},
     "Menüsprache",
     "Menu language"},
    {"frm_gen_menulanguage",
     "cmb_menulanguage_adp",
     Kind::combo,
     {240, 16},
     "Menüsprache",
     "Menu language"},
    {"frm_gen_banner", "cmb_banner", Kind::combo, {240, 56}, "Banner", "banner"},
    {"frm_gen_aspect", "lbl_aspect", Kind::toggle, {240, 96}, "Darstellung", "aspect"},
    {"frm_gen_tvmode", "lbl_tvmode", Kind::toggle, {240, 136}, "TV Modus", "tv mode"},
    {"frm_genpin", "txt_pin", Kind::edit, {240, 136}, "PIN", "PIN"},
};

// Three pixels above value_control_place, y 12 against 15.
constexpr QPoint second_combo_place{8, 12};
// In the digital-only layout the LNB power and PIN boxes take the places the table gives to the
// east and west limit boxes, (16, 16) and (16, 56). The positioner values repeat the table's own
// places, so opened() can switch back and forth.
constexpr int lnb_power_top_digital = 16;
constexpr int lnb_power_top_positioner = 136;
constexpr QPoint pin_place_digital{16, 56};
constexpr QPoint pin_place_positioner{240, 136};

} // namespace

GeneralPage::GeneralPage(ValuePageHost& host, QWidget* container) : host_(host) {
    std::map<std::string, QGroupBox*> by_name;
    for (const ControlPlace& c : controls) {
        // The result is used without a test, so a control name added to the table must also be
        // known to general_control_of.
        const GeneralControl control = *general_control_of(c.control);
        // The map inserts a null pointer at the first mention of a box name, and the reference
        // lets the new box be stored in that same entry. cmb_timezone thus creates
        // frm_gen_timezone, and cmb_timezone_adp finds it there.
        QGroupBox*& box = by_name[c.box];
        // Has to be read before the box is made, since afterwards the pointer is set for the first
        // control too.
        const bool second = box != nullptr;
        if (!box) box = make_value_box(container, c.box, c.english, c.place);
        // Two controls of a shared box both map to the same pointer, so either key finds it.
        boxes_[control] = box;
        switch (c.kind) {
        case Kind::stepping:
        case Kind::toggle: {
            ValueField* value = make_value_field(box, c.control);
            fields_[control] = value;
            // A toggle has no use for the button or modifiers and passes a default Click; a
            // stepping field passes on the real one.
            if (c.kind == Kind::stepping)
                QObject::connect(
                    value, &ValueField::pressed, value,
                    [this, control](const Click& click) { field_pressed(control, click); });
            else
                QObject::connect(value, &ValueField::clicked, value,
                                 [this, control] { field_pressed(control, Click{}); });
            break;
        }
        case Kind::combo: {
            QComboBox* combo = make_value_combo(box, c.control, general_combo_items(control),
                                                second ? second_combo_place : value_control_place);
            combos_[control] = combo;
            // Connected after make_value_combo has added the items and cleared the selection, so
            // building the combo does not run the handler.
            on_combo_change(combo, [this, control](int index) { combo_changed(control, index); });
            break;
        }
        // The two edit boxes differ in filter and signals and are made after the loop, inside the
        // boxes it has filed.
        case Kind::edit:
            break;
        }
    }
    // The position box shares the transponder frequency box's handlers:
    // digits only, committed by Enter and by leaving the box.
    txt_position =
        make_value_edit(boxes_.at(GeneralControl::position), "txt_position", KeyFilter::digits);
    // Pressing Enter and then leaving the box commits twice; the second time the session gets
    // whatever text the first commit left in the box.
    QObject::connect(txt_position, &ValueEdit::committed, txt_position,
                     [this] { txt_positionCommit(); });
    QObject::connect(txt_position, &ValueEdit::left, txt_position,
                     [this] { txt_positionCommit(); });
    // The PIN is committed by Enter alone. Text typed and then left stays visible but is not
    // handed to the session.
    txt_pin = make_value_edit(boxes_.at(GeneralControl::pin), "txt_pin", KeyFilter::any);
    QObject::connect(txt_pin, &ValueEdit::committed, txt_pin, [this] { txt_pinKeyPress(); });
}

// Copies the image's settings into the controls without starting an edit: setText on a label or
// edit box emits none of the signals connected here.
void GeneralPage::loaded() {
    const Model& model = host_.model();
    const Bytes& image = model.rx.image;
    const Language l = model.state.language;
    for (const auto& [control, value] : fields_)
        value->setText(text_of(general_field_text(control, image, l)));
    // A plain setCurrentIndex would emit the change signal and send the loaded setting back to the
    // session as a user's choice.
    for (const auto& [control, combo] : combos_)
        preload_combo(combo, general_item_of(control, image));
    txt_position->setText(text_of(general_field_text(GeneralControl::position, image, l)));
    txt_pin->setText(text_of(general_field_text(GeneralControl::pin, image, l)));
}

// Applies variant and language to the existing widgets and leaves their values alone, so it can
// run again when either changes.
void GeneralPage::opened() {
    const Model& model = host_.model();
    const bool ci = model.rx.ci_flag;
    const int receiver_type = model.state.receiver_type;
    const bool v = digital_only_settings(ci, receiver_type);
    const Language l = model.state.language;
    for (const ControlPlace& c : controls) {
        const GeneralControl control = *general_control_of(c.control);
        const bool shown = general_control_shown(control, ci, receiver_type);
        // Two combos may share one box, so each is shown or hidden by itself and not just through
        // its box.
        if (const auto combo = combos_.find(control); combo != combos_.end())
            combo->second->setVisible(shown);
        QGroupBox* box = boxes_.at(control);
        // A box of two combos is shown for either; the others follow their control.
        if (box->findChildren<QComboBox*>().size() < 2) box->setVisible(shown);
        box->setTitle(QString::fromUtf8(pick(l, c.english, c.german)));
    }
    QGroupBox* lnb_power = boxes_.at(GeneralControl::lnbpower);
    // Moves the box vertically only; both layouts keep it in the same column.
    lnb_power->move(lnb_power->x(), v ? lnb_power_top_digital : lnb_power_top_positioner);
    boxes_.at(GeneralControl::pin)->move(v ? pin_place_digital : pin_place_positioner);
}

// A refusal leaves the field as it was. An accepted click may still return no text, in which case
// show_result changes nothing.
void GeneralPage::field_pressed(GeneralControl control, const Click& click) {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown = s->general_page_click(control, click);
    if (!shown.refusal) fields_.at(control)->show_result(shown.text);
}

// The index is -1 when the user typed text that selects no item, and it is passed on like that.
void GeneralPage::combo_changed(GeneralControl control, int index) {
    if (EditSession* s = host_.session()) s->general_page_choose(control, index);
}

// Shared by both edit boxes. After a refusal the typed text stays in the box.
void GeneralPage::commit(GeneralControl box, ValueEdit& edit) {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown = s->general_page_entry(box, edit.text().toStdString());
    if (shown.refusal) return;
    // The error is reported before the text is replaced, and it does not end the commit: a text
    // returned along with it is still shown.
    if (shown.error) host_.invalid_integer(*shown.error);
    if (shown.text) edit.setText(text_of(*shown.text));
}

void GeneralPage::txt_positionCommit() {
    commit(GeneralControl::position, *txt_position);
}

// Runs on the committed signal, so once per Enter and not for each key.
void GeneralPage::txt_pinKeyPress() {
    commit(GeneralControl::pin, *txt_pin);
}

} // namespace sendolin
