#include "commands.h"
#include "image_io.h"

#include "editing/edit_script.h"
#include "editing/edit_session.h"
#include "editing/list_operations.h"
#include "image/image_file.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "import/list_reference_order.h"

#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

namespace sendolin::tool {
namespace {

/// The script language's lines with their examples, for the notes of edit's usage.
std::string script_lines_text() {
    std::ostringstream out;
    out << "Lines:\n";
    for (const ScriptCommand& command : script_commands()) {
        out << "\n  " << command.name;
        if (command.argument_words > 0) out << " " << command.arguments;
        out << "\n";
        std::istringstream lines(command.description);
        for (std::string line; std::getline(lines, line);)
            out << "      " << line << "\n";
        out << "      example: " << command.example << "\n";
    }
    return out.str();
}

CommandSyntax edit_syntax() {
    return {"edit",
            "IMAGE [SCRIPT | -]",
            "Loads IMAGE as the editor's \"load\" does, runs the edit script SCRIPT (a\n"
            "file; standard input for - or when SCRIPT is left out) as the main window's\n"
            "lists and menus and the value editor would, then saves OUT as \"save\"\n"
            "does. An existing OUT is replaced; a folder receives the file under\n"
            "IMAGE's name.\n",
            {{"-o", "OUT", "the image to write", true},
             {"--receiver", "N",
              "receiver type 0 (none) to 8 at the start, as in the\n"
              "configuration; choose cmb_receiver changes it for the\n"
              "lines after it and the save"}},
            "The script starts where a load leaves the window: the view of all\n"
            "satellites with satellite 1 selected (AD image), or the digital view with its\n"
            "first satellite (CI image). One command a line; # starts a comment\n"
            "(except in the text of type); words are separated by blanks. A line the\n"
            "window would not allow (a hidden or disabled item or control, a\n"
            "satellite or row not shown, a full list, a number box holding no\n"
            "integer) stops the script: stderr names the line, the exit status is 1\n"
            "and OUT is not written.\n"
            "\n" +
                script_lines_text()};
}

const CommandSyntax duplicates_syntax{
    "duplicates",
    "IMAGE",
    "Lists the groups that \"find duplicates\" selects, for every satellite\n"
    "and both digital lists: channels with the same transponder, video PID\n"
    "and audio PID. One group a line, rows from 1:\n"
    "\n"
    "  sat 4 tv: 2 5 9\n"
    "\n"
    "Prints \"no duplicates\" when there are none.\n",
    {},
    ""};

/// A script line as a message shows it: control characters, which would
/// move the cursor or ring, written as escapes.
std::string escaped(const std::string& line) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\t')
            out += "\\t";
        else if (ch == '\r')
            out += "\\r";
        else if (byte < 0x20 || byte == 0x7F)
            out += std::string("\\x") + digits[byte >> 4] + digits[byte & 0xF];
        else
            out += ch;
    }
    return out;
}

/// A script is a few lines; the limit only stops a wrong input early, a
/// file or an endless stream on standard input alike.
constexpr std::size_t script_limit = std::size_t{64} << 20;

/// The script's text; false with `error` set when it cannot be read.
bool read_script(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
        char piece[1 << 16];
        while (std::cin.read(piece, sizeof piece) || std::cin.gcount() > 0) {
            text.append(piece, static_cast<std::size_t>(std::cin.gcount()));
            if (text.size() > script_limit) {
                error = "<stdin>: the script is larger than " + std::to_string(script_limit) +
                        " bytes; nothing was edited";
                return false;
            }
        }
        if (std::cin.bad()) {
            error = "<stdin>: the script cannot be read";
            return false;
        }
        return true;
    }
    FileRead file = read_regular_file(path, script_limit);
    if (file.error) {
        // The reader's own words say why: missing, a folder, too large, or the system's reason.
        error = file.status == ReadStatus::not_found ? path + ": the script was not found"
                                                     : about(path, *file.error);
        return false;
    }
    text = std::move(file.bytes);
    return true;
}

} // namespace

int edit_command(Arguments args) {
    if (const auto done = args.parse(edit_syntax())) return *done;
    const std::string& usage = args.usage();
    int receiver_type = 0;
    if (!receiver_option(args, receiver_type)) return usage_error(receiver_error(args), usage);
    const auto out_option = args.option("-o");
    const auto words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), usage);
    if (!out_option) return usage_error("edit needs -o OUT", usage);
    if (words.empty() || words.size() > 2)
        return usage_error("edit takes IMAGE and at most one SCRIPT", usage);
    const std::string& in = words[0];
    const std::string script_path = words.size() == 2 ? words[1] : "-";
    const std::string script_name = script_path == "-" ? "<stdin>" : script_path;
    if (is_standard_stream(in) && script_path == "-")
        return usage_error("standard input holds IMAGE, so SCRIPT must be a file", usage);
    const std::string out = output_path(in, *out_option);

    std::unique_ptr<Model> model;
    {
        auto loaded = std::make_unique<LoadedImage>();
        if (auto refusal = load(in, *loaded)) return refused(about(in, *refusal));
        if (!loaded->report.clean())
            std::cerr << "sendolin-tool: warning: " << in << ": " << cut_summary(loaded->report)
                      << "\n";
        // The model takes over the loaded tables: making a second set costs
        // as much as the load.
        model = std::make_unique<Model>(Model{std::move(loaded->rx), AppState{}});
    }
    model->state.receiver_type = receiver_type;

    std::string script;
    std::string error;
    if (!read_script(script_path, script, error)) return refused(error);

    EditSession session(*model);
    session.set_list_orderer(
        [](EditTables& tables, bool ci_flag, const std::string& path) -> std::optional<Message> {
            Message refusal;
            const std::optional<ReferenceList> list = read_reference_list(path, refusal);
            if (!list) return refusal;
            std::cout << order_like_list(tables, ci_flag, *list).summary(tables).en;
            return std::nullopt;
        });
    if (const auto stop = run_script(session, script))
        return refused(script_name + ":" + std::to_string(stop->line) + ": \"" +
                       escaped(stop->text) + "\": " + one_line(stop->reason.en));

    // The save runs with the receiver type the script's configuration left.
    if (auto refusal = rebuild(model->rx, model->state.receiver_type))
        return refused(in + ": " + one_line(refusal->en));
    if (auto refusal = write_image_file(model->rx, out)) return refused(about(out, *refusal));
    wrote("wrote " + written_image(model->rx, out));
    return exit_ok;
}

int duplicates_command(Arguments args) {
    if (const auto done = args.parse(duplicates_syntax)) return *done;
    const std::string& usage = args.usage();
    const auto words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), usage);
    if (words.size() != 1) return usage_error("duplicates takes one IMAGE", usage);
    auto loaded = std::make_unique<LoadedImage>();
    if (auto refusal = load(words[0], *loaded)) return refused(about(words[0], *refusal));

    bool any = false;
    for (int slot = 0; slot < layout::satellite_slots; ++slot)
        for (bool radio : {false, true})
            for (const std::vector<int>& group : duplicate_groups(loaded->rx.tables, slot, radio)) {
                std::cout << "sat " << slot + 1 << (radio ? " radio:" : " tv:");
                for (int row : group)
                    std::cout << " " << row + 1;
                std::cout << "\n";
                any = true;
            }
    if (!any) std::cout << "no duplicates\n";
    return exit_ok;
}

} // namespace sendolin::tool
