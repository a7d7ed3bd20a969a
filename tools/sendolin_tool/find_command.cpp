#include "commands.h"
#include "image_io.h"
#include "json_writer.h"

#include "image/text_encoding.h"
#include "model/channel_find.h"

#include <iostream>
#include <memory>

namespace sendolin::tool {
namespace {

const CommandSyntax find_syntax{
    "find",
    "IMAGE TEXT",
    "Prints every channel whose name holds TEXT, ignoring case and accents (e\n"
    "finds \xC3\xA9, ss finds \xC3\x9F), as the editor's \"find channel...\" does: the\n"
    "analog TV and radio lists of the satellites of the analog view and the\n"
    "digital TV and radio lists of those of the digital view. One match a line:\n"
    "\n"
    "  sat 4 \"Thor 0.8W\" analog TV 2 \"TV1000\"\n"
    "\n"
    "(the satellite's number and name, the list, the channel number from 1,\n"
    "the channel's name). Exit status 0 when something was found, 1 when\n"
    "nothing was.\n",
    {{"--json", "", "one JSON array of {sat, satellite, list, number, name}"},
     {"--receiver", "N", "receiver type 0 (none) to 8; it decides the analog view"}},
    ""};

} // namespace

int find_command(Arguments args) {
    if (const auto done = args.parse(find_syntax)) return *done;
    const std::string& usage = args.usage();
    int receiver_type = 0;
    if (!receiver_option(args, receiver_type)) return usage_error(receiver_error(args), usage);
    const bool json = args.flag("--json");
    const auto words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), usage);
    if (words.size() != 2) return usage_error("find takes IMAGE and TEXT", usage);

    auto loaded = std::make_unique<LoadedImage>();
    if (auto refusal = load(words[0], *loaded)) return refused(about(words[0], *refusal));
    const Receiver& rx = loaded->rx;
    const std::vector<FoundChannel> found = find_channels(rx, receiver_type, words[1]);

    const auto satellite = [&](int slot) {
        return name_text(rx.tables.a_satname[static_cast<std::size_t>(slot)]);
    };
    if (json) {
        JsonWriter out(std::cout);
        out.begin_array();
        for (const FoundChannel& f : found) {
            out.begin_object()
                .field("sat", f.slot + 1)
                .field("satellite", satellite(f.slot))
                .field("list", channel_list_name(f.list).en)
                .field("number", f.row + 1)
                .field("name", f.name)
                .end_object();
        }
        out.end_array();
        out.finish();
    } else {
        for (const FoundChannel& f : found)
            std::cout << "sat " << f.slot + 1 << " " << json_quote(satellite(f.slot)) << " "
                      << channel_list_name(f.list).en << " " << f.row + 1 << " "
                      << json_quote(f.name) << "\n";
    }
    return found.empty() ? exit_refused : exit_ok;
}

} // namespace sendolin::tool
