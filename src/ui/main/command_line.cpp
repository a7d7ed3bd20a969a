/*
 * Turns the program's words into either an exit status, with its text already printed, or the file
 * and screenshot folder to start with. The order of the checks decides which answer wins: help
 * first, then parse errors, then the version, then the number of files. No application object is
 * needed, so it can run before one exists.
 */
#include "ui/main/command_line.h"

#include "model/app_state.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace sendolin {
namespace {

const char* const usage_line = "Usage: sendolin [FILE]\n";

const char* const help_text =
    "Usage: sendolin [FILE]\n"
    "\n"
    "Edits the channel and settings memory of satellite receivers. FILE, when\n"
    "given, is loaded at the start as the \"load\" button loads it.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this text and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Exit status: 0 when the window was closed, 2 usage error.\n";

EditorCommandLine usage_error(const QString& text) {
    // encodeName() undoes the decodeName() the words went through, so a file name or option is
    // printed in the encoding it came in.
    std::fprintf(stderr, "sendolin: %s\n%sTry 'sendolin --help' for more.\n",
                 QFile::encodeName(text).constData(), usage_line);
    return {2, {}, {}};
}

} // namespace

EditorCommandLine parse_editor_command_line(int argc, char* argv[]) {
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QFile::decodeName(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    QCommandLineOption screenshots("screenshots", {}, "DIR");
    screenshots.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(screenshots);

    // parse() only reports failure, where process() would print and exit by itself; the result is
    // held back until help has been looked for.
    const bool parsed = parser.parse(words);
    // --help wins over any other word, as it does for sendolin-tool.
    const qsizetype end = words.indexOf("--");
    // Words after "--" are file names: for "sendolin -- --help" end is 1, only the program name is
    // searched, and --help becomes FILE.
    const QStringList before_end = end < 0 ? words : words.mid(0, end);
    if (before_end.contains("--help") || before_end.contains("-h")) {
        std::fputs(help_text, stdout);
        return {0, {}, {}};
    }
    if (!parsed) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            // The parser gives names without dashes. "--foo" is reported as --foo, while "-foo" is
            // read as single letters and reported as -f.
            return usage_error("unknown option " + QString(name.size() == 1 ? "-" : "--") + name);
        }
        // Qt's words for the other errors, said as sendolin-tool says them.
        const QString text = parser.errorText();
        // Takes what stands between the first pair of quotes: "Missing value after
        // '--screenshots'." gives --screenshots.
        const QString name = text.section('\'', 1, 1);
        if (text.startsWith("Missing value after"))
            return usage_error("option " + name + " needs a value");
        if (text.startsWith("Unexpected value after"))
            return usage_error("option " + name + " takes no value");
        return usage_error(text);
    }
    // Checked after the errors, so --version next to an unknown option is still a usage error.
    if (parser.isSet(version)) {
        std::printf("sendolin %s\n", version_text);
        return {0, {}, {}};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) return usage_error("only one FILE, not " + QString::number(files.size()));
    EditorCommandLine result;
    // value(0) gives an empty string when no FILE was named.
    result.file = files.value(0);
    result.screenshot_dir = parser.value(screenshots);
    return result;
}

} // namespace sendolin
