#pragma once

#include <QAction>
#include <QMenu>

namespace sendolin {

/// An item of a list's context menu, named as the control it stands for.
inline QAction* add_menu_item(QMenu& menu, const char* name, const char* caption) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace sendolin
