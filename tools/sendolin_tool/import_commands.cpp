#include "commands.h"
#include "image_io.h"

#include "image/decode.h"
#include "image/edit_tables.h"
#include "image/image_file.h"
#include "image/rebuild.h"
#include "image/receiver_type.h"
#include "image/text_encoding.h"
#include "import/channel_insertion.h"

#include <iostream>

namespace sendolin::tool {
namespace {

const CommandSyntax import_list_syntax{
    "import-list",
    "LISTFILE",
    "Prints the satellite groups of a DVB2000 (.dvb), SatcoDX (.txt, .shtml, .sdx), VDR\n"
    "(channels.conf, *.conf) or Enigma2 (lamedb) list,\n"
    "the channel items of each group, the orbital position of each group and the records\n"
    "the reader skipped, counted by reason.\n",
    {{"--analog", "", "read the list as the analog view's import does"}},
    ""};

const CommandSyntax import_syntax{
    "import",
    "IMAGE LISTFILE",
    "Adds channels of a list to satellite N of IMAGE and writes the result to OUT:\n"
    "\n"
    "  sendolin-tool import IMAGE LISTFILE -o OUT --sat N --group G\n"
    "      --select all|tv|tvfta|radio|radiofta --to tv|radio [--analog] [--receiver N]\n"
    "      [--force-sid0] [--pcr0 | --pcr-vpid]\n"
    "  sendolin-tool import IMAGE LISTFILE -o OUT --replace-all [--receiver N]\n"
    "      [--force-sid0] [--pcr0 | --pcr-vpid]\n"
    "\n"
    "--group counts from 0 as import-list shows the groups; --replace-all replaces the digital\n"
    "channels of every active satellite by the group at the same orbital position. The last\n"
    "line says how many channels and transponders were added to which satellite.\n",
    {{"-o", "OUT", "the image to write", true},
     {"--sat", "N", "the satellite the channels go to (1 to 50)"},
     {"--group", "G", "the list's group to take them from"},
     {"--select", "all|tv|tvfta|radio|radiofta", "which of the group's channels"},
     {"--to", "tv|radio", "the list they are appended to"},
     {"--analog", "", "into the analog lists, as the analog view's import"},
     {"--replace-all", "", "every active satellite gets the group at its position"},
     {"--receiver", "N", "receiver type 0 (none) to 8"},
     {"--force-sid0", "", "service id 0 for every imported channel"},
     {"--pcr0", "", "PCR PID 0"},
     {"--pcr-vpid", "", "PCR PID the video PID"}},
    ""};

/// A satellite as the lines that say what was written name it.
std::string satellite_words(const Receiver& rx, int slot) {
    std::string name = cp1252_to_utf8(rx.tables.a_satname[static_cast<std::size_t>(slot)]);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.pop_back();
    return "satellite " + std::to_string(slot + 1) + (name.empty() ? "" : " \"" + name + "\"");
}

std::string channel_count(int n) {
    return std::to_string(n) + (n == 1 ? " channel" : " channels");
}
std::string transponder_count(int n) {
    return std::to_string(n) + (n == 1 ? " transponder" : " transponders");
}

void print_notice(const Message& notice) {
    std::string text = notice.en;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty()) std::cerr << "sendolin-tool: " << text << "\n";
}

/// As much as the list reader takes from a file.
constexpr std::size_t largest_list_input = 64u << 20;

/// Reads the list as the dialog would in `view`; prints the refusal, and the
/// notices unless `skipped` takes the counts of the skipped records.
bool load_list(ImportTable& table, const std::string& path, SatView view, int& status,
               SkippedRecords* skipped = nullptr) {
    LoadResult result;
    if (is_standard_stream(path)) {
        FileBytes file = read_input(path, largest_list_input);
        result = file.error ? LoadResult{file.error, 0}
                            : load_import_bytes(table, file.bytes, input_name(path), view);
    } else {
        result = load_import_file(table, path, view);
    }
    if (result.refusal) {
        status = refused(about(path, *result.refusal));
        return false;
    }
    if (skipped) {
        *skipped = result.skipped;
        print_notice(result.left_out_notice());
    } else {
        print_notice(result.notice());
    }
    return true;
}

std::optional<SelectRule> select_rule(const std::string& word, bool& all) {
    all = word == "all";
    if (all) return SelectRule::tv;
    if (word == "tv") return SelectRule::tv;
    if (word == "tvfta") return SelectRule::tv_fta;
    if (word == "radio") return SelectRule::radio;
    if (word == "radiofta") return SelectRule::radio_fta;
    return std::nullopt;
}

bool slot_active(const Receiver& rx, int receiver_type, SatView view, int slot) {
    if (view == SatView::digital) return in_order(rx.tables.d_satdisp, slot);
    if (rx.ci_flag) return false;
    return in_order(uses_filtered_analog_order(receiver_type) ? rx.tables.a_satdisp2
                                                              : rx.tables.a_satdisp,
                    slot);
}

} // namespace

int import_list_command(Arguments args) {
    if (const auto done = args.parse(import_list_syntax)) return *done;
    const SatView view = args.flag("--analog") ? SatView::analog : SatView::digital;
    const std::vector<std::string> words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (words.size() != 1) return usage_error("import-list needs one LISTFILE", args.usage());

    ImportTable table;
    int status = exit_ok;
    SkippedRecords skipped;
    if (!load_list(table, words[0], view, status, &skipped)) return status;

    const std::vector<Bytes> groups = group_names(table);
    std::cout << "Groups:\n";
    for (std::size_t g = 0; g < groups.size(); ++g)
        std::cout << g << " " << cp1252_to_utf8(groups[g]) << "\n";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::cout << "Group " << g << ":\n";
        for (int e : select_group(table, static_cast<int>(g)).entries)
            std::cout << cp1252_to_utf8(item_text(table, e)) << "\n";
    }
    std::cout << "Positions:\n";
    for (std::size_t g = 0;
         g < groups.size() && g < static_cast<std::size_t>(import_limits::group_positions); ++g)
        std::cout << g << " " << table.group_positions[g + 1] << "\n";
    if (skipped.total() > 0) {
        std::cout << "Skipped:\n";
        for (int r = 0; r < skip_reason_count; ++r)
            if (const int n = skipped.counts[static_cast<std::size_t>(r)])
                std::cout << n << " " << skip_reason_text(static_cast<SkipReason>(r)).en << "\n";
    }
    return exit_ok;
}

