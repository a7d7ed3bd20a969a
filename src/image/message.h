#pragma once

#include <string>
#include <utility>

namespace sendolin {

/// The interface language: 0 English, 1 German.
enum class Language : int { english = 0, german = 1 };

/// A text the program composes, in both interface languages (UTF-8).
struct Message {
    std::string en;
    std::string de;

    const std::string& in(Language language) const {
        return language == Language::german ? de : en;
    }
    bool empty() const { return en.empty() && de.empty(); }
};

/// A refusal's message, both forms written at the place that refuses.
inline Message refusal(std::string en, std::string de) {
    return {std::move(en), std::move(de)};
}

/// A count, row or slot number inside a message: the same in both languages.
template <class Integer> std::string number(Integer n) {
    return std::to_string(n);
}

/// Picks the English or the German form at the place of use.
inline const char* pick(Language language, const char* en, const char* de) {
    return language == Language::german ? de : en;
}

} // namespace sendolin
