#pragma once

#include "image/message.h"

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;

namespace sendolin {

/// The buttons of the client area whose handlers menu items run.
struct MainMenuButtons {
    QAbstractButton* load = nullptr;
    QAbstractButton* save = nullptr;
    QAbstractButton* exit = nullptr;
    QAbstractButton* read = nullptr;
    QAbstractButton* write = nullptr;
    QAbstractButton* backup = nullptr;
    QAbstractButton* restore = nullptr;
    QAbstractButton* help = nullptr;
};

class MainMenu;

/// What the items without a button of their own run.
struct MainMenuCommands {
    std::function<void()> open_received_copy;
    std::function<void()> recover_last_session;
    std::function<void()> export_channels;
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void()> find_channel;
    std::function<void()> order_like_image;
    std::function<void()> verify;
    std::function<void()> about;
    /// Parts of the window that own further items add them here: at the end
    /// of the File menu's file items, and of the Edit menu.
    std::function<void(MainMenu&, QMenu*)> add_file_items;
    std::function<void(MainMenu&, QMenu*)> add_edit_items;
};

/// The menu bar above the client area: it builds its menus and items,
/// connects them, keeps their enabled states and retitles them when the
/// language changes. Undo and redo are handed to the history, which names
/// them after the steps they take and enables them.
class MainMenu : public QObject {
    Q_OBJECT
  public:
    MainMenu(QMenuBar* bar, const MainMenuButtons& buttons, MainMenuCommands commands);

    QAction* undo_item() const { return undo_; }
    QAction* redo_item() const { return redo_; }
    QAction* find_item() const { return find_; }
    /// File → "recent files", for the load command to fill.
    QMenu* recent_files_menu() const { return recent_; }

    /// The recovery file of the last session is there to be opened.
    void set_recovery_available(bool available);
    /// Items that run or follow a button are enabled exactly when it is;
    /// "recover last session" when there is a recovery file.
    void update_actions();
    void retranslate(Language language);

    // For the parts that add items of their own: the items keep their
    // captions in both languages through the menu bar.
    /// A menu inside `parent`'s menu.
    QMenu* submenu(QMenu* parent, const char* name, const char* en, const char* de);
    /// An item that runs `handler`.
    QAction* item(QMenu* menu, const char* name, const char* en, const char* de,
                  std::function<void()> handler, const QKeySequence& shortcut = {});
    /// An item that clicks `button`: the same handler, and enabled when the
    /// button is.
    QAction* item(QMenu* menu, const char* name, const char* en, const char* de,
                  QAbstractButton* button, const QKeySequence& shortcut = {});
    /// Keeps `action` enabled exactly when `button` is, without clicking it.
    void follow(QAction* action, QAbstractButton* button);


  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build(const MainMenuButtons& buttons);
    QMenu* menu(const char* name, const char* en, const char* de);

    struct Caption {
        QObject* target; // a QMenu or a QAction
        const char* en;
        const char* de;
    };
    QMenuBar* bar_;
    MainMenuCommands commands_;
    std::vector<Caption> captions_;
    std::vector<std::pair<QAbstractButton*, QAction*>> mirrored_;
    Language language_ = Language::english;
    QAction* recover_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* find_ = nullptr;
    QMenu* recent_ = nullptr;
    bool recovery_available_ = false;
};

} // namespace sendolin
