#include "commands.h"

#include "image/decode.h"
#include "image/image_file.h"
#include "image/layout.h"
#include "image/size_warning.h"
#include "image_io.h"
#include "model/image_diff.h"
#include "port/qt_serial_port.h"
#include "serial/received_copies.h"
#include "serial/transfer.h"
#include "settings/settings_file.h"

#include "port/start_folder.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>

#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace sendolin::tool {
namespace {

const char* const transfer_notes =
    "Switch the receiver off, start the command, then switch the receiver on.\n"
    "The editor's folder holds the serial settings (vorlak.reg; the options override them),\n"
    "the transfer log (vorlak_error.txt) and the received copies, as for the window: your\n"
    "own ~/.local/share/sendolin for an installed program, else the working folder.\n"
    "Exit status: 0 completed, 1 failed (the reason on stderr), 2 usage error.\n";

/// --port, the command's own options, then the serial settings every transfer takes.
std::vector<OptionSyntax> transfer_options(std::vector<OptionSyntax> own) {
    std::vector<OptionSyntax> options{
        {"--port", "DEVICE", "the serial port the receiver is on", true}};
    options.insert(options.end(), own.begin(), own.end());
    for (OptionSyntax o : std::initializer_list<OptionSyntax>{
             {"--sleep", "MS", "pause around each block request (com_sleep)"},
             {"--input-timeout", "MS", "how long to wait for the receiver (com_inputtimeout)"},
             {"--polling-delay", "MS", "pause between polls of the port (com_pollingdelay)"},
             {"--flush", "", "purge the port's buffers before a transfer (com_flush)"},
             {"--toggle-rts", "", "toggle RTS to wake the receiver (com_toggle)"}})
        options.push_back(o);
    return options;
}

const CommandSyntax backup_syntax{
    "backup", "OUT.bin",
    "Reads the receiver's memory over the serial port DEVICE into OUT.bin. A copy is kept\n"
    "in received/ of the editor's folder (the newest 100) unless --no-copy is given.\n"
    "The folder of OUT.bin must exist and be writable: otherwise the command stops at\n"
    "once, before the receiver is asked for anything.\n"
    "It expects a receiver with three segments unless --two-segment is given; a\n"
    "two-segment receiver is recognised during the transfer and its 133248 bytes are kept.\n",
    transfer_options({{"--two-segment", "", "expect a receiver with two segments"},
                      {"--no-copy", "", "keep no copy in received/"}}),
    transfer_notes};

const CommandSyntax restore_syntax{
    "restore", "IN.bin",
    "Writes IN.bin into the receiver's memory over the serial port DEVICE. A file that is\n"
    "neither 133248 nor 147648 bytes long is probably no receiver image: it is refused\n"
    "unless --force is given.\n"
    "A receiver with two segments takes only the first 133248 bytes of a 147648-byte\n"
    "file; the command says so in its last line.\n",
    transfer_options({{"--force", "", "write a file of any other size too"}}), transfer_notes};

const CommandSyntax verify_syntax{
    "verify", "FILE",
    "Reads the receiver's memory over the serial port DEVICE, as a backup does, and\n"
    "compares it with FILE (the image written to it): prints \"identical\" or one line\n"
    "for each satellite and for the general settings that differ. Exit status 0 when\n"
    "identical, 1 when they differ or the read failed.\n",
    transfer_options({}), transfer_notes};

/// The signal (SIGINT, SIGTERM) that asked the running transfer to stop, or 0.
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void ask_transfer_to_stop(int signal_number) {
    stop_signal = signal_number;
}

/// While in scope, SIGINT and SIGTERM end the transfer's wait instead of the
/// process, so that the port is closed and nothing half-received is written.
class StopOnSignals {
  public:
#ifdef _WIN32
    // Windows has no sigaction; its C runtime delivers both through signal().
    StopOnSignals()
        : old_int_(std::signal(SIGINT, ask_transfer_to_stop)),
          old_term_(std::signal(SIGTERM, ask_transfer_to_stop)) {
        stop_signal = 0;
    }
    ~StopOnSignals() {
        std::signal(SIGINT, old_int_);
        std::signal(SIGTERM, old_term_);
    }
#else
    StopOnSignals() {
        stop_signal = 0;
        struct sigaction action {};
        action.sa_handler = ask_transfer_to_stop;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &old_int_);
        ::sigaction(SIGTERM, &action, &old_term_);
    }
    ~StopOnSignals() {
        ::sigaction(SIGINT, &old_int_, nullptr);
        ::sigaction(SIGTERM, &old_term_, nullptr);
    }
#endif
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

