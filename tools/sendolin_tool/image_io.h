#pragma once

#include "arguments.h"
#include "image_dump.h"

#include "image/image_file.h"
#include "image/message.h"
#include "image/receiver_type.h"

#include <optional>
#include <string>

namespace sendolin::tool {

/// The path that means standard input or standard output.
inline bool is_standard_stream(const std::string& path) {
    return path == "-";
}
/// How messages name a path: "<stdin>" for "-".
std::string input_name(const std::string& path);
/// The whole file, or standard input for "-"; refused past `limit` bytes.
FileBytes read_input(const std::string& path, std::size_t limit);

/// Reads the file (standard input for "-") as "load" does: its size decides the variant.
std::optional<Message> load(const std::string& path, LoadedImage& loaded);
/// The same into a receiver alone, without decoding it.
std::optional<Message> read_image(Receiver& rx, const std::string& path);

/// Parses --receiver; 0 when absent. Returns false on a bad value.
bool receiver_option(Arguments& args, int& receiver_type);
std::string receiver_error(const Arguments& args);

/// The one line a refusal prints: the core's messages may span lines.
std::string one_line(const std::string& text);
/// Names the file unless the message already does.
std::string about(const std::string& path, const Message& message);

/// One line on what the decoding cut: how many lists, and the first of them.
std::string cut_summary(const DecodeReport& report);
/// "OUT (147648 bytes, AD)": the file an image was saved into, for the line
/// that says what a command wrote.
std::string written_image(const Receiver& rx, const std::string& path);
/// Where a saved image goes: a folder receives the file under IN's name.
std::string output_path(const std::string& in, const std::string& out);

} // namespace sendolin::tool
