#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sendolin::tool {

/// Writes indented JSON by hand. Keys and values are given in order; the
/// writer places the commas, the indentation and the string escapes. Strings
/// must be UTF-8.
class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    /// The key of the next member of the current object.
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view text);
    JsonWriter& number(long long value);
    /// A number already written as JSON text, such as "19.2".
    JsonWriter& number_text(std::string_view text);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    // Shorthands for one member.
    JsonWriter& field(std::string_view name, std::string_view text) {
        return key(name).string(text);
    }
    JsonWriter& field(std::string_view name, const char* text) { return key(name).string(text); }
    JsonWriter& field(std::string_view name, long long value) { return key(name).number(value); }
    JsonWriter& field(std::string_view name, int value) { return key(name).number(value); }
    JsonWriter& field(std::string_view name, unsigned value) { return key(name).number(value); }
    JsonWriter& flag(std::string_view name, bool value) { return key(name).boolean(value); }

    /// Ends the document with a newline.
    void finish();

  private:
    void before_value();
    void newline();
    JsonWriter& close(char bracket);

    struct Level {
        bool array;
        bool empty = true;
    };
    std::ostream& out_;
    std::vector<Level> levels_;
    bool after_key_ = false;
};

/// `text` as a quoted JSON string.
std::string json_quote(std::string_view text);

} // namespace sendolin::tool
