#include "commands.h"
#include "image_dump.h"
#include "image_io.h"

#include "image/codecs.h"
#include "image/demo_image.h"
#include "image/image_file.h"
#include "image/layout.h"
#include "model/panel_texts.h"
#include "image/rebuild.h"
#include "image/receiver_type.h"
#include "image/size_warning.h"
#include "image/text_encoding.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

namespace sendolin::tool {
namespace {

const OptionSyntax receiver_for_dump{"--receiver", "N",
                                     "receiver type 0 (none) to 8, as in the configuration;\n"
                                     "it decides the analog view order and the positioner fields"};

const CommandSyntax info_syntax{
    "info",
    "IMAGE",
    "Shows the variant of IMAGE, its satellite-count byte and every active\n"
    "satellite with its activity, longitude and channel counts.\n",
    {},
    ""};

const CommandSyntax dump_syntax{
    "dump",
    "IMAGE",
    "Writes everything decoded from IMAGE as JSON on standard output: general\n"
    "settings, display orders, and the 50 satellite slots with both satellite\n"
    "records, transponders, analog and digital channels. Slots count from 0,\n"
    "list numbers from 1.\n",
    {receiver_for_dump},
    ""};

const CommandSyntax resave_syntax{
    "resave",
    "IN OUT",
    "Reads IN as the editor's \"load\" does, rebuilds the image as \"save\" does\n"
    "and writes OUT (133248 bytes for a CI image, 147648 for an AD image).\n"
    "When OUT is a folder the file goes into it under IN's name. An existing\n"
    "OUT is replaced by a new file that keeps its permissions, but not its\n"
    "owner or group, nor its other hard links (they keep the old contents).\n"
    "A link is followed and its target replaced. OUT must be a regular file\n"
    "or not exist: a device, pipe, socket or a link to a missing file is\n"
    "refused. On refusal OUT is left as it was.\n",
    {{"--receiver", "N",
      "receiver type 0 (none) to 8; type 1 sets the\nsatellite-count byte to 50"}},
    "Lists that IN claims longer than the editor holds are cut to what it\n"
    "holds, as the editor does; a warning on stderr says what was cut.\n"};

const CommandSyntax demo_syntax{
    "demo",
    "OUT",
    "Writes a demo image with a handful of satellites, their transponders and\n"
    "TV and radio channels (in the AD variant analog channels too). An existing\n"
    "OUT is replaced.\n",
    {{"--variant", "ad|ci", "the image variant", true}},
    ""};

void warn_if_unusual(const LoadedImage& loaded) {
    if (const auto warning = unusual_size_warning(loaded.file_size))
        std::cerr << "sendolin-tool: warning: " << loaded.path << ": " << warning->en << "\n";
}

std::string longitude_column(const Receiver& rx, int s, bool analog, bool digital) {
    const unsigned a = analog_longitude(rx.tables.a_satinfo[s]);
    const unsigned d = digital_longitude(rx.tables.a_satinfo2[s], rx.ci_flag);
    if (analog && digital && a != d) return "different A/D!";
    return longitude_text(digital ? d : a);
}

void print_info(const LoadedImage& loaded) {
    const Receiver& rx = loaded.rx;
    const EditTables& t = rx.tables;
    std::cout << "file: " << loaded.path << " (" << loaded.file_size << " bytes)\n";
    std::cout << "variant: " << (rx.ci_flag ? "CI (digital only)" : "AD (digital and analog)");
    if (!rx.ci_flag && loaded.file_size != layout::ad_image_size)
        std::cout << "; not the " << layout::ad_image_size << " bytes of an AD image";
    std::cout << "\nsatellite count byte: "
              << static_cast<int>(byte_at(rx.image, layout::satellite_count)) << "\n";

    std::string rows;
    int active = 0;
    char row[256];
    for (int s = 0; s < layout::satellite_slots; ++s) {
        const bool analog = !rx.ci_flag && in_order(t.a_satdisp, s);
        const bool digital = in_order(t.d_satdisp, s);
        if (!analog && !digital) continue;
        ++active;
        const char* activity = analog && digital ? "analog+digital" : analog ? "analog" : "digital";
        const std::string longitude = longitude_column(rx, s, analog, digital);
        if (rx.ci_flag)
            std::snprintf(row, sizeof row, "%4d  %-14s  %-14s  %10d  %13d  %12d  ", s + 1, activity,
                          longitude.c_str(), t.tv_count(s), t.radio_count(s), t.tp_count(s));
        else
            std::snprintf(row, sizeof row, "%4d  %-14s  %-14s  %9d  %12d  %10d  %13d  %12d  ",
                          s + 1, activity, longitude.c_str(), t.a_chnumber[analog_tv][s],
                          t.a_chnumber[analog_radio][s], t.tv_count(s), t.radio_count(s),
                          t.tp_count(s));
        rows += row + cp1252_to_utf8(t.a_satname[s]) + "\n";
    }
    std::cout << "active satellites: " << active << "\n";
    if (active > 0) {
        std::cout
            << (rx.ci_flag
                    ? " no.  activity        longitude       digital TV  digital radio  "
                      "transponders  name\n"
                    : " no.  activity        longitude       analog TV  analog radio  digital TV  "
                      "digital radio  transponders  name\n")
            << rows;
    }
    if (!loaded.report.clean()) std::cout << "cut while reading:\n" << loaded.report.describe().en;
}

} // namespace

int info_command(Arguments args) {
    if (const auto done = args.parse(info_syntax)) return *done;
    const auto words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (words.size() != 1) return usage_error("info takes one IMAGE", args.usage());
    auto loaded = std::make_unique<LoadedImage>();
    if (auto refusal = load(words[0], *loaded)) return refused(about(words[0], *refusal));
    warn_if_unusual(*loaded);
    print_info(*loaded);
    return exit_ok;
}

int dump_command(Arguments args) {
    if (const auto done = args.parse(dump_syntax)) return *done;
    int receiver_type = 0;
    if (!receiver_option(args, receiver_type))
        return usage_error(receiver_error(args), args.usage());
    const auto words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (words.size() != 1) return usage_error("dump takes one IMAGE", args.usage());
    auto loaded = std::make_unique<LoadedImage>();
    if (auto refusal = load(words[0], *loaded)) return refused(about(words[0], *refusal));
    JsonWriter json(std::cout);
    write_dump(json, *loaded, receiver_type);
    std::cout.flush();
    return std::cout ? exit_ok : refused("cannot write the dump to standard output");
}

int resave_command(Arguments args) {
    if (const auto done = args.parse(resave_syntax)) return *done;
    int receiver_type = 0;
    if (!receiver_option(args, receiver_type))
        return usage_error(receiver_error(args), args.usage());
    const auto words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (words.size() != 2) return usage_error("resave takes IN and OUT", args.usage());
    const std::string& in = words[0];
    const std::string out = output_path(in, words[1]);

    auto loaded = std::make_unique<LoadedImage>();
    if (auto refusal = load(in, *loaded)) return refused(about(in, *refusal));
    warn_if_unusual(*loaded);
    if (auto refusal = rebuild(loaded->rx, receiver_type))
        return refused(in + ": " + one_line(refusal->en));
    if (auto refusal = write_image_file(loaded->rx, out)) return refused(about(out, *refusal));
    if (!loaded->report.clean())
        std::cerr << "sendolin-tool: warning: " << in << ": " << cut_summary(loaded->report)
                  << "\n";
    wrote("wrote " + written_image(loaded->rx, out));
    return exit_ok;
}

int demo_command(Arguments args) {
    if (const auto done = args.parse(demo_syntax)) return *done;
    const auto variant = args.option("--variant");
    const auto words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (!variant) return usage_error("demo needs --variant ad or --variant ci", args.usage());
    if (*variant != "ad" && *variant != "ci")
        return usage_error("--variant is ad or ci, not \"" + *variant + "\"", args.usage());
    if (words.size() != 1) return usage_error("demo takes one OUT", args.usage());
    const auto rx = std::make_unique<Receiver>(
        demo_receiver(*variant == "ci" ? DemoVariant::ci : DemoVariant::ad));
    if (auto refusal = write_image_file(*rx, words[0])) return refused(about(words[0], *refusal));
    wrote("wrote " + written_image(*rx, words[0]));
    return exit_ok;
}

} // namespace sendolin::tool
