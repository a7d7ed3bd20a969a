/*
 * Builds the menu bar and keeps its captions and enabled states current. Items come from two
 * sources: some click a button of the window, the others run a command passed in. Every menu or
 * item made through the helpers is recorded with both captions, which retranslate() goes through
 * later. Buttons that items depend on are watched by an event filter, so a change of their enabled
 * state reaches the menu without a call from outside.
 */
#include "ui/main/main_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace sendolin {

MainMenu::MainMenu(QMenuBar* bar, const MainMenuButtons& buttons, MainMenuCommands commands)
    : QObject(bar), bar_(bar), commands_(std::move(commands)) {
    build(buttons);
    // Has to follow build(), which creates recover_; this first call disables that item, as no
    // recovery file has been announced yet.
    update_actions();
}

void MainMenu::build(const MainMenuButtons& b) {
    const MainMenuCommands& c = commands_;
    QMenu* file = menu("menu_file", "File", "Datei");
    item(file, "menu_load", "load", "laden", b.load, QKeySequence(Qt::CTRL | Qt::Key_O));
    item(file, "menu_save", "save", "speichern", b.save, QKeySequence(Qt::CTRL | Qt::Key_S));
    item(file, "menu_received", "open received copy...", "empfangene Kopie öffnen...",
         c.open_received_copy);
    // Filled by the load command, which keeps the list.
    recent_ = new QMenu(file);
    recent_->setObjectName("menu_recent");
    // The handler is empty because the item only opens its submenu. The caption belongs to this
    // action, so recent_ needs no title of its own.
    item(file, "menu_recent_files", "recent files", "zuletzt geöffnet", [] {})->setMenu(recent_);
    recover_ = item(file, "menu_recover", "recover last session", "letzte Sitzung wiederherstellen",
                    c.recover_last_session);
    // The channels of every active satellite; the command line exports one.
    follow(
        item(file, "menu_export", "export channels...", "Kanäle exportieren...", c.export_channels),
        b.save);
    // Runs in the middle of build(): undo_item(), redo_item() and find_item() still return null
    // here, so the hook can only add items. An empty hook is skipped.
    if (c.add_file_items) c.add_file_items(*this, file);
    file->addSeparator();
    item(file, "menu_exit", "exit", "Ende", b.exit, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = menu("menu_edit", "Edit", "Bearbeiten");
    undo_ = item(edit, "menu_undo", "undo", "rückgängig", c.undo);
    undo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo_ = item(edit, "menu_redo", "redo", "wiederherstellen", c.redo);
    // item() takes a single shortcut, so the pair for redo is set afterwards.
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    find_ = item(edit, "menu_find", "find channel...", "Kanal suchen...", c.find_channel,
                 QKeySequence(Qt::CTRL | Qt::Key_F));
    edit->addSeparator();
    // Has its own command but is available exactly when save is, like the export item above.
    follow(item(edit, "menu_order_like", "order like another image...",
                "wie ein anderes Image ordnen...", c.order_like_image),
           b.save);
    if (c.add_edit_items) c.add_edit_items(*this, edit);

    QMenu* receiver = menu("menu_receiver", "Receiver", "Receiver");
    item(receiver, "menu_read", "read", "lesen", b.read);
    item(receiver, "menu_write", "write", "schreiben", b.write);
    item(receiver, "menu_backup", "backup", "Backup", b.backup);
    item(receiver, "menu_restore", "restore", "Backup zurückschreiben", b.restore);
    receiver->addSeparator();
    item(receiver, "menu_verify", "verify", "prüfen", c.verify);

    QMenu* help = menu("menu_help", "Help", "Hilfe");
    item(help, "menu_help_index", "help", "Hilfe", b.help, QKeySequence(Qt::Key_F1));
    item(help, "menu_about", "about", "über Sendolin", c.about);
}

QMenu* MainMenu::menu(const char* name, const char* en, const char* de) {
    QMenu* menu = bar_->addMenu(pick(language_, en, de));
    menu->setObjectName(name);
    // Only the pointers are stored, so en and de must outlive this object, as string literals do.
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
    // The handler is called without a check, and an empty std::function would throw, so each
    // command given to an item must be set. With this as context the connection ends together with
    // the menu object.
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

// Copies the state at once and again after each change. One button may serve several actions, as
// save does; installing the same filter again does not make it run twice. The pairs are never
// removed, so button and action must both live as long as updates can come.
void MainMenu::follow(QAction* action, QAbstractButton* button) {
    action->setEnabled(button->isEnabled());
    button->installEventFilter(this);
    mirrored_.emplace_back(button, action);
}

void MainMenu::set_recovery_available(bool available) {
    recovery_available_ = available;
    update_actions();
}

void MainMenu::update_actions() {
    // Goes through all pairs whichever button changed, which keeps the filter free of any lookup.
    for (auto& [button, action] : mirrored_)
        action->setEnabled(button->isEnabled());
    recover_->setEnabled(recovery_available_);
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update_actions();
    // The event is only observed: the base class returns false, so the button still handles it.
    return QObject::eventFilter(watched, event);
}

void MainMenu::retranslate(Language language) {
    // Stored first, so that menus and items added later start in this language.
    language_ = language;
    // Undo and redo are among the captions and get their plain words back here, replacing any step
    // name they showed.
    for (const Caption& c : captions_) {
        const QString text = pick(language, c.en, c.de);
        if (auto* m = qobject_cast<QMenu*>(c.target))
            m->setTitle(text);
        else if (auto* a = qobject_cast<QAction*>(c.target))
            a->setText(text);
    }
}

} // namespace sendolin