  private:
#ifdef _WIN32
    void (*old_int_)(int);
    void (*old_term_)(int);
#else
    struct sigaction old_int_ {};
    struct sigaction old_term_ {};
#endif
};

/// Progress on stderr: one line rewritten in place on a terminal, a line at
/// each segment and every 32 blocks otherwise.
class StderrProgress : public TransferObserver {
  public:
    StderrProgress(std::string word, TransferMode mode, Language language)
        : word_(std::move(word)), mode_(mode), language_(language), tty_(isatty(2) != 0) {}
    ~StderrProgress() override {
        if (tty_ && shown_) std::cerr << "\n";
    }

    void waiting(int seconds_left) override {
        if (seconds_left == last_wait_) return;
        last_wait_ = seconds_left;
        show(pick(language_, "waiting for data ", "Warte auf Daten ") +
                 std::to_string(seconds_left),
             true);
    }
    void block(int blocks, int block, std::size_t assembled) override {
        show(block_progress_text(word_, mode_, blocks, block, assembled),
             block == 1 || block == blocks || block % 32 == 0);
    }
    bool cancelled() override { return stop_signal != 0; }

  private:
    void show(const std::string& line, bool worth_a_line) {
        shown_ = true;
        if (tty_)
            std::cerr << "\r" << line << "\033[K" << std::flush;
        else if (worth_a_line)
            std::cerr << line << "\n";
    }
    std::string word_;
    TransferMode mode_;
    Language language_;
    bool tty_;
    bool shown_ = false;
    int last_wait_ = -1;
};

struct TransferSetup {
    std::string device;
    SerialSettings settings;
    std::string start_dir;
    std::string file;
    bool two_segment = false;
    bool no_copy = false;
    bool force = false;
    /// The log's first line uses the mode word of the program's language.
    Language language = Language::english;
};

enum class Command { backup, restore, verify };

/// The folder the window of this installation works in, so that both share
/// the settings, the log and the received copies.
std::string editor_folder() {
    int argc = 1;
    char name[] = "sendolin-tool";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (QCoreApplication::instance() == nullptr)
        application = std::make_unique<QCoreApplication>(argc, argv);
    const QString folder = choose_start_folders(QCoreApplication::applicationDirPath()).start_dir;
    // Names in the core are UTF-8 on Windows and the file system's bytes elsewhere.
    if (folder.isEmpty()) return core_name(std::filesystem::current_path());
#ifdef _WIN32
    return folder.toStdString();
#else
    return QFile::encodeName(folder).toStdString();
#endif
}

/// Reads the options shared by the commands; returns the exit status on error.
std::optional<int> parse(Arguments& args, const CommandSyntax& syntax, Command command,
                         TransferSetup& setup) {
    if (const auto done = args.parse(syntax)) return *done;
    const std::string& full_usage = args.usage();
    AppState state;
    setup.start_dir = editor_folder();
    const SettingsReadResult read = read_settings_file(settings_path(setup.start_dir), state);
    if (read.error) std::cerr << "sendolin-tool: " << read.error->en << "\n";
    setup.settings = state.serial;
    setup.language = state.language;

    const auto device = args.option("--port");
    const std::pair<const char*, int*> times[] = {
        {"--sleep", &setup.settings.com_sleep},
        {"--input-timeout", &setup.settings.com_inputtimeout},
        {"--polling-delay", &setup.settings.com_pollingdelay}};
    for (const auto& [name, field] : times) {
        const auto v = args.number_option(name);
        if (!v) continue;
        // Checked as given, before anything narrows it to the setting's width.
        if (!is_serial_time(*v))
            return usage_error(std::string("option ") + name + " takes 0 to " +
                                   std::to_string(max_serial_time_ms) + " ms, not " +
                                   *args.option(name),
                               full_usage);
        *field = static_cast<int>(*v);
    }
    if (args.flag("--flush")) setup.settings.com_flush = true;
    if (args.flag("--toggle-rts")) setup.settings.com_toggle = true;
    if (command == Command::backup) {
        setup.two_segment = args.flag("--two-segment");
        setup.no_copy = args.flag("--no-copy");
    }
    if (command == Command::restore) setup.force = args.flag("--force");
    const std::vector<std::string> files = args.positional();
    if (!args.error().empty()) return usage_error(args.error(), full_usage);
    if (!device || device->empty()) return usage_error("--port DEVICE is missing", full_usage);
    if (files.size() != 1) return usage_error("give exactly one image file", full_usage);
    setup.device = *device;
    setup.file = files.front();
    return std::nullopt;
}

