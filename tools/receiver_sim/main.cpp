// sendolin-receiver-sim: plays a satellite receiver on a pseudo-terminal, so
// that the serial flows can be tried without a receiver.

#include "receiver.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

volatile bool stop_requested = false;

void on_signal(int) {
    stop_requested = true;
}

const char* const usage =
    "Usage: sendolin-receiver-sim [OPTIONS] [IMAGE.bin]\n"
    "\n"
    "Plays the receiver on a new pseudo-terminal and prints its device path.\n"
    "Open that device in Sendolin (right-click a Com button, \"other...\") or\n"
    "give it to 'sendolin-tool backup/restore --port'. Each time a program opens\n"
    "the device the receiver announces itself as if just switched on.\n"
    "\n"
    "  IMAGE.bin            memory to serve (an image file; zeros when absent).\n"
    "                       A 133248-byte image makes a two-segment receiver.\n"
    "  --link PATH          also make PATH a symbolic link to the device\n"
    "  --store FILE         write the memory after each completed write into FILE\n"
    "  --two-segment        a two-segment (CI) receiver; --three-segment the AD one\n"
    "  --delay MS           answer delay, default 3 (0 allowed)\n"
    "  --pace               carry bytes at 38400 baud (10 bits a byte); after a write,\n"
    "                       report how long the line stayed quiet after the segment-3\n"
    "                       blocks and the closing header\n"
    "  --sessions N         exit after N sessions (default: run until stopped)\n"
    "  --verbose            tell each step on stderr\n"
    "  --version            print the version and exit\n"
    "Faults (block numbers count over the whole transfer, 1..144):\n"
    "  --never-announce     never send the announcement\n"
    "  --garbage N          send N bytes of noise before the first announcement\n"
    "  --short-block N      send read block N one byte short\n"
    "  --stall-block N      send half of read block N, then nothing\n"
    "  --no-ack N           never acknowledge write block N\n"
    "  --ignore-first-opening  leave the first segment opening unanswered\n"
    "  --corrupt-store OFFSET  after a write, store the byte at image offset OFFSET inverted\n"
    "Options take their value as --option VALUE or --option=VALUE.\n"
    "Exit status: 0 when every session completed without a mismatch, 1 otherwise\n"
    "(or the image could not be read), 2 usage error.\n";

const char* const usage_hint = "Try 'sendolin-receiver-sim --help' for more.\n";

const char* const valued_options[] = {"--link",        "--store",   "--delay",
                                      "--sessions",    "--garbage", "--short-block",
                                      "--stall-block", "--no-ack",  "--corrupt-store"};

[[noreturn]] void usage_error(const std::string& text) {
    std::cerr << "sendolin-receiver-sim: " << text << "\n" << usage_hint;
    std::exit(2);
}

/// The words with each "--option=value" split in two, as the tool takes them;
/// a flag given a value is a usage error. "--" ends the options.
std::vector<std::string> split_values(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    bool options_ended = false;
    for (const std::string& w : words) {
        const std::size_t eq = w.find('=');
        if (options_ended || w.rfind("--", 0) != 0 || eq == std::string::npos) {
            options_ended = options_ended || w == "--";
            out.push_back(w);
            continue;
        }
        const std::string name = w.substr(0, eq);
        if (std::find(std::begin(valued_options), std::end(valued_options), name) ==
            std::end(valued_options))
            usage_error("option " + name + " takes no value");
        out.push_back(name);
        out.push_back(w.substr(eq + 1));
    }
    return out;
}

int number_after(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) usage_error("option " + args[i] + " needs a value");
    const std::string& text = args[++i];
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0)
        usage_error("option " + args[i - 1] + " needs a whole number, not \"" + text + "\"");
    return static_cast<int>(value);
}

std::string text_after(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) usage_error("option " + args[i] + " needs a value");
    return args[++i];
}

} // namespace

