#include "image/image_file.h"

#include "image/layout.h"

namespace sendolin {

FileBytes read_whole_file(const std::string& path, std::size_t limit) {
    FileRead file = read_regular_file(path, limit);
    if (file.status == ReadStatus::too_large)
        return {{},
                Message{path + " is larger than " + std::to_string(limit) +
                            " bytes, so it is no receiver image. Nothing was loaded.",
                        path + " ist größer als " + std::to_string(limit) +
                            " Bytes und damit kein Receiver-Image. Es wurde nichts geladen."}};
    return {std::move(file.bytes), std::move(file.error)};
}

std::optional<Message> read_image_file(Receiver& rx, const std::string& path) {
    FileBytes file = read_whole_file(path, layout::image_buffer_size);
    if (file.error) return file.error;
    rx.ci_flag = layout::ci_flag_of_file_size(file.bytes.size());
    rx.image.replace(0, file.bytes.size(), file.bytes);
    return std::nullopt;
}

std::optional<Message> read_restore_file(Receiver& rx, const std::string& path,
                                         const std::string& shown_name) {
    FileRead file = read_regular_file(path, layout::image_buffer_size);
    if (file.status == ReadStatus::too_large) {
        const std::string n = std::to_string(file.size),
                          limit = std::to_string(layout::image_buffer_size);
        return Message{shown_name + " holds " + n + " bytes, more than the " + limit +
                           " bytes of the receiver's memory buffer. Nothing was sent.",
                       shown_name + " enthält " + n + " Bytes, mehr als die " + limit +
                           " Bytes des Speicherpuffers des Receivers. Es wurde nichts gesendet."};
    }
    if (file.error) return file.error;
    rx.ci_flag = layout::ci_flag_of_file_size(file.bytes.size());
    rx.image.replace(0, file.bytes.size(), file.bytes);
    return std::nullopt;
}

std::optional<Message> write_image_file(const Receiver& rx, const std::string& path,
                                        KeepBak keep_bak) {
    return save_file(path, rx.image.substr(0, layout::image_size(rx.ci_flag)), keep_bak);
}

} // namespace sendolin
