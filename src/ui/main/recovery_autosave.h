#pragma once

#include "image/message.h"
#include "model/app_state.h"
#include "settings/session_recovery.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace sendolin {

/// Brings the recovery file up to date once a second while the window runs,
/// so that a crash or a kill loses at most the last second or two of edits.
/// Nothing is written while `paused` says a transfer holds the model.
class RecoveryAutosave : public QObject {
  public:
    RecoveryAutosave(const Model& model, const UnsavedChanges& unsaved,
                     std::function<bool()> paused, std::function<void(const Message&)> report,
                     QObject* parent);

    /// One update now: write, remove or leave the file.
    void update();
    /// A clean close: no more updates, and the file this run wrote goes when
    /// nothing is unsaved (the close keeps unsaved edits itself).
    void closing();

  private:
    const Model& model_;
    const UnsavedChanges& unsaved_;
    std::function<bool()> paused_;
    std::function<void(const Message&)> report_;
    RecoveryKeeper keeper_;
    QTimer timer_;
};

} // namespace sendolin
