#include "settings/settings_file.h"

#include "image/image_file.h"
#include "image/receiver_type.h"

#include <climits>
#include <string_view>
#include <vector>

namespace sendolin {

namespace {

constexpr std::size_t settings_file_limit = 1 << 20; // a real file is well under 1 KiB

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += ch;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool parse_decimal(const std::string& text, int& value) {
    if (text.empty()) return false;
    long long v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
        if (v > INT_MAX) return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool parse_hex(const std::string& text, std::uint32_t& value) {
    if (text.empty() || text.size() > 8) return false;
    std::uint32_t v = 0;
    for (char ch : text) {
        unsigned digit;
        if (ch >= '0' && ch <= '9')
            digit = static_cast<unsigned>(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
            digit = static_cast<unsigned>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
            digit = static_cast<unsigned>(ch - 'A' + 10);
        else
            return false;
        v = (v << 4) | digit;
    }
    value = v;
    return true;
}

std::string hex_colour(std::uint32_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
    return text;
}

/// Only the last character of these lines counts; "0" means on (German).
bool last_is_zero(const std::string& line) {
    return !line.empty() && line.back() == '0';
}

Message number_error(std::size_t line_number, const std::string& value, bool hex) {
    const std::string n = std::to_string(line_number);
    if (hex)
        return {"Settings file, line " + n + ": \"" + value +
                    "\" is not a valid hexadecimal colour.",
                "Einstellungsdatei, Zeile " + n + ": \"" + value +
                    "\" ist keine gültige hexadezimale Farbe."};
    return {"Settings file, line " + n + ": \"" + value + "\" is not a valid number.",
            "Einstellungsdatei, Zeile " + n + ": \"" + value + "\" ist keine gültige Zahl."};
}

const char* const colour_keys[] = {
    "col_scr=",     "col_ana=",     "col_dig=",      "col_bot=",  "col_horlow=",
    "col_horhigh=", "col_vertlow=", "col_verthigh=", "col_chor=", "col_cvert="};

std::uint32_t& colour_field(Colours& c, std::size_t i) {
    std::uint32_t* fields[] = {&c.col_scr,    &c.col_ana,     &c.col_dig,     &c.col_bot,
                               &c.col_horlow, &c.col_horhigh, &c.col_vertlow, &c.col_verthigh,
                               &c.col_chor,   &c.col_cvert};
    return *fields[i];
}

std::uint32_t colour_value(const Colours& c, std::size_t i) {
    const std::uint32_t fields[] = {c.col_scr,    c.col_ana,     c.col_dig,     c.col_bot,
                                    c.col_horlow, c.col_horhigh, c.col_vertlow, c.col_verthigh,
                                    c.col_chor,   c.col_cvert};
    return fields[i];
}

constexpr std::size_t colour_count = sizeof colour_keys / sizeof colour_keys[0];

std::string device_key(int n) {
    return "com" + std::to_string(n) + "_device=";
}

bool starts_with(const std::string& line, const std::string& key) {
    return line.compare(0, key.size(), key) == 0;
}

/// A line break inside a value would split it into a line of its own.
std::string single_line(const std::string& value) {
    const auto end = value.find_first_of("\r\n");
    return end == std::string::npos ? value : value.substr(0, end);
}

} // namespace

SettingsReadResult read_settings_text(const std::string& text, AppState& state) {
    SettingsReadResult result;
    // Each line that cannot be read is skipped on its own, so that one bad
    // line costs its own setting and not the ones below it.
    std::vector<Message> problems;
    // An editor may have saved the file with a UTF-8 byte order mark.
    const std::string_view bom = "\xEF\xBB\xBF";
    const bool has_bom = text.compare(0, bom.size(), bom) == 0;
    const std::vector<std::string> lines = split_lines(has_bom ? text.substr(bom.size()) : text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t line_number = i + 1;
        auto rest = [&](const std::string& key) { return line.substr(key.size()); };
        auto decimal = [&](const std::string& key, int& value) {
            if (!parse_decimal(rest(key), value)) {
                problems.push_back(number_error(line_number, rest(key), false));
                return false;
            }
            return true;
        };
        auto serial_time = [&](const std::string& key, int& field) {
            int v = 0;
            if (!starts_with(line, key) || !decimal(key, v)) return;
            if (!is_serial_time(v)) {
                const std::string n = std::to_string(line_number);
                const std::string most = std::to_string(max_serial_time_ms);
                problems.push_back(
                    {"Settings file, line " + n + ": " + line + " is more than " + most + " ms.",
                     "Einstellungsdatei, Zeile " + n + ": " + line + " ist mehr als " + most +
                         " ms."});
                return;
            }
            field = v;
        };

        if (starts_with(line, "language=") && last_is_zero(line)) {
            state.language = Language::german;
            result.switch_to_german = true;
        }
        if (starts_with(line, "filepath=")) state.filepath = rest("filepath=");
        for (std::size_t c = 0; c < colour_count; ++c) {
            if (!starts_with(line, colour_keys[c])) continue;
            std::uint32_t v = 0;
            if (parse_hex(rest(colour_keys[c]), v))
                colour_field(state.colours, c) = v;
            else
                problems.push_back(number_error(line_number, rest(colour_keys[c]), true));
        }
        if (starts_with(line, "dvb_path=")) state.dvb_path = rest("dvb_path=");
        int type = 0;
        if (starts_with(line, "receiver=") && decimal("receiver=", type)) {
            if (is_receiver_type(type)) {
                state.receiver_type = type;
            } else {
                const std::string n = std::to_string(line_number);
                const std::string highest = std::to_string(highest_receiver_type);
                problems.push_back(
                    {"Settings file, line " + n + ": receiver type " + std::to_string(type) +
                         " is unknown (0 to " + highest + ").",
                     "Einstellungsdatei, Zeile " + n + ": Receivertyp " + std::to_string(type) +
                         " ist unbekannt (0 bis " + highest + ")."});
            }
        }
        if (starts_with(line, "com_flush=") && last_is_zero(line)) state.serial.com_flush = true;
        if (starts_with(line, "com_toggle=") && last_is_zero(line)) state.serial.com_toggle = true;
        serial_time("com_sleep=", state.serial.com_sleep);
        serial_time("com_inputtimeout=", state.serial.com_inputtimeout);
        serial_time("com_pollingdelay=", state.serial.com_pollingdelay);
        for (int n = 1; n <= com_buttons; ++n)
            if (starts_with(line, device_key(n)))
                state.serial.com_device[static_cast<std::size_t>(n - 1)] = rest(device_key(n));
        if (starts_with(line, "keep_bak=")) state.keep_bak = !last_is_zero(line);
    }
    if (!problems.empty()) {
        Message warning;
        for (const Message& problem : problems) {
            warning.en += problem.en + "\n";
            warning.de += problem.de + "\n";
        }
        warning.en += problems.size() == 1
                          ? "The line was skipped, so its setting keeps its default; the file is "
                            "kept as vorlak.reg.bak when the settings are written."
                          : "The lines were skipped, so their settings keep their defaults; the "
                            "file is kept as vorlak.reg.bak when the settings are written.";
        warning.de += problems.size() == 1
                          ? "Die Zeile wurde übersprungen, ihre Einstellung behält die Vorgabe; "
                            "die Datei wird beim Schreiben der Einstellungen als vorlak.reg.bak "
                            "aufbewahrt."
                          : "Die Zeilen wurden übersprungen, ihre Einstellungen behalten die "
                            "Vorgaben; die Datei wird beim Schreiben der Einstellungen als "
                            "vorlak.reg.bak aufbewahrt.";
        result.error = std::move(warning);
        result.keep_original = true;
    }
    return result;
}

SettingsReadResult read_settings_file(const std::string& path, AppState& state) {
    FileRead file = read_regular_file(path, settings_file_limit);
    if (file.status == ReadStatus::not_found) return {};
    if (file.status == ReadStatus::too_large) {
        const std::string limit = std::to_string(settings_file_limit);
        SettingsReadResult result;
        result.error = Message{
            path + " is larger than " + limit +
                " bytes, so it is no settings file: the defaults are used, and the file is kept "
                "as vorlak.reg.bak when the settings are written.",
            path + " ist größer als " + limit +
                " Bytes und damit keine Einstellungsdatei: es gelten die Vorgaben, und die Datei "
                "wird beim Schreiben der Einstellungen als vorlak.reg.bak aufbewahrt."};
        result.keep_original = true;
        return result;
    }
    if (file.error) return {false, file.error};
    return read_settings_text(file.bytes, state);
}

std::string write_settings_text(const AppState& state) {
    const SerialSettings& serial = state.serial;
    std::string text;
    auto line = [&](const std::string& key, const std::string& value) {
        text += key + single_line(value) + "\r\n";
    };
    line("language=", state.language == Language::german ? "0" : "1");
    line("filepath=", state.filepath);
    for (std::size_t c = 0; c < colour_count; ++c)
        line(colour_keys[c], hex_colour(colour_value(state.colours, c)));
    line("dvb_path=", state.dvb_path);
    line("receiver=", std::to_string(state.receiver_type));
    line("com_flush=", serial.com_flush ? "0" : "1");
    line("com_toggle=", serial.com_toggle ? "0" : "1");
    line("com_sleep=", std::to_string(serial.com_sleep));
    line("com_inputtimeout=", std::to_string(serial.com_inputtimeout));
    line("com_pollingdelay=", std::to_string(serial.com_pollingdelay));
    for (int n = 1; n <= com_buttons; ++n) {
        const std::string& device = serial.com_device[static_cast<std::size_t>(n - 1)];
        if (!device.empty()) line(device_key(n), device);
    }
    line("keep_bak=", state.keep_bak ? "1" : "0");
    return text;
}

std::optional<Message> write_settings_file(const std::string& path, const AppState& state) {
    // Looked at again now, not remembered from the start: whatever is there
    // that the reader could not take is kept for the user to look at.
    AppState scratch;
    const KeepBak keep =
        read_settings_file(path, scratch).keep_original ? KeepBak::yes : KeepBak::no;
    return save_file(path, write_settings_text(state), keep);
}

std::string settings_path(const std::string& start_dir) {
    if (start_dir.empty()) return "vorlak.reg";
#ifdef _WIN32
    if (start_dir.back() == '/' || start_dir.back() == '\\') return start_dir + "vorlak.reg";
    return start_dir + "\\vorlak.reg";
#else
    if (start_dir.back() == '/') return start_dir + "vorlak.reg";
    return start_dir + "/vorlak.reg";
#endif
}

} // namespace sendolin
