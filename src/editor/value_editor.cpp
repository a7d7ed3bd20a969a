#include "editor/value_editor.h"

#include <QPushButton>
#include <QStackedWidget>

namespace sendolin {

namespace {

struct PagePlace {
    const char* name;
    QPoint exit_button;
    QSize form;
};

// Where "Exit" sits and how large the form is for each page.
constexpr PagePlace page_places[] = {
    {"page_sat", {256, 232}, {373, 298}}, {"page_gen", {264, 200}, {370, 296}},
    {"page_ach", {256, 232}, {373, 298}}, {"page_dtr", {144, 150}, {247, 210}},
    {"page_dch", {144, 232}, {247, 296}}, {"page_con", {256, 232}, {373, 298}},
};

const PagePlace& place_of(ValuePage page) {
    return page_places[static_cast<int>(page)];
}

} // namespace

Tform_change::Tform_change(Model& model, QWidget* parent) : QDialog(parent), model_(model) {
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
    cmd_exit = new QPushButton("Exit", this);
    cmd_exit->setObjectName("cmd_exit");
    cmd_exit->setAutoDefault(false);
    cmd_exit->resize(81, 25);
    connect(cmd_exit, &QPushButton::clicked, this, &Tform_change::cmd_exitClick);
    show_page(ValuePage::satellite);
}

QWidget* Tform_change::page(ValuePage which) const {
    return pages->widget(static_cast<int>(which));
}

void Tform_change::show_page(ValuePage which) {
    page_ = which;
    const PagePlace& place = place_of(which);
    pages->setCurrentIndex(static_cast<int>(which));
    setFixedSize(place.form);
    pages->setGeometry(0, 0, place.form.width(), place.form.height());
    cmd_exit->move(place.exit_button);
    cmd_exit->raise();
}

void Tform_change::cmd_exitClick() {
    done(QDialog::Rejected);
}

// The pages' controls arrive with their pages; until then a selection has
// nothing to preload.
void Tform_change::satellite_selected() {}
void Tform_change::general_loaded() {}
void Tform_change::analog_channel_selected() {}
void Tform_change::transponder_selected() {}
void Tform_change::digital_channel_selected(bool) {}

} // namespace sendolin
