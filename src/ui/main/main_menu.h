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

/// The menu bar's menus and items with their English and German captions.
/// An item is one call; the language switch retitles them all.
class MainMenu : public QObject {
    Q_OBJECT
  public:
    explicit MainMenu(QMenuBar* bar);

    QMenu* menu(const char* name, const char* en, const char* de);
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

    void apply_language(Language language);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Caption {
        QObject* target; // a QMenu or a QAction
        const char* en;
        const char* de;
    };
    QMenuBar* bar_;
    std::vector<Caption> captions_;
    std::vector<std::pair<QAbstractButton*, QAction*>> mirrored_;
    Language language_ = Language::english;
};

} // namespace sendolin
