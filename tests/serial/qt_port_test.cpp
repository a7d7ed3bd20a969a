// The real Qt serial port against the receiver simulator over a pseudo-terminal.

#include "../core/image_builder.h"
#include "raw_pty.h"
#include "receiver_sim_process.h"

#include "image/layout.h"
#include "serial/clock.h"
#include "port/qt_serial_port.h"
#include "serial/transfer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace sendolin {
namespace {

using testing::random_bytes;
using testing::RawPty;
using testing::ReceiverSimProcess;

/// What a read must deliver: the served memory under the host's own headers.
Bytes as_received(Bytes memory, bool ci) {
    // The offsets follow the layout: a 64-byte header, 131072 bytes of segment 1, then the next
    // header at 64 + 131072 = 131136. The third header is skipped for a two-segment image, because
    // replacing at its very end would append 64 bytes instead of overwriting any.
    memory.resize(layout::image_size(ci));
    memory.replace(0, 64, segment_header(1));
    memory.replace(131136, 64, segment_header(2));
    if (!ci) memory.replace(133248, 64, segment_header(3));
    return memory;
}

// One transfer with all it leaves behind. The port, the result and the receiver are members, so a
// test can still look at the log, the image and the port's error text after go() has returned.
struct PtyRun {
    std::string folder;
    Receiver rx;
    Bytes image_before;
    TransferResult result;
    QtSerialPort port;

    // The image starts as noise from seed 11, while the tests that serve a memory file draw it
    // from other seeds. A byte that was not transferred therefore shows up as a difference.
    explicit PtyRun(const std::string& name) : folder(testing::scratch_folder(name)) {
        rx.image = random_bytes(layout::image_buffer_size, 11);
    }
    // Must be set before go(), which copies it into the settings of that transfer.
    bool toggle = false;

