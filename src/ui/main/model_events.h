#pragma once

#include <QObject>

namespace sendolin {

/// What the parts of the main window follow instead of being refreshed by
/// whoever changed the model. Direct connections run in the order they were
/// made, so the parts show a load in the order the window connected them.
class ModelEvents : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  signals:
    /// A load, a read from the receiver or a recovery has decoded a new image.
    void loaded();
    /// A step, an undo, a redo or a new history has changed the model.
    void changed();
};

} // namespace sendolin