int import_command(Arguments args) {
    if (const auto done = args.parse(import_syntax)) return *done;
    const bool replace = args.flag("--replace-all");
    const bool analog = args.flag("--analog");
    DigitalOptions options;
    options.force_sid0 = args.flag("--force-sid0");
    const bool pcr0 = args.flag("--pcr0");
    const bool pcr_vpid = args.flag("--pcr-vpid");
    const std::optional<std::string> out = args.option("-o");
    const std::optional<long> receiver = args.number_option("--receiver");
    const std::optional<long> sat = args.number_option("--sat");
    const std::optional<long> group = args.number_option("--group");
    const std::optional<std::string> select = args.option("--select");
    const std::optional<std::string> to = args.option("--to");
    const std::vector<std::string> words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (words.size() != 2) return usage_error("import needs IMAGE and LISTFILE", args.usage());
    if (!out) return usage_error("import needs -o OUT", args.usage());
    if (pcr0 && pcr_vpid)
        return usage_error("--pcr0 and --pcr-vpid exclude each other", args.usage());
    options.pcr = pcr0 ? PcrRule::zero : pcr_vpid ? PcrRule::video : PcrRule::keep;
    const int receiver_type = static_cast<int>(receiver.value_or(0));
    if (!is_receiver_type(receiver_type))
        return usage_error("--receiver takes 0 to " + std::to_string(highest_receiver_type),
                           args.usage());

    bool select_all = false;
    std::optional<SelectRule> rule;
    if (replace) {
        if (analog || sat || group || select || to)
            return usage_error("--replace-all takes no --analog, --sat, --group, --select or --to",
                               args.usage());
    } else {
        if (!sat || !group || !select || !to)
            return usage_error("import needs --sat, --group, --select and --to", args.usage());
        rule = select_rule(*select, select_all);
        if (!rule)
            return usage_error("--select takes all, tv, tvfta, radio or radiofta", args.usage());
        if (*to != "tv" && *to != "radio")
            return usage_error("--to takes tv or radio", args.usage());
    }

    Receiver rx;
    if (const auto refusal = read_image(rx, words[0])) return refused(about(words[0], *refusal));
    print_notice(decode_image(rx).describe());

    const SatView view = analog ? SatView::analog : SatView::digital;
    if (!replace && (*sat < 1 || *sat > layout::satellite_slots))
        return refused("satellite " + std::to_string(*sat) +
                       " does not exist; satellites are 1 to 50");
    if (!replace && !slot_active(rx, receiver_type, view, static_cast<int>(*sat) - 1))
        return refused("satellite " + std::to_string(*sat) + " is not active in the " +
                       (analog
                            ? std::string(rx.ci_flag ? "analog view (a CI image has no analog part)"
                                                     : "analog view")
                            : std::string("digital view")));

    ImportTable table;
    int status = exit_ok;
    if (!load_list(table, words[1], view, status)) return status;

    InsertionResult insertion;
    std::string where;
    if (replace) {
        const ReplaceResult result = replace_all(rx.tables, rx.ci_flag, table, options);
        insertion = result.insertion;
        where = std::to_string(result.slots_replaced.size()) +
                (result.slots_replaced.size() == 1 ? " satellite" : " satellites") + " (";
        for (std::size_t i = 0; i < result.slots_replaced.size(); ++i)
            where += (i ? ", " : "") + std::to_string(result.slots_replaced[i] + 1);
        where += result.slots_replaced.empty() ? "none)" : ")";
        if (result.groups_matched == 0)
            std::cerr
                << "sendolin-tool: no group matched an active satellite; nothing was replaced\n";
    } else {
        const int groups = static_cast<int>(group_names(table).size());
        if (*group < 0 || *group >= groups)
            return refused("group " + std::to_string(*group) + " does not exist; the list has " +
                           std::to_string(groups) + " groups (0 to " + std::to_string(groups - 1) +
                           ")");
        const std::vector<int> items = select_group(table, static_cast<int>(*group)).entries;
        const std::vector<int> picked = select_all ? items : select_entries(table, items, *rule);
        const TargetList list = *to == "radio" ? TargetList::radio : TargetList::tv;
        const int slot = static_cast<int>(*sat) - 1;
        insertion = analog ? add_analog_channels(rx.tables, slot, table, picked, list)
                           : add_digital_channels(rx.tables, slot, table, picked, list, options);
        where = satellite_words(rx, slot) + " (" + (analog ? "analog " : "digital ") +
                (list == TargetList::radio ? "radio" : "TV") + ")";
    }
    print_notice(insertion.notice());

    if (const auto refusal = rebuild(rx, receiver_type)) return refused(refusal->en);
    if (const auto refusal = write_image_file(rx, *out)) return refused(about(*out, *refusal));
    wrote((replace ? "replaced the digital channels of " + where + " by " : "added ") +
          channel_count(insertion.added) + " and " +
          transponder_count(insertion.transponders_created) + (replace ? "" : " to " + where) +
          "; wrote " + written_image(rx, *out));
    return exit_ok;
}

} // namespace sendolin::tool