int main(int argc, char** argv) {
    using namespace receiver_sim;
    const std::vector<std::string> args = split_values({argv + 1, argv + argc});
    ReceiverOptions options;
    std::string image_path, link_path;
    int segments = 0;
    int sessions = 0;
    bool pace = false;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options_ended) {
            if (!image_path.empty()) usage_error("only one IMAGE.bin");
            image_path = a;
        } else if (a == "--") {
            options_ended = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else if (a == "--version") {
            std::cout << "sendolin-receiver-sim " << SENDOLIN_VERSION << "\n";
            return 0;
        } else if (a == "--link")
            link_path = text_after(args, i);
        else if (a == "--store")
            options.store_path = text_after(args, i);
        else if (a == "--two-segment")
            segments = 2;
        else if (a == "--three-segment")
            segments = 3;
        else if (a == "--delay")
            options.delay_ms = number_after(args, i);
        else if (a == "--pace")
            pace = true;
        else if (a == "--sessions")
            sessions = number_after(args, i);
        else if (a == "--verbose")
            options.verbose = true;
        else if (a == "--never-announce")
            options.faults.never_announce = true;
        else if (a == "--garbage")
            options.faults.garbage = number_after(args, i);
        else if (a == "--short-block")
            options.faults.short_block = number_after(args, i);
        else if (a == "--stall-block")
            options.faults.stall_block = number_after(args, i);
        else if (a == "--no-ack")
            options.faults.no_ack_block = number_after(args, i);
        else if (a == "--ignore-first-opening")
            options.faults.ignore_first_opening = true;
        else if (a == "--corrupt-store")
            options.faults.corrupt_store = number_after(args, i);
        else if (a.size() > 1 && a[0] == '-')
            usage_error("unknown option " + a);
        else if (!image_path.empty())
            usage_error("only one IMAGE.bin");
        else
            image_path = a;
    }

    Bytes memory;
    if (!image_path.empty()) {
        std::ifstream in(image_path, std::ios::binary);
        std::error_code error;
        if (!in || !std::filesystem::is_regular_file(image_path, error)) {
            std::cerr << "sendolin-receiver-sim: " << image_path << ": "
                      << (in ? "not a regular file" : std::strerror(errno)) << "\n";
            return 1;
        }
        memory.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    options.segments = segments != 0 ? segments : memory.size() == 133248 ? 2 : 3;

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::signal(SIGPIPE, SIG_IGN);

    PtyLine line;
    if (const std::string error = line.create(); !error.empty()) {
        std::cerr << "sendolin-receiver-sim: " << error << "\n";
        return 1;
    }
    if (pace) line.set_pacing(38400);
    if (!link_path.empty()) {
        ::unlink(link_path.c_str());
        if (::symlink(line.device().c_str(), link_path.c_str()) != 0) {
            std::perror(("sendolin-receiver-sim: link " + link_path).c_str());
            return 1;
        }
    }
    std::cout << line.device() << std::endl;
    std::cerr << "sendolin-receiver-sim: " << (options.segments == 2 ? "two" : "three")
              << "-segment receiver on " << line.device() << "\n";

    Receiver receiver(line, options, memory);
    bool all_completed = true;
    for (int n = 0; sessions == 0 || n < sessions; ++n) {
        const SessionEnd end = receiver.run_session(stop_requested);
        if (end == SessionEnd::stopped) break;
        if (end == SessionEnd::aborted) {
            all_completed = false;
            std::cerr << "sendolin-receiver-sim: session ended early\n";
        } else {
            std::cerr << "sendolin-receiver-sim: "
                      << (end == SessionEnd::completed_read ? "read" : "write") << " completed\n";
            if (const std::string report = receiver.pause_report(); !report.empty())
                std::cerr << "sendolin-receiver-sim: " << report << "\n";
        }
        // A program that keeps the port open sees the next announcement only
        // once it closes and opens again, like a receiver switched off and on.
        while (!stop_requested && line.client_present())
            line.read_some(100);
        line.drop_input();
    }
    if (!link_path.empty()) ::unlink(link_path.c_str());
    return all_completed && receiver.mismatches() == 0 ? 0 : 1;
}
