#include "settings/session_recovery.h"

#include "image/image_file.h"
#include "image/layout.h"
#include "image/rebuild.h"

#include <filesystem>
#include <memory>

namespace sendolin {

std::string recovery_path(const std::string& settings_folder) {
    return core_name(native_path(settings_folder) / "recovery.bin");
}

SavedForm saved_form(const Receiver& rx, int receiver_type) {
    auto copy = std::make_unique<Receiver>(rx);
    if (auto refusal = rebuild(*copy, receiver_type)) return {{}, std::move(refusal)};
    return {copy->image.substr(0, layout::image_size(copy->ci_flag)), std::nullopt};
}

void UnsavedChanges::mark_kept(const Receiver& rx, int receiver_type) {
    loaded_ = true;
    SavedForm form = saved_form(rx, receiver_type);
    if (form.refusal)
        baseline_.reset(); // nothing a save could write: any close keeps what it can
    else
        baseline_ = std::move(form.image);
}

bool UnsavedChanges::changed(const Receiver& rx, int receiver_type) const {
    if (!loaded_) return false;
    if (!baseline_) return true;
    return changed(saved_form(rx, receiver_type));
}

bool UnsavedChanges::changed(const SavedForm& now) const {
    if (!loaded_) return false;
    return !baseline_ || now.refusal || now.image != *baseline_;
}

std::optional<Message> write_recovery(const std::string& settings_folder, const Bytes& saved) {
    return write_file_atomically(recovery_path(settings_folder), saved);
}

std::optional<Message> RecoveryKeeper::update(const Receiver& rx, int receiver_type,
                                              const UnsavedChanges& unsaved) {
    if (!unsaved.loaded()) return std::nullopt;
    SavedForm now = saved_form(rx, receiver_type);
    if (!unsaved.changed(now)) {
        discard();
        return std::nullopt;
    }
    if (now.refusal || now.image == written_) return std::nullopt;
    if (auto error = write_recovery(folder_, now.image)) return reported(std::move(error));
    written_ = std::move(now.image);
    return reported(std::nullopt);
}

void RecoveryKeeper::discard() {
    if (!written_) return;
    std::error_code ignored;
    std::filesystem::remove(recovery_path(folder_), ignored);
    written_.reset();
}

std::optional<Message> RecoveryKeeper::reported(std::optional<Message> error) {
    const bool first = error && !failing_;
    failing_ = error.has_value();
    return first ? std::move(error) : std::nullopt;
}

} // namespace sendolin
