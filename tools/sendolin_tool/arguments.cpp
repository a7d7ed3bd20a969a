#include "arguments.h"

#include <algorithm>
#include <iostream>

namespace sendolin::tool {

bool Arguments::flag(const std::string& name) {
    const auto it = std::find(words_.begin(), words_.end(), name);
    if (it == words_.end()) return false;
    words_.erase(it);
    return true;
}

std::optional<std::string> Arguments::option(const std::string& name) {
    const auto it = std::find(words_.begin(), words_.end(), name);
    if (it == words_.end()) return std::nullopt;
    if (it + 1 == words_.end()) {
        error_ = "option " + name + " needs a value";
        words_.erase(it);
        return std::nullopt;
    }
    std::string value = *(it + 1);
    words_.erase(it, it + 2);
    return value;
}

std::optional<long> Arguments::number_option(const std::string& name) {
    const auto text = option(name);
    if (!text) return std::nullopt;
    try {
        std::size_t used = 0;
        const long value = std::stol(*text, &used);
        if (used == text->size()) return value;
    } catch (...) {
    }
    error_ = "option " + name + " needs a whole number, not \"" + *text + "\"";
    return std::nullopt;
}

std::vector<std::string> Arguments::positional() {
    for (const std::string& word : words_)
        if (word.size() > 1 && word[0] == '-' && error_.empty()) error_ = "unknown option " + word;
    return words_;
}

int usage_error(const std::string& text, const std::string& usage) {
    std::cerr << "sendolin-tool: " << text << "\n" << usage;
    return exit_usage;
}

int refused(const std::string& text) {
    std::cerr << "sendolin-tool: " << text << "\n";
    return exit_refused;
}

} // namespace sendolin::tool
