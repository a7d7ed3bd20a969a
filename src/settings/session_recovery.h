#pragma once

#include "image/edit_tables.h"
#include "image/message.h"

#include <optional>
#include <string>

namespace sendolin {

/// `settings_folder` + "/recovery.bin": the edits a close left unsaved.
std::string recovery_path(const std::string& settings_folder);

/// What a save of `rx` would write now, from a copy, so that neither `image`
/// nor the tables change. Empty with the refusal when the lists do not fit.
struct SavedForm {
    Bytes image;
    std::optional<Message> refusal;
};
SavedForm saved_form(const Receiver& rx, int receiver_type);

/// Knows whether the image or the edit tables changed since the last load,
/// read or save, by comparing what a save would write with what it would
/// have written then. Edits that are undone by hand count as no change.
class UnsavedChanges {
  public:
    /// After a load, read or save: the model as it stands is kept.
    void mark_kept(const Receiver& rx, int receiver_type);
    /// After recovering edits: they count as unsaved until a save.
    void mark_unsaved() {
        loaded_ = true;
        baseline_.reset();
    }
    bool loaded() const { return loaded_; }
    /// True when a save would now write something else than it would have
    /// at the last load, read or save; false while nothing is loaded.
    bool changed(const Receiver& rx, int receiver_type) const;
    /// The same for a form already made.
    bool changed(const SavedForm& now) const;

  private:
    bool loaded_ = false;
    std::optional<Bytes> baseline_;
};

/// Writes `saved` as the recovery file, whole or not at all.
std::optional<Message> write_recovery(const std::string& settings_folder, const Bytes& saved);

/// Keeps the recovery file current while the user edits, so that a crash
/// loses only what changed since the last update.
class RecoveryKeeper {
  public:
    explicit RecoveryKeeper(std::string settings_folder) : folder_(std::move(settings_folder)) {}

    /// Writes what a save would write when it holds unsaved edits and the
    /// file does not hold them yet; removes the file this run wrote once
    /// nothing is unsaved (after a save, or edits undone by hand). A file of
    /// an earlier run is never removed. Lists that do not fit leave the file
    /// as it is. A failure is returned once, until an update succeeds again.
    std::optional<Message> update(const Receiver& rx, int receiver_type,
                                  const UnsavedChanges& unsaved);
    /// For a clean close that keeps no edits: the file this run wrote goes.
    void discard();
    /// What this run last wrote to the recovery file, if it is still there.
    const std::optional<Bytes>& written() const { return written_; }

  private:
    std::optional<Message> reported(std::optional<Message> error);

    std::string folder_;
    std::optional<Bytes> written_;
    bool failing_ = false;
};

} // namespace sendolin