    // Runs one transfer to its end in the calling thread. The timeout is a parameter because the
    // fault tests run into it on purpose and pass 400 instead of 5000.
    TransferOutcome go(TransferMode mode, const std::string& device, int input_timeout = 5000) {
        // Taken before anything can touch the image: the tests compare against this copy to show
        // which bytes changed and which did not.
        image_before = rx.image;
        SystemClock clock;
        TransferObserver quiet;
        TransferRequest request;
        request.mode = mode;
        request.mode_word = mode == TransferMode::read ? "lade " : "schreibe ";
        request.settings.com_sleep = 0;
        request.settings.com_inputtimeout = input_timeout;
        request.settings.com_flush = true;
        request.settings.com_toggle = toggle;
        request.device = device;
        result = run_transfer(request, rx, port, clock, quiet);
        return result.outcome;
    }
};

// The name becomes part of the scratch folder and of the test's own name, so it must be unique and
// made of letters, digits or underscores.
struct Variant {
    const char* name;
    bool ci;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.name;
}

class QtPortFullTransfer : public ::testing::TestWithParam<Variant> {};

TEST_P(QtPortFullTransfer, ReadDeliversTheReceiversBytes) {
    const bool ci = GetParam().ci;
    PtyRun run(std::string("read-") + GetParam().name);
    const Bytes memory = random_bytes(layout::image_size(ci), 5);
    testing::write_file(run.folder + "/memory.bin", memory);
    ReceiverSimProcess sim(run.folder, {"--delay", "1", run.folder + "/memory.bin"});
    ASSERT_FALSE(sim.device().empty()) << sim.messages();
    // The host is told the right variant beforehand, so the transfer ends as completed. Left unset
    // for a two-segment receiver it ends as variant_detected, which has its own test below.
    run.rx.ci_flag = ci;
    ASSERT_EQ(run.go(TransferMode::read, sim.device()), TransferOutcome::completed)
        << run.result.transfer_log << sim.messages();
    EXPECT_EQ(sim.wait_for_exit(), 0) << sim.messages();
    const std::size_t size = layout::image_size(ci);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both images, well over 100000 bytes
    // of binary, on a mismatch.
    EXPECT_TRUE(run.rx.image.substr(0, size) == as_received(memory, ci));
    // The buffer is longer than the image, and what lies behind the image must stay as it was.
    EXPECT_TRUE(run.rx.image.substr(size) == run.image_before.substr(size));
    // A pseudo-terminal refuses DTR and RTS as many adapters do: noted once, before t1.
    const Bytes& log = run.result.transfer_log;
    const std::string line = sim.device() + ": no control of the modem lines, DTR and RTS left "
                                            "alone (DTR: Inappropriate ioctl for device)\r\n";
    const auto note = log.find(line);
    ASSERT_NE(note, Bytes::npos) << log;
    EXPECT_LT(note, log.find("t1 := "));
    // The search starts behind the whole first note, which itself contains the words, so a hit
    // here would be a second note.
    EXPECT_EQ(log.find("modem lines", note + line.size()), Bytes::npos);
}

TEST_P(QtPortFullTransfer, WriteStoresTheImageByteForByte) {
    const bool ci = GetParam().ci;
    PtyRun run(std::string("write-") + GetParam().name);
    const std::string stored = run.folder + "/stored.bin";
    // No memory file is served here; the option fixes how many segments the receiver claims to
    // have, and what it takes in goes to the stored file.
    ReceiverSimProcess sim(
        run.folder, {"--delay", "1", ci ? "--two-segment" : "--three-segment", "--store", stored});
    ASSERT_FALSE(sim.device().empty()) << sim.messages();
    run.rx.ci_flag = ci;
    ASSERT_EQ(run.go(TransferMode::write, sim.device()), TransferOutcome::completed)
        << run.result.transfer_log << sim.messages();
    // Exit 0: every tag and CRC-32 was right.
    EXPECT_EQ(sim.wait_for_exit(), 0) << sim.messages();
    // The expected bytes are a plain prefix of the host's image, without as_received(): on a write
    // the 64-byte headers must arrive just as the image holds them.
    EXPECT_TRUE(testing::read_file(stored) == run.image_before.substr(0, layout::image_size(ci)));
    EXPECT_TRUE(run.rx.image == run.image_before);
}

INSTANTIATE_TEST_SUITE_P(Variants, QtPortFullTransfer,
                         ::testing::Values(Variant{"AD", false}, Variant{"CI", true}),
                         [](const auto& v) { return std::string(v.param.name); });

// ci_flag is not set before the transfer, so the host has to find out by itself that the third
// segment is missing. That is an outcome of its own, neither completed nor failed, and the bytes
// read up to then are kept.
TEST(QtPort, TwoSegmentReceiverIsDetectedAndItsBytesKept) {
    PtyRun run("detect");
    const Bytes memory = random_bytes(layout::ci_image_size, 6);
    testing::write_file(run.folder + "/memory.bin", memory);
    ReceiverSimProcess sim(run.folder, {"--delay", "0", run.folder + "/memory.bin"});
    ASSERT_FALSE(sim.device().empty()) << sim.messages();
    ASSERT_EQ(run.go(TransferMode::read, sim.device()), TransferOutcome::variant_detected)
        << run.result.transfer_log;
    EXPECT_TRUE(run.rx.ci_flag);
    EXPECT_TRUE(run.rx.image.substr(0, layout::ci_image_size) == as_received(memory, true));
    EXPECT_TRUE(run.rx.image.substr(layout::ci_image_size) ==
                run.image_before.substr(layout::ci_image_size));
}

// Each case breaks the transfer at one block and gets a fresh run and simulator, so no state
// carries over. The last log line tells at which wait the host gave up.
TEST(QtPort, FaultsEndFailedWithImageUnchanged) {
    struct Case {
        TransferMode mode;
        std::vector<std::string> fault;
        std::string last_line;
    };
    const Case cases[] = {
        {TransferMode::read, {"--short-block", "7"}, "RXincount : 0"},
        {TransferMode::read, {"--stall-block", "140"}, "RXincount : 0"},
        {TransferMode::write, {"--no-ack", "129"}, "answercount 5(1) := 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.front());
        PtyRun run("fault" + c.fault.front());
        std::vector<std::string> options = {"--delay", "0"};
        options.insert(options.end(), c.fault.begin(), c.fault.end());
        ReceiverSimProcess sim(run.folder, options);
        ASSERT_FALSE(sim.device().empty()) << sim.messages();
        ASSERT_EQ(run.go(c.mode, sim.device(), 400), TransferOutcome::failed)
            << run.result.transfer_log;
        // Holds for reads too: with the stall at block 140 many blocks have already arrived, yet
        // none of them may show in the image.
        EXPECT_TRUE(run.rx.image == run.image_before);
        const Bytes& log = run.result.transfer_log;
        // The 2 is the closing CR LF. For "RXincount : 0", 13 characters long, the comparison
        // covers the last 15 characters of the log.
        EXPECT_EQ(log.substr(log.size() - c.last_line.size() - 2), c.last_line + "\r\n");
        EXPECT_EQ(sim.wait_for_exit(), 1) << sim.messages();
    }
}

TEST(QtPort, GarbageAndARetriedOpeningStillComplete) {
    PtyRun run("garbage");
    ReceiverSimProcess sim(run.folder,
                           {"--delay", "2", "--garbage", "5", "--ignore-first-opening"});
    ASSERT_FALSE(sim.device().empty()) << sim.messages();
    ASSERT_EQ(run.go(TransferMode::read, sim.device()), TransferOutcome::completed)
        << run.result.transfer_log;
    // The five garbage bytes 30 to 34 are the characters 01234. They stand before the expected 00
    // CD in the log, and the host must find the answer behind them.
    EXPECT_NE(
        run.result.transfer_log.find("First answer (00 CD expected):30 31 32 33 34 00 CD 01234"),
        Bytes::npos)
        << run.result.transfer_log;
    EXPECT_NE(run.result.transfer_log.find("number of response2 die zweite:= 3\r\n"), Bytes::npos);
}

TEST(QtPort, DeviceWithoutModemLinesServesWholeTransfersWithOneNote) {
    // A pseudo-terminal refuses DTR and RTS as the generic USB serial driver,
    // Bluetooth and virtual COM ports do; RTS after the sends is asked for.
    for (TransferMode mode : {TransferMode::read, TransferMode::write}) {
        SCOPED_TRACE(mode == TransferMode::read ? "read" : "write");
        PtyRun run(mode == TransferMode::read ? "no-modem-read" : "no-modem-write");
        // Asks for RTS switching that the pseudo-terminal refuses on every attempt, which gives a
        // repeated note many chances to appear.
        run.toggle = true;
        ReceiverSimProcess sim(run.folder, {"--delay", "0"});
        ASSERT_FALSE(sim.device().empty()) << sim.messages();
        ASSERT_EQ(run.go(mode, sim.device()), TransferOutcome::completed)
            << run.result.transfer_log;
        EXPECT_EQ(sim.wait_for_exit(), 0) << sim.messages();
        const Bytes& log = run.result.transfer_log;
        const auto note = log.find(": no control of the modem lines");
        ASSERT_NE(note, Bytes::npos) << log;
        // "modem lines" begins 20 characters into the match, so a search from 40 on skips the
        // first note and finds only a repeat.
        EXPECT_EQ(log.find("modem lines", note + 40), Bytes::npos) << log;
        EXPECT_NE(log.find("com_togglertscts = true\r\n"), Bytes::npos);
    }
}

/// The milliseconds after `label` in the simulator's report, or -1.
int reported_ms(const std::string& report, const std::string& label) {
    const auto at = report.find(label);
    // A missing label gives -1, which fails the lower bounds below instead of passing as a pause.
    if (at == std::string::npos) return -1;
    // atoi stops at the first character that is no digit, so a unit or further text after the
    // number does no harm.
    return std::atoi(report.c_str() + at + label.size());
}

TEST(QtPort, ReceiverGetsItsWholePauseOnThePacedLine) {
    PtyRun run("paced-write");
    ReceiverSimProcess sim(run.folder, {"--pace", "--delay", "0"});
    ASSERT_FALSE(sim.device().empty()) << sim.messages();
    ASSERT_EQ(run.go(TransferMode::write, sim.device()), TransferOutcome::completed)
        << run.result.transfer_log;
    // The report is fetched only after the simulator has ended, so that the figures it prints last
    // are in it.
    ASSERT_EQ(sim.wait_for_exit(), 0) << sim.messages();
    // 300 ms from the last byte on the line. Counted from the hand-over, a
    // block's 268 ms on the line would leave the receiver some 32 ms; a busy
    // machine only makes the quiet longer, except for the moment the
    // simulator may be late to take a block in.
    const std::string report = sim.messages();
    const std::string blocks = "quiet on the line after the 14 segment-3 blocks: shortest ";
    // The bound leaves 20 ms below the full 300 for the simulator's own lateness, yet stays far
    // above the 32 ms a pause counted from the hand-over would give.
    EXPECT_GE(reported_ms(report, blocks), 280) << report;
    EXPECT_GE(reported_ms(report, "after the closing header "), 280) << report;
}

TEST(QtPort, APseudoTerminalsRefusedModemLinesAreNotedOnce) {
    RawPty pty;
    ASSERT_FALSE(pty.device().empty());
    QtSerialPort port;
    PortSettings settings;
    settings.device = pty.device();
    ASSERT_TRUE(port.open(settings)) << port.error_text();
    port.set_handshaking(Handshaking::none);
    port.set_rts();
    port.set_handshaking(Handshaking::rts_cts);
    EXPECT_EQ(port.take_notes().size(), 1u) << "the refused modem lines, once";
    // The notes were taken just above, so the same refused calls would have to add a new one to be
    // seen here. None may come: a refusal is noted once for the open port, not once per take.
    port.set_handshaking(Handshaking::none);
    port.set_rts();
    EXPECT_TRUE(port.take_notes().empty());
    port.close();
}

TEST(QtPort, MissingDeviceIsNotOpened) {
    PtyRun run("missing");
    // The folder exists but the name in it does not, so opening the device is what fails.
    EXPECT_EQ(run.go(TransferMode::read, run.folder + "/no-such-port"),
              TransferOutcome::port_not_opened);
    EXPECT_FALSE(run.port.error_text().empty());
}

} // namespace
} // namespace sendolin

namespace {
// Qt's serial port wants an application object for its notifiers.
int qt_argc = 1;
// A writable array, because argv is an array of char pointers and a string literal cannot be bound
// to one.
char qt_name[] = "serial_tests";
char* qt_argv[] = {qt_name, nullptr};
// QCoreApplication keeps references to argc and argv, so both must live as long as it does. Being
// defined last among these globals it is built after them, before main() runs any test, and
// destroyed before them.
QCoreApplication qt_application(qt_argc, qt_argv);
} // namespace
