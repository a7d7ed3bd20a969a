// What the real port asks of the device during whole transfers against the
// receiver simulator. On a USB adapter each setting, modem-line change and
// purge is a control transfer. The calls are caught on their way into the C
// library; the modem-line ones are answered as an adapter with modem lines
// would answer them, which a pseudo-terminal cannot.

#include "../core/image_builder.h"
#include "receiver_sim_process.h"

#include "image/layout.h"
#include "serial/clock.h"
#include "port/qt_serial_port.h"
#include "serial/transfer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdarg>
#include <dlfcn.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace device {

bool counting = false;
int settings = 0;
int unchanged_settings = 0;
int modem_line_sets = 0;
int unchanged_modem_lines = 0;
int modem_line_reads = 0;
int flushes = 0;

termios applied{};
int modem_lines = 0;

bool same(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace device

extern "C" int tcsetattr(int fd, int action, const termios* t) noexcept {
    static const auto next = device::real<int (*)(int, int, const termios*)>("tcsetattr");
    if (device::counting) {
        ++device::settings;
        if (device::same(device::applied, *t)) ++device::unchanged_settings;
    }
    device::applied = *t;
    return next(fd, action, t);
}

extern "C" int tcflush(int fd, int queue) noexcept {
    static const auto next = device::real<int (*)(int, int)>("tcflush");
    if (device::counting) ++device::flushes;
    return next(fd, queue);
}

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    static const auto next = device::real<int (*)(int, unsigned long, void*)>("ioctl");
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (request == TIOCMGET) {
        if (device::counting) ++device::modem_line_reads;
        *static_cast<int*>(arg) = device::modem_lines;
        return 0;
    }
    if (request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET) {
        const int bits = *static_cast<const int*>(arg);
        const int lines = request == TIOCMBIS   ? device::modem_lines | bits
                          : request == TIOCMBIC ? device::modem_lines & ~bits
                                                : bits;
        if (device::counting) {
            ++device::modem_line_sets;
            if (lines == device::modem_lines) ++device::unchanged_modem_lines;
        }
        device::modem_lines = lines;
        return 0;
    }
    return next(fd, request, arg);
}

namespace sendolin {
namespace {

using testing::random_bytes;
using testing::ReceiverSimProcess;

/// The Qt port as the transfer sees it, counting the calls it gets and
/// checking the lines at every send and read.
class CountingPort : public SerialPort {
  public:
    int handshaking_calls = 0;
    int mode_changes = 0;
    int wrong_lines = 0;

    bool open(const PortSettings& s) override {
        // A serial driver raises both lines when the device is opened.
        device::modem_lines = TIOCM_DTR | TIOCM_RTS;
        const bool opened = port_.open(s);
        mode_ = Handshaking::rts_cts;
        device::counting = opened;
        return opened;
    }
    void close() override {
        device::counting = false;
        port_.close();
    }
    void set_handshaking(Handshaking mode) override {
        ++handshaking_calls;
        if (mode != mode_) ++mode_changes;
        mode_ = mode;
        port_.set_handshaking(mode);
    }
    void purge(PurgeWhat what) override { port_.purge(what); }
    bool send(const Bytes& bytes) override {
        // Out without flow control, RTS held low.
        if (flow_control() || rts()) ++wrong_lines;
        return port_.send(bytes);
    }
    void drain() override { port_.drain(); }
    Bytes read_bytes(std::size_t n, int timeout_ms) override {
        // In as the mode says; under RTS/CTS with RTS raised.
        const bool rts_cts = mode_ == Handshaking::rts_cts;
        if (flow_control() != rts_cts || (rts_cts && !rts())) ++wrong_lines;
        return port_.read_bytes(n, timeout_ms);
    }
    std::size_t input_count() override { return port_.input_count(); }
    void set_rts() override { port_.set_rts(); }
    std::string error_text() const override { return port_.error_text(); }
    std::vector<std::string> take_notes() override { return port_.take_notes(); }

  private:
    static bool flow_control() { return (device::applied.c_cflag & CRTSCTS) != 0; }
    static bool rts() { return (device::modem_lines & TIOCM_RTS) != 0; }

    QtSerialPort port_;
    Handshaking mode_ = Handshaking::rts_cts;
};

TEST(PortCalls, OnlyWhatChangesReachesTheDevice) {
    struct Case {
        const char* name;
        TransferMode mode;
        bool toggle;
    };
    const Case cases[] = {
        {"read", TransferMode::read, false},
        {"read-toggle", TransferMode::read, true},
        {"write-toggle", TransferMode::write, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = testing::scratch_folder(std::string("calls-") + c.name);
        const Bytes memory = random_bytes(layout::ad_image_size, 8);
        testing::write_file(folder + "/memory.bin", memory);
        const std::string stored = folder + "/stored.bin";
        ReceiverSimProcess sim(folder, {"--delay", "0", "--store", stored, folder + "/memory.bin"});
        ASSERT_FALSE(sim.device().empty()) << sim.messages();

        device::settings = device::unchanged_settings = device::modem_line_sets =
            device::unchanged_modem_lines = device::modem_line_reads = device::flushes = 0;
        CountingPort port;
        Receiver rx;
        rx.image = random_bytes(layout::image_buffer_size, 9);
        const Bytes image_before = rx.image;
        SystemClock clock;
        TransferObserver quiet;
        TransferRequest request;
        request.mode = c.mode;
        request.mode_word = "lade ";
        request.settings.com_sleep = 0;
        request.settings.com_toggle = c.toggle;
        request.device = sim.device();
        const TransferResult result = run_transfer(request, rx, port, clock, quiet);
        ASSERT_EQ(result.outcome, TransferOutcome::completed) << result.transfer_log;
        EXPECT_EQ(sim.wait_for_exit(), 0) << sim.messages();
        if (c.mode == TransferMode::read)
            EXPECT_TRUE(rx.image.substr(131200, 2048) == memory.substr(131200, 2048));
        else
            EXPECT_TRUE(testing::read_file(stored) ==
                        image_before.substr(0, layout::ad_image_size));

        // The transfer asks for handshaking about 450 times; only the changes
        // reach the device, each with its one RTS change.
        EXPECT_GT(port.handshaking_calls, port.mode_changes + 140);
        EXPECT_EQ(device::settings, port.mode_changes);
        EXPECT_EQ(device::unchanged_settings, 0);
        EXPECT_EQ(device::modem_line_sets, port.mode_changes);
        EXPECT_EQ(device::unchanged_modem_lines, 0);
        EXPECT_EQ(device::modem_line_reads, 0);
        // Every purge of the block loop finds nothing waiting.
        EXPECT_EQ(device::flushes, 0);
        EXPECT_EQ(port.wrong_lines, 0);
        // DTR and RTS worked: nothing to note.
        EXPECT_EQ(result.transfer_log.find("modem lines"), Bytes::npos) << result.transfer_log;
    }
}

} // namespace
} // namespace sendolin

namespace {
// Qt's serial port wants an application object for its notifiers.
int qt_argc = 1;
char qt_name[] = "port_calls_test";
char* qt_argv[] = {qt_name, nullptr};
QCoreApplication qt_application(qt_argc, qt_argv);
} // namespace
