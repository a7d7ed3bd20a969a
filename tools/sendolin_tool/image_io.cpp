#include "image_io.h"

#include "image/decode.h"
#include "image/image_file.h"
#include "image/layout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace sendolin::tool {

std::string one_line(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() != ' ') line += "; ";
        } else {
            line += c;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';'))
        line.pop_back();
    return line;
}

std::string about(const std::string& path, const Message& message) {
    const std::string text = one_line(message.en);
    return text.find(path) == std::string::npos ? path + ": " + text : text;
}

std::string input_name(const std::string& path) {
    return is_standard_stream(path) ? "<stdin>" : path;
}

FileBytes read_input(const std::string& path, std::size_t limit) {
    if (!is_standard_stream(path)) return read_whole_file(path, limit);
    FileBytes file;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        file.bytes.append(buffer, got);
        if (file.bytes.size() > limit) {
            file.bytes.clear();
            const std::string n = std::to_string(limit);
            file.error = Message{"<stdin> holds more than " + n + " bytes",
                                 "<stdin> enthält mehr als " + n + " Bytes"};
            return file;
        }
    }
    if (std::ferror(stdin)) {
        file.bytes.clear();
        file.error = Message{std::string("<stdin>: ") + std::strerror(errno),
                             std::string("<stdin>: ") + std::strerror(errno)};
    }
    return file;
}

std::optional<Message> read_image(Receiver& rx, const std::string& path) {
    FileBytes file = read_input(path, layout::image_buffer_size);
    if (file.error) return file.error;
    rx.ci_flag = layout::ci_flag_of_file_size(file.bytes.size());
    rx.image.replace(0, file.bytes.size(), file.bytes);
    return std::nullopt;
}

std::optional<Message> load(const std::string& path, LoadedImage& loaded) {
    FileBytes file = read_input(path, layout::image_buffer_size);
    if (file.error) return file.error;
    loaded.path = input_name(path);
    loaded.file_size = file.bytes.size();
    loaded.rx.ci_flag = layout::ci_flag_of_file_size(file.bytes.size());
    loaded.rx.image.replace(0, file.bytes.size(), file.bytes);
    loaded.report = decode_image(loaded.rx);
    return std::nullopt;
}

bool receiver_option(Arguments& args, int& receiver_type) {
    const auto value = args.number_option("--receiver");
    if (!args.error().empty()) return false;
    if (!value) return true;
    if (*value < no_receiver_type || *value > highest_receiver_type) return false;
    receiver_type = static_cast<int>(*value);
    return true;
}

std::string receiver_error(const Arguments& args) {
    return args.error().empty() ? "--receiver takes a receiver type from 0 to " +
                                      std::to_string(highest_receiver_type)
                                : args.error();
}

std::string cut_summary(const DecodeReport& report) {
    std::string first = report.describe().en;
    first = first.substr(0, first.find('\n'));
    if (!first.empty() && first.back() == '.') first.pop_back();
    const std::size_t lists = report.cuts.size() + (report.analog_entries_past_buffer > 0 ? 1 : 0);
    std::string text = lists == 1
                           ? first
                           : std::to_string(lists) +
                                 " lists are longer than the editor holds (first: " + first + ")";
    return text + "; saved with these lists cut";
}

std::string output_path(const std::string& in, const std::string& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(native_path(out), ec)) return out;
    return core_name(native_path(out) / native_path(in).filename());
}

std::string written_image(const Receiver& rx, const std::string& path) {
    const std::size_t size = layout::image_size(rx.ci_flag);
    return path + " (" + std::to_string(size) + " bytes, " + (rx.ci_flag ? "CI" : "AD") + ")";
}

} // namespace sendolin::tool
