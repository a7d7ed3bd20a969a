#include "commands.h"
#include "image_io.h"
#include "json_writer.h"

#include "model/image_diff.h"
#include "image/size_warning.h"

#include <iostream>
#include <memory>

namespace sendolin::tool {
namespace {

const CommandSyntax diff_syntax{
    "diff",
    "A B",
    "Compares two image files and prints one line per difference: the satellite\n"
    "(slot and name) and what changed (name, activity, longitude and LNB values;\n"
    "channels added, removed, moved or changed, matched by name; transponders),\n"
    "the general settings by name, and bytes no list or setting covers.\n",
    {{"--json", "", "the same differences as JSON"}},
    "Exit status: 0 identical, 1 different (or a file refused), 2 usage error.\n"};

const char* area_name(ImageDifference::Area area) {
    switch (area) {
    case ImageDifference::Area::satellite:
        return "satellite";
    case ImageDifference::Area::general:
        return "general";
    case ImageDifference::Area::image:
        break;
    }
    return "image";
}

void write_json(const ImageComparison& comparison) {
    JsonWriter json(std::cout);
    json.begin_object();
    json.flag("identical", comparison.identical());
    json.key("differences").begin_array();
    for (const ImageDifference& d : comparison.differences) {
        json.begin_object();
        json.field("area", area_name(d.area));
        if (d.area == ImageDifference::Area::satellite) {
            json.field("slot", d.slot + 1);
            json.field("satellite", d.satellite_name);
        }
        json.field("change", d.detail.en);
        json.field("line", ImageComparison::area_label(d).en + ": " + d.detail.en);
        json.end_object();
    }
    json.end_array();
    json.end_object();
    json.finish();
}

} // namespace

int diff_command(Arguments args) {
    if (const auto done = args.parse(diff_syntax)) return *done;
    const bool as_json = args.flag("--json");
    const auto words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (words.size() != 2) return usage_error("diff takes two images A and B", args.usage());
    auto a = std::make_unique<LoadedImage>();
    auto b = std::make_unique<LoadedImage>();
    for (const auto& [path, loaded] : {std::pair{words[0], a.get()}, {words[1], b.get()}}) {
        if (auto refusal = load(path, *loaded)) return refused(about(path, *refusal));
        if (const auto warning = unusual_size_warning(loaded->file_size))
            std::cerr << "sendolin-tool: warning: " << path << ": " << warning->en << "\n";
    }
    const ImageComparison comparison = compare_images(a->rx, b->rx);
    if (as_json)
        write_json(comparison);
    else
        for (const Message& line : comparison.detail_lines())
            std::cout << line.en << "\n";
    std::cout.flush();
    return comparison.identical() ? exit_ok : exit_refused;
}

} // namespace sendolin::tool
