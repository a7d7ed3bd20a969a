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
    const SavedForm now = saved_form(rx, receiver_type);
    return now.refusal || now.image != *baseline_;
}

std::optional<Message> write_recovery(const std::string& settings_folder, const Bytes& saved) {
    return write_file_atomically(recovery_path(settings_folder), saved);
}

} // namespace sendolin
