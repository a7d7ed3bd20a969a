/*
 * Runs the recovery keeper from a repeating timer until the window closes. The model and the
 * unsaved state are held by reference and must outlive this object.
 */
#include "ui/main/recovery_autosave.h"

namespace sendolin {

namespace {
// Half the longest a change may wait, with room for the write itself.
constexpr int update_interval_ms = 1000;
} // namespace

RecoveryAutosave::RecoveryAutosave(const Model& model, const UnsavedChanges& unsaved,
                                   std::function<bool()> paused,
                                   std::function<void(const Message&)> report, QObject* parent)
    : QObject(parent), model_(model), unsaved_(unsaved), paused_(std::move(paused)),
      report_(std::move(report)), keeper_(model.state.start_dir) {
    timer_.setInterval(update_interval_ms);
    connect(&timer_, &QTimer::timeout, this, &RecoveryAutosave::update);
    timer_.start();
}

void RecoveryAutosave::update() {
    // An empty `paused` counts as not paused; a skipped update is made up by a later tick.
    if (paused_ && paused_()) return;
    if (auto error = keeper_.update(model_.rx, model_.state.receiver_type, unsaved_))
        if (report_) report_(*error);
}

void RecoveryAutosave::closing() {
    // Stopped first, so that no later tick can write the file again after the discard.
    timer_.stop();
    if (!unsaved_.changed(model_.rx, model_.state.receiver_type)) keeper_.discard();
}

} // namespace sendolin
