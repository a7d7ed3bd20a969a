/*
 * Builds the configuration page and writes each change straight into the host's application state,
 * with no edit session between. The constructor makes and connects the controls, and opened() then
 * loads them from the state. Loading can set off the same check box and number box handlers as the
 * user's input, so these also run while the page is being filled. A colour goes from the click
 * through the colour dialog into the state, then back to the label and on to the colours_chosen
 * hook.
 */
#include "ui/editor/config_page.h"

#include "ui/editor/value_controls.h"
#include "ui/editor/value_editor.h"
#include "ui/main/qt_convert.h"

#include <QMouseEvent>
#include <QSignalBlocker>

#include <span>

namespace sendolin {

namespace {

// One colour box. The label value is the key to its widgets in boxes_ and labels_ and to its
// colour in the settings.
struct ColourPlace {
    ConfigColour label;
    const char* box;
    const char* control;
    QPoint place;
    const char* english;
    const char* german; // nullptr: the caption does not change with the language
};

constexpr ColourPlace colour_places[] = {
    {ConfigColour::scr, "frm_con_scrambled", "lbl_con_scr", {16, 16}, "scrambled", "Verschlüsselt"},
    {ConfigColour::ana,
     "frm_con_ana",
     "lbl_con_ana",
     {16, 56},
     "analog satellites",
     "Analoge Satelliten"},
    {ConfigColour::dig,
     "frm_con_dig",
     "lbl_con_dig",
     {16, 96},
     "digital satellites",
     "Digitale Satelliten"},
    {ConfigColour::bot,
     "frm_con_bot",
     "lbl_con_bot",
     {16, 136},
     "analog + digital",
     "Analog + Digital"},
    {ConfigColour::chor, "frm_con_chor", "lbl_con_chor", {16, 176}, "C hor.", nullptr},
    {ConfigColour::horlow, "frm_con_horlow", "lbl_con_horlow", {128, 16}, "hor. low", nullptr},
    {ConfigColour::horhigh, "frm_con_horhigh", "lbl_con_horhigh", {128, 56}, "hor. high", nullptr},
    {ConfigColour::vertlow, "frm_con_vertlow", "lbl_con_vertlow", {128, 96}, "vert. low", nullptr},
    {ConfigColour::verthigh,
     "frm_con_verthigh",
     "lbl_con_verthigh",
     {128, 136},
     "vert. high",
     nullptr},
    {ConfigColour::cvert, "frm_con_cvert", "lbl_con_cvert", {128, 176}, "C vert.", nullptr},
};

constexpr QRect colour_label_place{8, 16, 89, 17};

/// A borderless label whose background is the colour it stands for.
class ColourLabel : public QLabel {
  public:
    // The click is passed on through a plain callback, so the class needs no signal of its own.
    ColourLabel(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), clicked_(std::move(clicked)) {
        // Without this the label would not paint the Window colour that show_colour sets in its
        // palette.
        setAutoFillBackground(true);
    }

  protected:
    // Acts on release, and only inside the label, so a press can be taken back by dragging off it.
    // Event position and rect() are both relative to the label: at 89 by 17 it accepts x 0 to 88
    // and y 0 to 16.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
    }

  private:
    std::function<void()> clicked_;
};

} // namespace

// The controls' callbacks capture this, so the page must stay at its address while they can fire.
// The values shown here are not yet those of the settings; opened() loads them.
ConfigPage::ConfigPage(ValuePageHost& host, QWidget* container) : host_(host) {
    for (const ColourPlace& c : colour_places) {
        QGroupBox* box = make_value_box(container, c.box, c.english, c.place);
        auto* label = new ColourLabel(box, [this, which = c.label] { lbl_con_scrClick(which); });
        label->setObjectName(c.control);
        label->setGeometry(colour_label_place);
        boxes_[c.label] = box;
        labels_[c.label] = label;
    }

    QGroupBox* frm_con_rec =
        make_value_box(container, "frm_con_rec", "Receiver", {16, 216}, {217, 41});
    cmb_receiver =
        make_value_combo(frm_con_rec, "cmb_receiver", std::span<const char* const>(receiver_names),
                         value_control_place, {201, 21});
    on_combo_change(cmb_receiver, [this](int index) { cmb_receiverChange(index); });

    QGroupBox* frm_con_com =
        make_value_box(container, "frm_con_com", "Comport", {240, 16}, {105, 169});
    chk_flush = new QCheckBox("Flush Buffers", frm_con_com);
    chk_flush->setObjectName("chk_flush");
    chk_flush->setGeometry(8, 11, 89, 17);
    chk_toggle = new QCheckBox("ToggleRtsCts", frm_con_com);
    chk_toggle->setObjectName("chk_toggle");
    chk_toggle->setGeometry(8, 24, 89, 17);
    // toggled is sent only when the state of the box really changes, by a click or by setChecked,
    // and the new value is stored at once.
    QObject::connect(chk_flush, &QCheckBox::toggled, chk_flush,
                     [this](bool on) { host_.model().state.serial.com_flush = on; });
    QObject::connect(chk_toggle, &QCheckBox::toggled, chk_toggle,
                     [this](bool on) { host_.model().state.serial.com_toggle = on; });

    struct NumberPlace {
        SerialNumber number;
        const char* box;
        const char* edit;
        const char* caption;
        int top;
    };
    // The boxes are 41 high and stand 40 apart, so neighbours share one pixel line: the first
    // covers y 40 to 80 and the second starts at 80.
    const NumberPlace numbers[] = {
        {SerialNumber::sleep, "frm_con_sleep", "txt_sleep", "sleep", 40},
        {SerialNumber::inputtimeout, "frm_con_timeout", "txt_inputtimeout", "input timeout", 80},
        {SerialNumber::poldel, "frm_con_poldel", "txt_poldel", "polling delay", 120},
    };
    for (const NumberPlace& n : numbers) {
        QGroupBox* box = make_value_box(frm_con_com, n.box, n.caption, {8, n.top}, {81, 41});
        // These boxes keep their text on a click and take every change at once.
        ValueEdit* edit = make_value_edit(box, n.edit, KeyFilter::digits, false, {65, 21});
        // textChanged is also sent for setText, so opened() passes through number_changed as
        // typing does.
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [this, number = n.number, edit] { number_changed(number, edit); });
        (n.number == SerialNumber::sleep          ? txt_sleep
         : n.number == SerialNumber::inputtimeout ? txt_inputtimeout
                                                  : txt_poldel) = edit;
    }
}