/// Whether this user may create a file in `folder`. On Windows only trying
/// tells: its permissions are not the folder's attributes.
bool folder_writable(const std::filesystem::path& folder) {
#ifdef _WIN32
    const std::filesystem::path probe =
        folder / (".sendolin-probe-" + std::to_string(GetCurrentProcessId()));
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
#else
    return ::access(folder.c_str(), W_OK) == 0;
#endif
}

/// Why a backup could not be written to `file`, known before the transfer.
std::optional<std::string> unwritable(const std::string& file) {
    // A folder, device, pipe or dangling link is refused as the save would
    // refuse it; a link is written through, so its target's folder counts.
    const OutputTarget out = resolve_output(file);
    if (out.error) return out.error->en;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path& target = out.target;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec)) return "the folder " + core_name(folder) + " does not exist";
    if (!fs::is_directory(folder, ec)) return core_name(folder) + " is not a folder";
    if (!folder_writable(folder)) return "the folder " + core_name(folder) + " is not writable";
    return std::nullopt;
}

/// Runs the transfer, saves the log as the dialog does and reports failures.
/// Returns the exit status, or nothing when the transfer completed.
std::optional<int> transfer(const TransferSetup& setup, TransferMode mode, const std::string& word,
                            Receiver& rx, TransferOutcome& outcome) {
    int argc = 1;
    char name[] = "sendolin-tool";
    char* argv[] = {name, nullptr};
    const bool own_application = QCoreApplication::instance() == nullptr;
    std::unique_ptr<QCoreApplication> application;
    if (own_application) application = std::make_unique<QCoreApplication>(argc, argv);

    QtSerialPort port;
    SystemClock clock;
    TransferRequest request;
    request.mode = mode;
    request.mode_word = word;
    request.settings = setup.settings;
    request.device = setup.device;
    TransferResult result;
    {
        const StopOnSignals stop_on_signals;
        StderrProgress progress(word, mode, setup.language);
        result = run_transfer(request, rx, port, clock, progress);
    }
    const std::string log_path = error_log_path(setup.start_dir);
    outcome = result.outcome;
    switch (result.outcome) {
    case TransferOutcome::port_not_opened:
        return refused("couldn't open port " + port.error_text());
    case TransferOutcome::variant_detected:
        // A restore says it in its own last line.
        if (mode == TransferMode::read)
            std::cerr << "sendolin-tool: the receiver has two segments\n";
        return std::nullopt;
    case TransferOutcome::completed:
        if (const auto error = save_transfer_log(setup.start_dir, result.transfer_log))
            std::cerr << "sendolin-tool: " << error->en << "\n";
        return std::nullopt;
    case TransferOutcome::failed:
        break;
    case TransferOutcome::cancelled: {
        const int signal_number = stop_signal;
        if (const auto error = save_transfer_log(setup.start_dir, result.transfer_log))
            std::cerr << "sendolin-tool: " << error->en << "\n";
        std::cerr << "sendolin-tool: stopped by "
                  << (signal_number == SIGTERM ? "SIGTERM" : "SIGINT")
                  << "; the port is closed and nothing was written\n";
        return 128 + signal_number;
    }
    }
    const auto error = save_transfer_log(setup.start_dir, result.transfer_log);
    if (error) std::cerr << "sendolin-tool: " << error->en << "\n";
    // A write that stopped half way left the receiver's memory half old, half new.
    const std::string partial =
        mode == TransferMode::write
            ? "; the receiver may now hold a partial image: restoring again completes it"
            : "";
    return refused("timeout: the transfer failed" + partial +
                   (error ? std::string() : "; the log is in " + log_path));
}

} // namespace

