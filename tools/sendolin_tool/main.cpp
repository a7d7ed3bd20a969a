#include "model/app_state.h"
#include "commands.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace sendolin::tool;

struct Command {
    const char* name;
    int (*run)(Arguments);
    const char* summary;
};

constexpr Command commands[] = {
    {"info", info_command, "variant, satellite count and the active satellites of an image"},
    {"dump", dump_command, "everything decoded from an image, as JSON"},
    {"resave", resave_command, "load an image and save it again as the editor does"},
    {"demo", demo_command, "write a demo image"},
    {"edit", edit_command, "run an edit script on an image, as the window's lists would"},
    {"duplicates", duplicates_command, "the duplicate channel groups \"find duplicates\" selects"},
    {"find", find_command, "the channels whose name holds a text, ignoring case and accents"},
    {"import-list", import_list_command, "the groups and channels of a DVB2000 or SatcoDX list"},
    {"import", import_command, "add channels from a list to an image"},
    {"export", export_command, "the channels of an image as a DVB2000 file or a CSV table"},
    {"reorder", reorder_command, "order the channel lists like those of another image"},
    {"backup", backup_command, "read the receiver's memory over a serial port into a file"},
    {"restore", restore_command, "write a file into the receiver's memory over a serial port"},
    {"verify", verify_command, "read the receiver back and compare it with the image written"},
    {"diff", diff_command, "what differs between two images, satellite by satellite"},
};

void print_help() {
    std::cout
        << "Usage: sendolin-tool COMMAND [ARGUMENTS]\n\n"
           "Checks, converts and transfers receiver images without the window.\n\nCommands:\n";
    for (const Command& c : commands)
        std::cout << "  " << c.name << std::string(14 - std::strlen(c.name), ' ') << c.summary
                  << "\n";
    std::cout << "\nOptions:\n"
                 "  --help        print this text and exit\n"
                 "  --version     print the version and exit\n"
                 "\n'sendolin-tool COMMAND --help' describes a command; options take their value\n"
                 "as --option VALUE or --option=VALUE.\n"
                 "Exit status: 0 success, 1 input refused, 2 usage error.\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        print_help();
        return exit_usage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        print_help();
        return exit_ok;
    }
    if (name == "--version") {
        std::cout << "sendolin-tool " << sendolin::version_text << "\n";
        return exit_ok;
    }
    for (const Command& c : commands)
        if (name == c.name)
            return c.run(Arguments(std::vector<std::string>(argv + 2, argv + argc)));
    std::cerr << "sendolin-tool: unknown command \"" << name << "\"; try sendolin-tool --help\n";
    return exit_usage;
}
