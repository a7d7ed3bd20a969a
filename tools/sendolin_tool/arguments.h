#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sendolin::tool {

/// Exit statuses of every command.
constexpr int exit_ok = 0;
constexpr int exit_refused = 1;
constexpr int exit_usage = 2;

/// One option a command accepts, as its usage text lists it.
struct OptionSyntax {
    std::string name;      // "--sat" or "-o"
    std::string value;     // "SLOT"; empty for a flag
    std::string help;      // lines joined with \n
    bool required = false; // shown without brackets in the usage line
};

/// What a command accepts; its usage text is made from this, so that the two
/// cannot disagree.
struct CommandSyntax {
    std::string name;        // "resave"
    std::string arguments;   // the positional arguments, "IN OUT"
    std::string description; // paragraphs between the usage line and the options
    std::vector<OptionSyntax> options;
    std::string notes; // paragraphs after the options
};

/// The sentence each help that speaks of satellites ends with.
extern const std::string satellite_numbering;

/// "Usage: sendolin-tool NAME ...", the description, the options and the notes.
std::string usage_text(const CommandSyntax& syntax);
/// The usage line alone, with a line feed.
std::string usage_line(const CommandSyntax& syntax);

/// The words after the command name, parsed against the command's syntax:
/// "--opt value" and "--opt=value" alike, options anywhere, "--" ends them.
class Arguments {
  public:
    explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

    /// Parses the words. Returns the exit status when the command is done
    /// already: exit_ok after printing the usage for --help or -h, exit_usage
    /// after an unknown option, a missing value or a value given to a flag.
    std::optional<int> parse(const CommandSyntax& syntax);

    /// True when the flag is present.
    bool flag(const std::string& name) const;
    /// The option's value (the last when given more than once); nothing when absent.
    std::optional<std::string> option(const std::string& name) const;
    /// An integer option; sets `error()` when it is not a whole number.
    std::optional<long> number_option(const std::string& name);
    /// The positional arguments.
    std::vector<std::string> positional() const { return positional_; }
    const std::string& error() const { return error_; }
    /// What a usage error prints after its message: the usage line and where
    /// the rest is.
    const std::string& usage() const { return usage_; }

  private:
    std::vector<std::string> words_;
    std::vector<std::string> positional_;
    std::vector<std::pair<std::string, std::string>> given_; // name, value
    std::string error_;
    std::string usage_;
};

/// Prints "sendolin-tool: <text>" and the usage hint on stderr; returns exit_usage.
int usage_error(const std::string& text, const std::string& usage);
/// Prints one line on stderr; returns exit_refused.
int refused(const std::string& text);
/// Prints the one line that says what a command wrote, on stdout.
void wrote(const std::string& text);

} // namespace sendolin::tool