int backup_command(Arguments args) {
    TransferSetup setup;
    if (const auto status = parse(args, backup_syntax, Command::backup, setup)) return *status;
    if (const auto reason = unwritable(setup.file))
        return refused("cannot write " + setup.file + ": " + *reason + "; nothing was read");
    Receiver rx;
    rx.ci_flag = setup.two_segment;
    TransferOutcome outcome{};
    if (const auto status = transfer(setup, TransferMode::read,
                                     pick(setup.language, "saving ", "sichern "), rx, outcome))
        return *status;
    // Kept before anything else, so that even a failed save leaves the image somewhere.
    ReceivedCopy copy;
    if (!setup.no_copy) {
        copy = keep_received_copy(
            setup.start_dir, rx.image.substr(0, layout::image_size(rx.ci_flag)), local_time_now());
        if (copy.error)
            std::cerr << "sendolin-tool: the received copy was not kept: " << copy.error->en
                      << "\n";
    }
    if (const auto error = write_image_file(rx, setup.file))
        return refused(about(setup.file, *error) +
                       (copy.path.empty() ? "; the received image was not kept anywhere else"
                                          : "; the received image is kept in " + copy.path));
    std::cerr << "sendolin-tool: " << layout::image_size(rx.ci_flag) << " bytes written to "
              << setup.file << (rx.ci_flag ? ": the image of a digital-only receiver" : "") << "\n";
    return exit_ok;
}

int restore_command(Arguments args) {
    TransferSetup setup;
    if (const auto status = parse(args, restore_syntax, Command::restore, setup)) return *status;
    Receiver rx;
    if (const auto error = read_restore_file(rx, setup.file, setup.file))
        return refused(about(setup.file, *error));
    std::error_code ec;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(setup.file, ec));
    if (const auto warning = unusual_size_warning(size)) {
        std::cerr << "sendolin-tool: warning: " << setup.file << ": " << warning->en << "\n";
        if (!setup.force) return refused("not sent; --force sends it all the same");
    }
    TransferOutcome outcome{};
    if (const auto status = transfer(setup, TransferMode::write,
                                     pick(setup.language, "writing ", "schreiben "), rx, outcome))
        return *status;
    // The receiver gets the serial image of its variant: the front of a longer
    // file, or a shorter file and the zeros after it.
    const std::size_t sent = layout::image_size(rx.ci_flag);
    const std::string bytes = std::to_string(sent) + " bytes";
    std::cerr << "sendolin-tool: ";
    if (outcome == TransferOutcome::variant_detected)
        std::cerr << "the receiver has two segments: only the first " << bytes << " of "
                  << setup.file << " were sent\n";
    else if (size < sent)
        std::cerr << bytes << " sent to the receiver: the " << size << " bytes of " << setup.file
                  << " and zeros after them\n";
    else
        std::cerr << (size > sent ? "the first " : "") << bytes << " of " << setup.file
                  << " sent to the receiver\n";
    return exit_ok;
}

int verify_command(Arguments args) {
    TransferSetup setup;
    if (const auto status = parse(args, verify_syntax, Command::verify, setup)) return *status;
    auto sent = std::make_unique<LoadedImage>();
    if (const auto error = load(setup.file, *sent)) return refused(about(setup.file, *error));
    auto read_back = std::make_unique<Receiver>();
    read_back->ci_flag = sent->rx.ci_flag;
    TransferOutcome outcome{};
    if (const auto status =
            transfer(setup, TransferMode::read, pick(setup.language, "loading ", "lade "),
                     *read_back, outcome))
        return *status;
    decode_image(*read_back);
    CompareOptions options;
    options.compare_headers = false;
    const ImageComparison comparison = compare_images(sent->rx, *read_back, options);
    for (const Message& line : comparison.summary_lines())
        std::cout << line.en << "\n";
    return comparison.identical() ? exit_ok : exit_refused;
}

} // namespace sendolin::tool
