/*
 * Builds the satellite page and shows the name and values of the satellite that the model's
 * current_sat selects. The fields come from a table and are kept in maps by SatelliteField, with a
 * few boxes also held by pointer because their caption, place or state changes later.
 * satellite_selected() refreshes the values, while opened() adjusts layout and captions to the
 * receiver variant and language. Edits run through the session, which returns the text to show or
 * a refusal.
 */
#include "ui/editor/satellite_page.h"

#include "editing/edit_session.h"
#include "image/receiver_type.h"
#include "image/text_encoding.h"
#include "ui/editor/value_controls.h"
#include "ui/editor/value_editor.h"
#include "ui/main/qt_convert.h"

#include <QEvent>
#include <QMouseEvent>

namespace sendolin {

namespace {

// A row makes one box with one click field. The control string is both the object name and the key
// that satellite_field_of looks up.
struct BoxPlace {
    const char* box;
    const char* control;
    QPoint place;
    const char* caption;
    bool on_mouse_down; // a stepping field; the others react to a left click
};

constexpr BoxPlace boxes[] = {
    {"frm_satlongitude", "lbl_longitude", {16, 56}, "Longitude", true},
    {"frm_satposition", "lbl_pos", {16, 96}, "Position", true},
    {"frm_satinput", "lbl_input", {16, 136}, "Analog Input", false},
    {"frm_satloflow", "lbl_loflow", {16, 176}, "LOF low", true},
    {"frm_satlofhigh", "lbl_lofhigh", {16, 216}, "LOF high", true},
    {"frm_satskewh", "lbl_skewhor", {128, 16}, "Skew Hor", true},
    {"frm_satskewv", "lbl_skewvert", {128, 56}, "Skew Vert.", true},
    {"frm_satdiseqc", "lbl_diseqc", {128, 96}, "Diseqc", true},
    {"frm_sat12v", "lbl_12v", {128, 136}, "12V", false},
    {"frm_sat22khz", "lbl_22khz", {128, 176}, "22 kHz", false},
    {"frm_satfreqband", "lbl_freqband", {128, 216}, "Freq. band", true},
    {"frm_satpolcontrol", "lbl_polcontrol", {240, 16}, "Pol. control", true},
};

// The first is the box's place in the table. The second is the position box's place, which the
// polarisation control box takes when that box is hidden, so the column has no gap.
constexpr QPoint polcontrol_beside_position{240, 16};
constexpr QPoint polcontrol_instead_of_position{16, 96};

/// A click into the name box's frame selects the name, as a click into the box does.
class SelectOnClick : public QObject {
  public:
    // The parent owns the filter, so it is deleted together with the frame it watches.
    SelectOnClick(QObject* parent, ValueEdit* edit) : QObject(parent), edit_(edit) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Reacts to the release of any button. Returning false afterwards lets the frame handle
        // the event as usual.
        if (event->type() == QEvent::MouseButtonRelease) edit_->selectAll();
        return false;
    }

  private:
    // Not owned; the edit box is a child of the same frame that owns this filter.
    ValueEdit* edit_;
};

} // namespace

