#include "serial/received_copies.h"

#include "image/image_file.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace sendolin {
namespace {

namespace fs = std::filesystem;

bool digits(const std::string& s, std::size_t from, std::size_t count) {
    if (from + count > s.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

/// Orders copies by their time and then their number; nothing for other files.
struct CopyKey {
    std::string stamp;
    unsigned long number = 1;
    bool operator<(const CopyKey& o) const {
        return stamp != o.stamp ? stamp < o.stamp : number < o.number;
    }
};

std::optional<CopyKey> copy_key(const std::string& name) {
    // YYYY-MM-DD_HHMMSS, then optionally _N, then .bin
    constexpr std::size_t stamp_size = 17;
    if (name.size() < stamp_size + 4 || name.compare(name.size() - 4, 4, ".bin") != 0)
        return std::nullopt;
    if (!digits(name, 0, 4) || name[4] != '-' || !digits(name, 5, 2) || name[7] != '-' ||
        !digits(name, 8, 2) || name[10] != '_' || !digits(name, 11, 6))
        return std::nullopt;
    CopyKey key{name.substr(0, stamp_size)};
    const std::string rest = name.substr(stamp_size, name.size() - 4 - stamp_size);
    if (rest.empty()) return key;
    if (rest.size() < 2 || rest[0] != '_' || !digits(rest, 1, rest.size() - 1) || rest.size() > 10)
        return std::nullopt;
    key.number = std::stoul(rest.substr(1));
    return key;
}

} // namespace

LocalTime local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::string received_folder(const std::string& settings_folder) {
    return core_name(native_path(settings_folder) / "received");
}

std::string received_copy_name(const LocalTime& t) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d%02d%02d.bin", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return name;
}

std::vector<std::string> received_copies(const std::string& settings_folder) {
    std::vector<std::pair<CopyKey, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(native_path(received_folder(settings_folder)), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = core_name(it->path().filename());
        if (const auto key = copy_key(name); key && it->is_regular_file(ec))
            found.emplace_back(*key, core_name(it->path()));
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [key, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

ReceivedCopy keep_received_copy(const std::string& settings_folder, const Bytes& image,
                                const LocalTime& when, std::size_t keep) {
    const fs::path folder = native_path(received_folder(settings_folder));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec && !fs::is_directory(folder)) {
        const std::string reason = ec.message();
        return {{},
                Message{"Cannot create " + core_name(folder) + ": " + reason,
                        core_name(folder) + " kann nicht angelegt werden: " + reason}};
    }
    const std::string name = received_copy_name(when);
    fs::path path = folder / name;
    for (int n = 2; fs::exists(path, ec); ++n)
        path = folder / (name.substr(0, name.size() - 4) + "_" + std::to_string(n) + ".bin");
    if (const auto error = write_file_atomically(core_name(path), image)) return {{}, error};

    const std::vector<std::string> copies = received_copies(settings_folder);
    for (std::size_t i = 0; i + keep < copies.size(); ++i)
        fs::remove(native_path(copies[i]), ec);
    return {core_name(path), std::nullopt};
}

} // namespace sendolin
