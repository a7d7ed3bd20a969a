#include "arguments.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <iostream>

namespace sendolin::tool {
namespace {

// Words travel through Qt as Latin-1, one character a byte, so that file
// names come back byte for byte whatever their encoding.
QString qt_word(const std::string& word) {
    return QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
}
std::string std_word(const QString& word) {
    return word.toLatin1().toStdString();
}

QString bare(const std::string& name) {
    return qt_word(name.substr(name.find_first_not_of('-')));
}
std::string dashed(const QString& bare_name) {
    return (bare_name.size() == 1 ? "-" : "--") + std_word(bare_name);
}

const OptionSyntax help_option{"-h, --help", "", "print this text and exit"};

std::string option_words(const OptionSyntax& o) {
    return o.value.empty() ? o.name : o.name + " " + o.value;
}

// Qt's own words for the two errors it finds besides unknown options.
std::string usage_error_text(const QCommandLineParser& parser) {
    if (!parser.unknownOptionNames().isEmpty())
        return "unknown option " + dashed(parser.unknownOptionNames().first());
    const QString text = parser.errorText();
    const qsizetype open = text.indexOf('\'');
    const qsizetype close = text.lastIndexOf('\'');
    const std::string name =
        open >= 0 && close > open ? std_word(text.mid(open + 1, close - open - 1)) : "";
    if (text.startsWith("Missing value after")) return "option " + name + " needs a value";
    if (text.startsWith("Unexpected value after")) return "option " + name + " takes no value";
    return std_word(text);
}

} // namespace

const std::string satellite_numbering =
    "Satellites count from 1 (1 to 50), as the window's view of all satellites shows them,\n"
    "in every option, script line and output.";

std::string usage_line(const CommandSyntax& syntax) {
    std::string line = "Usage: sendolin-tool " + syntax.name;
    if (!syntax.arguments.empty()) line += " " + syntax.arguments;
    std::vector<const OptionSyntax*> optional;
    for (const OptionSyntax& o : syntax.options)
        if (o.required)
            line += " " + option_words(o);
        else
            optional.push_back(&o);
    // A long list of choices is named once; the options below list them.
    if (optional.size() > 3)
        line += " [OPTIONS]";
    else
        for (const OptionSyntax* o : optional)
            line += " [" + option_words(*o) + "]";
    return line + "\n";
}

std::string usage_text(const CommandSyntax& syntax) {
    std::string text = usage_line(syntax);
    if (!syntax.description.empty()) text += "\n" + syntax.description;
    std::vector<OptionSyntax> options = syntax.options;
    options.push_back(help_option);
    std::size_t width = 0;
    for (const OptionSyntax& o : options)
        width = std::max(width, option_words(o).size());
    width = std::max<std::size_t>(width + 3, 17);
    text += "\nOptions:\n";
    for (const OptionSyntax& o : options) {
        std::string entry = "  " + option_words(o);
        entry += std::string(width - entry.size(), ' ');
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = o.help.find('\n', start);
            text += entry + o.help.substr(start, end - start) + "\n";
            if (end == std::string::npos) break;
            start = end + 1;
            entry = std::string(width, ' ');
        }
    }
    if (!syntax.notes.empty()) text += "\n" + syntax.notes;
    // Every help that speaks of satellites says how they are numbered.
    if (text.find("satellite") != std::string::npos) text += "\n" + satellite_numbering + "\n";
    return text;
}

std::optional<int> Arguments::parse(const CommandSyntax& syntax) {
    usage_ = usage_line(syntax) + "Try 'sendolin-tool " + syntax.name + " --help' for more.\n";
    QCommandLineParser parser;
    std::vector<QString> names;
    for (const OptionSyntax& o : syntax.options) {
        names.push_back(bare(o.name));
        parser.addOption(QCommandLineOption(names.back(), {}, qt_word(o.value)));
    }
    parser.addOption(QCommandLineOption(QStringList{"h", "help"}));
    QStringList words{"sendolin-tool"};
    for (const std::string& word : words_)
        words << qt_word(word);
    const bool parsed = parser.parse(words);
    const auto end = std::find(words_.begin(), words_.end(), "--");
    const bool help_asked = std::find(words_.begin(), end, "--help") != end ||
                            std::find(words_.begin(), end, "-h") != end;
    if (help_asked) {
        std::cout << usage_text(syntax);
        return exit_ok;
    }
    if (!parsed) return usage_error(usage_error_text(parser), usage_);
    for (const QString& name : names)
        if (parser.isSet(name)) given_.emplace_back(dashed(name), std_word(parser.value(name)));
    for (const QString& word : parser.positionalArguments())
        positional_.push_back(std_word(word));
    return std::nullopt;
}

bool Arguments::flag(const std::string& name) const {
    return std::any_of(given_.begin(), given_.end(),
                       [&](const auto& g) { return g.first == name; });
}

std::optional<std::string> Arguments::option(const std::string& name) const {
    for (const auto& [given, value] : given_)
        if (given == name) return value;
    return std::nullopt;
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

int usage_error(const std::string& text, const std::string& usage) {
    std::cerr << "sendolin-tool: " << text << "\n" << usage;
    return exit_usage;
}

int refused(const std::string& text) {
    std::cerr << "sendolin-tool: " << text << "\n";
    return exit_refused;
}

void wrote(const std::string& text) {
    std::cout << text << "\n";
}

} // namespace sendolin::tool