SatellitePage::SatellitePage(ValuePageHost& host, QWidget* container) : host_(host) {
    frm_satname = make_value_box(container, "frm_satname", "Name", {16, 16});
    txt_asatname = make_value_edit(frm_satname, "txt_asatname", KeyFilter::any);
    // The name is committed by Enter alone. Leaving the box keeps the typed text on screen until
    // the next satellite_selected() overwrites it.
    QObject::connect(txt_asatname, &ValueEdit::committed, txt_asatname,
                     [this] { txt_asatnameKeyPress(); });
    frm_satname->installEventFilter(new SelectOnClick(frm_satname, txt_asatname));

    for (const BoxPlace& b : boxes) {
        // Used without a test, so each control name in the table must be known to
        // satellite_field_of.
        const SatelliteField which = *satellite_field_of(b.control);
        QGroupBox* box = make_value_box(container, b.box, b.caption, b.place);
        ValueField* value = make_value_field(box, b.control);
        boxes_[which] = box;
        fields_[which] = value;
        // Fields that step need the button and modifiers and so listen to the mouse press; the
        // others get a default Click after a completed left click.
        if (b.on_mouse_down)
            QObject::connect(value, &ValueField::pressed, value,
                             [this, which](const Click& click) { field_pressed(which, click); });
        else
            QObject::connect(value, &ValueField::clicked, value,
                             [this, which] { field_pressed(which, Click{}); });
    }
    // Looked up after the loop has filled the map; at() throws if the table no longer has one of
    // these rows.
    frm_satinput = boxes_.at(SatelliteField::input);
    frm_satposition = boxes_.at(SatelliteField::position);
    frm_satpolcontrol = boxes_.at(SatelliteField::polcontrol);
}

// Reads the slot from the model, so current_sat must already name the new satellite when this is
// called. Setting the texts emits no edit signal, so nothing is written back.
void SatellitePage::satellite_selected() {
    const Model& model = host_.model();
    const int slot = model.state.current_sat;
    const PanelContext ctx = host_.panel_context();
    txt_asatname->setText(text_of(satellite_field_text(model.rx, slot, SatelliteField::name, ctx)));
    for (const auto& [which, value] : fields_)
        value->setText(text_of(satellite_field_text(model.rx, slot, which, ctx)));
    // With the CI flag set the caption is the same in both languages; otherwise it follows the
    // language.
    frm_satinput->setTitle(model.rx.ci_flag ? "KU/C control"
                                            : pick(ctx.language, "Analog Input", "Analog Eingang"));
    // The box is greyed out rather than hidden, depending on the CI flag and the current view.
    frm_satinput->setEnabled(satellite_input_enabled(model.rx.ci_flag, ctx.view));
}

void SatellitePage::opened() {
    const Model& model = host_.model();
    const bool ci = model.rx.ci_flag;
    const int receiver_type = model.state.receiver_type;
    // One answer drives both lines below, so the position box is hidden exactly when the other box
    // moves into its place.
    const bool positioner = satellite_field_shown(SatelliteField::position, ci, receiver_type);
    frm_satposition->setVisible(positioner);
    frm_satpolcontrol->move(positioner ? polcontrol_beside_position
                                       : polcontrol_instead_of_position);

    const Language l = model.state.language;
    frm_satinput->setTitle(!has_positioner(ci, receiver_type)
                               ? "KU/C control"
                               : pick(l, "Analog Input", "Analog Eingang"));
    // The remaining boxes keep the captions the constructor gave them.
    frm_satpolcontrol->setTitle(pick(l, "Pol. control", "Pol. einst."));
    boxes_.at(SatelliteField::lof_low)->setTitle(pick(l, "LOF low", "LOF niedrig"));
    boxes_.at(SatelliteField::lof_high)->setTitle(pick(l, "LOF high", "LOF hoch"));
}

// The name goes to the session as Windows-1252 bytes, not as the UTF-8 that toStdString() would
// give.
void SatellitePage::txt_asatnameKeyPress() {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown = s->satellite_page_name(cp1252_of(txt_asatname->text()));
    // The hook is optional. It runs only if the session returned a text, and it receives that
    // text, which may differ from what was typed.
    if (shown.text && host_.hooks().satellite_renamed) host_.hooks().satellite_renamed(*shown.text);
}

// The decimal separator is fetched for each click, so a changed setting takes effect at once.
// After a refusal the field keeps its old text.
void SatellitePage::field_pressed(SatelliteField which, const Click& click) {
    EditSession* s = host_.session();
    if (!s) return;
    const EditSession::PageShown shown =
        s->satellite_page_click(which, click, host_.panel_context().decimal_separator);
    if (!shown.refusal) fields_.at(which)->show_result(shown.text);
}

} // namespace sendolin
