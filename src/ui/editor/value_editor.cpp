/*
 * Builds one modal dialog whose six pages share a QStackedWidget, and switches between them. A
 * ValuePage value is the index both into the stack and into the table of places, so the containers
 * go in by table order before the page objects that use them are made. show_page lays out the
 * chosen page and then calls that page's opened(), while the selection methods pass the main
 * window's events on to the page concerned. Edits go through run_value_edit, where a hook can wrap
 * them.
 */
#include "ui/editor/value_editor.h"

#include "ui/editor/analog_channel_page.h"
#include "ui/editor/config_page.h"
#include "ui/editor/digital_channel_page.h"
#include "ui/editor/general_page.h"
#include "ui/editor/satellite_page.h"
#include "ui/editor/transponder_page.h"
#include "ui/main/model_events.h"
#include "ui/main/qt_convert.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>

namespace sendolin {

namespace {

// The rows of the table below keep the order of ValuePage, because place_of indexes it with the
// enumerator's value: transponder is 3 and finds "page_dtr".
struct PagePlace {
    const char* name;
    const char* prefix; // the first seven characters of the page's box names
    QPoint exit_button;
    QSize form;
};

// Where "Exit" sits and how large the form is for each page.
constexpr PagePlace page_places[] = {
    {"page_sat", "frm_sat", {256, 232}, {373, 298}},
    {"page_gen", "frm_gen", {264, 200}, {370, 296}},
    {"page_ach", "frm_ach", {256, 232}, {373, 298}},
    {"page_dtr", "frm_dtr", {144, 150}, {247, 210}},
    {"page_dch", "frm_dch", {144, 232}, {247, 296}},
    {"page_con", "frm_con", {256, 232}, {373, 298}},
};
// Has to equal the length of every prefix in the table. With another value the comparison in
// show_page would fail for the longer box names and hide those boxes.
constexpr int prefix_length = 7;

const PagePlace& place_of(ValuePage page) {
    return page_places[static_cast<int>(page)];
}

} // namespace

Tform_change::Tform_change(Model& model, Prompts& prompts, QWidget* parent)
    : QDialog(parent), model_(model), prompts_(prompts) {
    setObjectName("Tform_change");
    setWindowTitle("change values");
    // Fixed border, no system menu or close box: "Exit" is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);
    setModal(true);

    pages = new QStackedWidget(this);
    pages->setObjectName("pages");
    for (const PagePlace& place : page_places) {
        auto* container = new QWidget(pages);
        container->setObjectName(place.name);
        pages->addWidget(container);
    }
    // No hooks are set while these constructors run, so a page that asks its host for the session
    // here gets nullptr.
    satellite = std::make_unique<SatellitePage>(*this, page(ValuePage::satellite));
    general = std::make_unique<GeneralPage>(*this, page(ValuePage::general));
    analog_channel = std::make_unique<AnalogChannelPage>(*this, page(ValuePage::analog_channel));
    transponder = std::make_unique<TransponderPage>(*this, page(ValuePage::transponder));
    digital_channel = std::make_unique<DigitalChannelPage>(*this, page(ValuePage::digital_channel));
    config = std::make_unique<ConfigPage>(*this, page(ValuePage::configuration));

    cmd_exit = new QPushButton("Exit", this);
    cmd_exit->setObjectName("cmd_exit");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an entry
    // field could then press "Exit".
    cmd_exit->setAutoDefault(false);
    cmd_exit->resize(81, 25);
    connect(cmd_exit, &QPushButton::clicked, this, &Tform_change::cmd_exitClick);
    show_page(ValuePage::satellite);
}

// Defined here because the unique_ptr members need the complete page types to delete them, and the
// header only declares those.
Tform_change::~Tform_change() = default;

QWidget* Tform_change::page(ValuePage which) const {
    return pages->widget(static_cast<int>(which));
}

void Tform_change::show_page(ValuePage which) {
    // Set before opened() runs, so that an edit made while the page opens reaches edit_step under
    // the new page.
    page_ = which;
    const PagePlace& place = place_of(which);
    // The prefix of a box's name alone decides the page it belongs to,
    // whichever container holds it.
    for (QGroupBox* box : findChildren<QGroupBox*>())
        box->setVisible(box->objectName().left(prefix_length) == place.prefix);
    pages->setCurrentIndex(static_cast<int>(which));
    setFixedSize(place.form);
    pages->setGeometry(0, 0, place.form.width(), place.form.height());
    cmd_exit->move(place.exit_button);
    // The stack covers the whole form, 373 by 298 on the satellite page, so the button at (256,
    // 232) must lie above it to be seen and clicked.
    cmd_exit->raise();
    switch (which) {
    case ValuePage::satellite:
        satellite->opened();
        break;
    case ValuePage::general:
        general->opened();
        break;
    case ValuePage::analog_channel:
        analog_channel->opened();
        break;
    case ValuePage::transponder:
        transponder->opened();
        break;
    case ValuePage::digital_channel:
        digital_channel->opened();
        break;
    case ValuePage::configuration:
        config->opened();
        break;
    }
}

void Tform_change::cmd_exitClick() {
    done(QDialog::Rejected);
}

void Tform_change::run_value_edit(const std::function<void()>& edit) {
    // With a hook set, running the edit is left to the hook entirely; one that does not call it
    // drops the edit.
    if (hooks_.edit_step)
        hooks_.edit_step(page_, edit);
    else
        edit();
}

void Tform_change::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void Tform_change::FormActivate() {
    // The analog page rebuilds its audio list on each opening.
    analog_channel->FormActivate();
}

PanelContext Tform_change::panel_context() const {
    return panel_context_of(model_, locale_decimal_separator());
}

void Tform_change::invalid_integer(const Message& message) {
    prompts_.message(this, QString::fromStdString(message.in(model_.state.language)));
}

void Tform_change::satellite_selected() {
    satellite->satellite_selected();
}

void Tform_change::retranslate() {
    setWindowTitle(pick(model_.state.language, "change values", "Parameter ändern"));
}

void Tform_change::follow(ModelEvents& events) {
    // Each call adds a connection, so following the same events twice would run general_loaded
    // twice per load.
    connect(&events, &ModelEvents::loaded, this, &Tform_change::general_loaded);
}

void Tform_change::general_loaded() {
    general->loaded();
}

void Tform_change::analog_channel_selected() {
    analog_channel->channel_selected();
}

void Tform_change::transponder_selected() {
    transponder->transponder_selected();
}

void Tform_change::digital_channel_selected(bool hex, bool with_name) {
    digital_channel->channel_selected(hex, with_name);
}

} // namespace sendolin