// Loads every control again from the state, so it also brings the captions and tool tips to the
// current language.
void ConfigPage::opened() {
    AppState& state = host_.model().state;
    const Language l = state.language;
    for (const ColourPlace& c : colour_places) {
        if (c.german) boxes_.at(c.label)->setTitle(QString::fromUtf8(pick(l, c.english, c.german)));
        show_colour(c.label);
    }
    preload_combo(cmb_receiver, receiver_item_of(state.receiver_type));
    // Which type fits which image, where the type is chosen.
    cmb_receiver->setToolTip(QString::fromStdString(receiver_image_advice.in(l)));
    // Each item gets its own tool tip. A type without an image gets an empty string, which also
    // clears any tip set before.
    for (int item = 0; item < cmb_receiver->count(); ++item) {
        const auto image = image_of_receiver(receiver_type_of_item(item));
        cmb_receiver->setItemData(
            item,
            !image ? QString()
            : *image == ReceiverImage::ad
                ? QString::fromUtf8(pick(l, "AD image (147648 bytes)", "AD-Image (147648 Bytes)"))
                : QString::fromUtf8(pick(l, "CI image (133248 bytes)", "CI-Image (133248 Bytes)")),
            Qt::ToolTipRole);
    }
    // A copy, because the setters below set off handlers that write into state.serial; the values
    // still to be loaded must not depend on those writes.
    const SerialSettings serial = state.serial;
    chk_flush->setChecked(serial.com_flush);
    chk_toggle->setChecked(serial.com_toggle);
    txt_sleep->setText(QString::number(serial.com_sleep));
    txt_inputtimeout->setText(QString::number(serial.com_inputtimeout));
    txt_poldel->setText(QString::number(serial.com_pollingdelay));
}

// Changes one colour in a copy of the label's palette and sets it back, so the palette's other
// colours stay.
void ConfigPage::show_colour(ConfigColour label) {
    QLabel* widget = labels_.at(label);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window,
                     colour_of(colour_setting(host_.model().state.colours, label)));
    widget->setPalette(colours);
}

void ConfigPage::lbl_con_scrClick(ConfigColour label) {
    Colours& colours = host_.model().state.colours;
    // The dialog opens with the present colour. A cancelled dialog gives an invalid QColor, which
    // is passed on below as no colour.
    const QColor chosen =
        host_.prompts().choose_colour(&host_.dialog(), colour_of(colour_setting(colours, label)));
    // The free function, not the prompt of the same name above: it takes the colour settings
    // themselves.
    choose_colour(colours, label,
                  chosen.isValid() ? std::optional(reference_of(chosen)) : std::nullopt);
    // Repaints from the settings rather than from the dialog's answer, so the label shows what is
    // really stored, after a cancel too.
    show_colour(label);
    if (host_.hooks().colours_chosen) host_.hooks().colours_chosen();
}

// The combo's index is not the receiver type; it is translated here, and opened() translates the
// other way. The compare window hands the stored type to rebuild, so a change here counts for its
// next comparison.
void ConfigPage::cmb_receiverChange(int index) {
    host_.model().state.receiver_type = receiver_type_of_item(index);
}

// Runs for each change of the text, not just the finished number: typing 150 passes "1", "15" and
// "150", and emptying the box passes an empty string. An error is reported at once, and the box
// keeps its text.
void ConfigPage::number_changed(SerialNumber box, ValueEdit* edit) {
    if (const auto error =
            change_serial_number(host_.model().state.serial, box, edit->text().toStdString()))
        host_.invalid_integer(*error);
}

} // namespace sendolin
