#include "ui/main/main_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace sendolin {

MainMenu::MainMenu(QMenuBar* bar) : QObject(bar), bar_(bar) {}

QMenu* MainMenu::menu(const char* name, const char* en, const char* de) {
    QMenu* menu = bar_->addMenu(pick(language_, en, de));
    menu->setObjectName(name);
    captions_.push_back({menu, en, de});
    return menu;
}

QMenu* MainMenu::submenu(QMenu* parent, const char* name, const char* en, const char* de) {
    QMenu* menu = parent->addMenu(pick(language_, en, de));
    menu->setObjectName(name);
    captions_.push_back({menu, en, de});
    return menu;
}

QAction* MainMenu::item(QMenu* menu, const char* name, const char* en, const char* de,
                        std::function<void()> handler, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(pick(language_, en, de));
    action->setObjectName(name);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    captions_.push_back({action, en, de});
    return action;
}

QAction* MainMenu::item(QMenu* menu, const char* name, const char* en, const char* de,
                        QAbstractButton* button, const QKeySequence& shortcut) {
    // click() does nothing while the button is disabled, as a shortcut must.
    QAction* action = item(
        menu, name, en, de, [button] { button->click(); }, shortcut);
    follow(action, button);
    return action;
}

void MainMenu::follow(QAction* action, QAbstractButton* button) {
    action->setEnabled(button->isEnabled());
    button->installEventFilter(this);
    mirrored_.emplace_back(button, action);
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        for (auto& [button, action] : mirrored_)
            if (button == watched) action->setEnabled(button->isEnabled());
    return QObject::eventFilter(watched, event);
}

void MainMenu::apply_language(Language language) {
    language_ = language;
    for (const Caption& c : captions_) {
        const QString text = pick(language, c.en, c.de);
        if (auto* m = qobject_cast<QMenu*>(c.target))
            m->setTitle(text);
        else if (auto* a = qobject_cast<QAction*>(c.target))
            a->setText(text);
    }
}

} // namespace sendolin
