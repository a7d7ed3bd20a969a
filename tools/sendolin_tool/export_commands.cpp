#include "commands.h"
#include "image_io.h"

#include "image/decode.h"
#include "image/image_file.h"
#include "image/rebuild.h"
#include "image/receiver_type.h"
#include "import/list_export.h"
#include "import/list_reference_order.h"
#include "import/reference_order.h"
#include "import/vdr_writer.h"

#include <iostream>
#include <memory>

namespace sendolin::tool {
namespace {

const OptionSyntax receiver_option_syntax{"--receiver", "N", "receiver type 0 (none) to 8"};

const CommandSyntax export_syntax{
    "export",
    "IMAGE OUT",
    "Writes the channels of IMAGE to OUT. dvb (the default, unless OUT ends in .csv): a DVB2000\n"
    "channel file of the digital channels of every digitally active satellite, each\n"
    "satellite a heading followed by its channels. csv: one row per channel of every list\n"
    "(RFC 4180, UTF-8, with a header row). --receiver picks the analog order the csv\n"
    "follows. vdr (the default when OUT ends in .conf): a VDR channels.conf of the same\n"
    "channels as dvb, one group per satellite.\n",
    {{"--sat", "N", "only satellite N (1 to 50), in every format"},
     {"--format", "dvb|csv|vdr", "the file's format"},
     receiver_option_syntax},
    ""};

const CommandSyntax reorder_syntax{
    "reorder",
    "IMAGE REFERENCE",
    "Puts the channel lists of every satellite that IMAGE and REFERENCE both have (matched by\n"
    "orbital position, then by name) in REFERENCE's order: the channels REFERENCE also has\n"
    "(by service id, frequency and polarisation, else by name) first, the others after them.\n"
    "Writes the result to OUT and prints how many channels were placed on each satellite.\n"
    "REFERENCE may also be a channel list (DVB2000, SatcoDX .txt/.shtml/.sdx, VDR .conf,\n"
    "Enigma2 lamedb, or Sendolin's .csv): the digital lists of each satellite the list has (by\n"
    "orbital position, then name) are put in the list's order, matched as for an image; the\n"
    "report says how many channels were matched, moved and left in their order.\n",
    {{"-o", "OUT", "the image to write", true}, receiver_option_syntax},
    ""};

void print_notice(const Message& notice) {
    if (!notice.empty()) std::cerr << "sendolin-tool: " << notice.en << "\n";
}

/// Reads and decodes an image as "load" does; prints what the decoding cut.
std::optional<Message> load_image(Receiver& rx, const std::string& path) {
    if (auto refusal = read_image(rx, path)) return refusal;
    print_notice(decode_image(rx).describe());
    return std::nullopt;
}

} // namespace

int export_command(Arguments args) {
    if (const auto done = args.parse(export_syntax)) return *done;
    const std::optional<long> sat = args.number_option("--sat");
    const std::optional<std::string> format = args.option("--format");
    const std::optional<long> receiver = args.number_option("--receiver");
    const std::vector<std::string> words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (words.size() != 2) return usage_error("export needs IMAGE and OUT", args.usage());
    if (format && *format != "dvb" && *format != "csv" && *format != "vdr")
        return usage_error("--format takes dvb, csv or vdr", args.usage());
    if (sat && (*sat < 1 || *sat > layout::satellite_slots))
        return usage_error("--sat takes a satellite from 1 to 50", args.usage());
    const int receiver_type = static_cast<int>(receiver.value_or(0));
    if (!is_receiver_type(receiver_type))
        return usage_error("--receiver takes 0 to " + std::to_string(highest_receiver_type),
                           args.usage());
    const ExportFormat kind = !format           ? export_format_of(words[1])
                              : *format == "csv" ? ExportFormat::csv
                              : *format == "vdr" ? ExportFormat::vdr
                                                 : ExportFormat::dvb2000;

    auto rx = std::make_unique<Receiver>();
    if (const auto refusal = load_image(*rx, words[0])) return refused(about(words[0], *refusal));
    const std::optional<int> slot =
        sat ? std::optional<int>(static_cast<int>(*sat) - 1) : std::nullopt;
    const EditTables& t = rx->tables;
    const ExportResult result =
        kind == ExportFormat::csv
            ? export_csv(t, rx->ci_flag, slot,
                         uses_filtered_analog_order(receiver_type) ? t.a_satdisp2 : t.a_satdisp)
        : kind == ExportFormat::vdr ? export_vdr(t, rx->ci_flag, export_slots(t, slot))
                                    : export_dvb2000(t, rx->ci_flag, export_slots(t, slot));
    print_notice(result.notice());
    if (is_standard_stream(words[1])) {
        // The file itself goes to standard output, so the count goes to stderr.
        std::cout << result.bytes << std::flush;
        if (!std::cout) return refused("<stdout>: the channels could not be written");
        std::cerr << result.channels << " channels written to <stdout>\n";
        return exit_ok;
    }
    if (const auto refusal = write_export(words[1], result))
        return refused(about(words[1], *refusal));
    std::cout << result.channels << " channels written to " << words[1] << "\n";
    return exit_ok;
}

int reorder_command(Arguments args) {
    if (const auto done = args.parse(reorder_syntax)) return *done;
    const std::optional<std::string> out = args.option("-o");
    const std::optional<long> receiver = args.number_option("--receiver");
    const std::vector<std::string> words = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), args.usage());
    if (words.size() != 2) return usage_error("reorder needs IMAGE and REFERENCE", args.usage());
    if (!out) return usage_error("reorder needs -o OUT", args.usage());
    const int receiver_type = static_cast<int>(receiver.value_or(0));
    if (!is_receiver_type(receiver_type))
        return usage_error("--receiver takes 0 to " + std::to_string(highest_receiver_type),
                           args.usage());

    auto rx = std::make_unique<Receiver>();
    if (const auto refusal = load_image(*rx, words[0])) return refused(about(words[0], *refusal));
    // Before the summary: a summary of an order that is then not saved misleads.
    if (const auto refusal = check_save_target(*out, KeepBak::no))
        return refused(about(*out, *refusal));
    if (is_channel_list_file(words[1])) {
        Message refusal;
        const std::optional<ReferenceList> list = read_reference_list(words[1], refusal);
        if (!list) return refused(about(words[1], refusal));
        const ListReorderResult result = order_like_list(rx->tables, rx->ci_flag, *list);
        std::cout << result.summary(rx->tables).en;
        if (result.satellites.empty()) std::cout << "\n";
    } else {
        auto reference = std::make_unique<Receiver>();
        if (const auto refusal = load_image(*reference, words[1]))
            return refused(about(words[1], *refusal));
        const ReorderResult result =
            order_like_reference(rx->tables, rx->ci_flag, reference->tables, reference->ci_flag);
        std::cout << result.summary(rx->tables).en;
        if (result.satellites.empty()) std::cout << "\n";
    }
    if (const auto refusal = rebuild(*rx, receiver_type)) return refused(refusal->en);
    if (const auto refusal = write_image_file(*rx, *out)) return refused(about(*out, *refusal));
    wrote("wrote " + written_image(*rx, *out));
    return exit_ok;
}

} // namespace sendolin::tool
