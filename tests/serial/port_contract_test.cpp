// One contract for every serial port the transfer runs on: the scripted fake
// of the protocol tests (on its virtual clock) and the real Qt port on a
// pseudo-terminal (on the system clock). Each case runs on both, so the fake
// cannot drift from the port it stands in for.

#include "../core/serial_fake_receiver.h"
#include "raw_pty.h"

#include "port/qt_serial_port.h"
#include "serial/clock.h"
#include "serial/serial_port.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace sendolin {
namespace {

/// A port under test together with the far end of its line.
class PortEnd {
  public:
    virtual ~PortEnd() = default;
    virtual SerialPort& port() = 0;
    virtual Clock& clock() = 0;
    /// The far end puts `bytes` on the line at `at_ms` on the port's clock.
    virtual void deliver_at(std::int64_t at_ms, const Bytes& bytes) = 0;
    void deliver(const Bytes& bytes) { deliver_at(clock().now_ms(), bytes); }
    /// The next `n` bytes the port put on the line (fewer when they do not come).
    virtual Bytes line_received(std::size_t n) = 0;
};

class FakeEnd : public PortEnd {
  public:
    FakeEnd() : port_(clock_) {
        // Only what the test delivers comes in: no receiver announces itself.
        port_.faults.never_announce = true;
        PortSettings settings;
        settings.device = "fake";
        port_.open(settings);
    }
    SerialPort& port() override { return port_; }
    Clock& clock() override { return clock_; }
    void deliver_at(std::int64_t at_ms, const Bytes& bytes) override {
        port_.deliver_at(at_ms, bytes);
    }
    Bytes line_received(std::size_t n) override {
        const Bytes out = port_.host_stream.substr(taken_, n);
        taken_ += out.size();
        return out;
    }

  private:
    testing::VirtualClock clock_;
    testing::FakeReceiverPort port_;
    std::size_t taken_ = 0;
};

class PtyEnd : public PortEnd {
  public:
    PtyEnd() {
        PortSettings settings;
        settings.device = pty_.device();
        opened_ = !pty_.device().empty() && port_.open(settings);
    }
    ~PtyEnd() override {
        for (std::thread& t : later_)
            t.join();
        port_.close();
    }
    bool opened() const { return opened_; }
    SerialPort& port() override { return port_; }
    Clock& clock() override { return clock_; }
    void deliver_at(std::int64_t at_ms, const Bytes& bytes) override {
        if (at_ms <= clock_.now_ms()) {
            pty_.put(bytes);
            return;
        }
        later_.emplace_back([this, at_ms, bytes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(at_ms - clock_.now_ms()));
            pty_.put(bytes);
        });
    }
    Bytes line_received(std::size_t n) override {
        Bytes out;
        for (Bytes chunk; out.size() < n && !(chunk = pty_.take(10000)).empty();)
            out += chunk;
        return out;
    }

  private:
    testing::RawPty pty_;
    QtSerialPort port_;
    SystemClock clock_;
    bool opened_ = false;
    std::vector<std::thread> later_;
};

struct PortKind {
    const char* name;
    std::function<std::unique_ptr<PortEnd>()> make;
};

void PrintTo(const PortKind& kind, std::ostream* os) {
    *os << kind.name;
}

class PortContract : public ::testing::TestWithParam<PortKind> {
  protected:
    void SetUp() override {
        end_ = GetParam().make();
        ASSERT_TRUE(end_) << "the pseudo-terminal did not open";
    }
    SerialPort& port() { return end_->port(); }
    std::int64_t now() { return end_->clock().now_ms(); }

    /// Waits until the port holds `n` bytes; false when they do not come
    /// within a deadline that no loaded machine reaches.
    bool holds(std::size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (port().input_count() < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return port().input_count() == n;
    }

    std::unique_ptr<PortEnd> end_;
};

TEST_P(PortContract, AReadTakesWhatHasComeAndWaitsOutTheSilence) {
    end_->deliver("abcdef");
    ASSERT_TRUE(holds(6));
    EXPECT_EQ(port().read_bytes(4, 1000), "abcd");
    EXPECT_EQ(port().input_count(), 2u);
    const std::int64_t start = now();
    EXPECT_EQ(port().read_bytes(4, 200), "ef");
    // The silence is waited for whole; how much longer a busy machine takes is not judged.
    EXPECT_GE(now() - start, 190);
}

TEST_P(PortContract, TheSilenceRestartsWithEveryChunk) {
    end_->deliver("ab");
    ASSERT_TRUE(holds(2));
    const std::int64_t start = now();
    end_->deliver_at(start + 150, "cd");
    // The second chunk comes within the silence: the read goes on for it.
    EXPECT_EQ(port().read_bytes(4, 1000), "abcd");
    EXPECT_GE(now() - start, 140);
}

TEST_P(PortContract, ANegativeTimeOutDoesNotWait) {
    // No wait, not an endless one: the read is back empty although a byte
    // comes later, and the clock has not gone backwards.
    const std::int64_t start = now();
    end_->deliver_at(start + 1500, "z");
    EXPECT_EQ(port().read_bytes(1, -1), "");
    EXPECT_GE(now() - start, 0);
    EXPECT_LT(now() - start, 1500);
    EXPECT_EQ(port().read_bytes(1, 5000), "z");
}

TEST_P(PortContract, AHandshakingCallDropsWhatCameBeforeTheLastSend) {
    for (const Handshaking mode : {Handshaking::rts_cts, Handshaking::none}) {
        SCOPED_TRACE(mode == Handshaking::rts_cts ? "mode kept" : "mode changed");
        end_->deliver("old");
        ASSERT_TRUE(holds(3));
        ASSERT_TRUE(port().send("\x69\x01"));
        EXPECT_EQ(end_->line_received(2), "\x69\x01");
        // The answer came back at once, after the send: it stays.
        end_->deliver("answer");
        ASSERT_TRUE(holds(3 + 6));
        port().set_handshaking(mode);
        EXPECT_EQ(port().input_count(), 6u);
        EXPECT_EQ(port().read_bytes(6, 500), "answer");
    }
}

TEST_P(PortContract, APurgeDropsEverythingWaiting) {
    end_->deliver("noise");
    ASSERT_TRUE(holds(5));
    port().purge(PurgeWhat::both);
    EXPECT_EQ(port().input_count(), 0u);
    EXPECT_EQ(port().read_bytes(1, 100), "");
}

TEST_P(PortContract, BytesSentBeforeAPurgeStillReachTheLine) {
    port().set_handshaking(Handshaking::none);
    const Bytes block(1028, '\x5A');
    ASSERT_TRUE(port().send(block));
    port().purge(PurgeWhat::both);
    EXPECT_EQ(end_->line_received(block.size()), block);
}

INSTANTIATE_TEST_SUITE_P(Ports, PortContract,
                         ::testing::Values(PortKind{"fake",
                                                    [] { return std::make_unique<FakeEnd>(); }},
                                           PortKind{"qt_on_pty",
                                                    []() -> std::unique_ptr<PortEnd> {
                                                        auto end = std::make_unique<PtyEnd>();
                                                        if (!end->opened()) return nullptr;
                                                        return end;
                                                    }}),
                         [](const ::testing::TestParamInfo<PortKind>& port_kind) {
                             return std::string(port_kind.param.name);
                         });

} // namespace
} // namespace sendolin

namespace {
// Qt's serial port wants an application object for its notifiers.
int qt_argc = 1;
char qt_name[] = "port_contract_tests";
char* qt_argv[] = {qt_name, nullptr};
QCoreApplication qt_application(qt_argc, qt_argv);
} // namespace
