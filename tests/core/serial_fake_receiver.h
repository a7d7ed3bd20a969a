#pragma once

// An in-process receiver behind the abstract serial port, on a virtual clock:
// it answers what the host sends as a receiver would, can show the faults of
// the simulator, and records every port operation for the tests to inspect.
// As a port it keeps the contract the real one keeps (tests/serial's
// port_contract_test runs the same checks on both): a read waits for the
// silence and no longer, a negative time-out not at all, and a handshaking
// call drops what came before the last send.

#include "image/bytes.h"
#include "serial/clock.h"
#include "serial/crc32.h"
#include "serial/serial_port.h"
#include "serial/transfer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sendolin::testing {

class VirtualClock : public Clock {
  public:
    std::int64_t now = 0;
    std::vector<int> sleeps;
    std::int64_t now_ms() override { return now; }
    void sleep_ms(int ms) override {
        sleeps.push_back(ms);
        now += ms;
    }
    int wall_second() override { return 7; }
};

struct PortEvent {
    enum Kind { open, close, handshaking, purge, send, drain, read, rts } kind;
    Bytes bytes;                          // sent or received
    std::size_t asked = 0;                // read: bytes asked for
    int timeout_ms = 0;                   // read: silence time-out
    Handshaking mode = Handshaking::none; // handshaking: new mode; others: mode in force
    PurgeWhat purged = PurgeWhat::both;
    std::int64_t at_ms = 0; // on the virtual clock
};

struct FakeFaults {
    bool never_announce = false;
    Bytes noise_before_announcement;
    std::int64_t announce_at_ms = 1200;
    Bytes cd_answer = Bytes("\xD0", 1);
    Bytes mode_answer = Bytes("\x03\xD1", 2);
    int unanswered_openings = 0;      // segment-1 openings left unanswered
    int segment2_opening_answer = -1; // bytes to answer instead of the normal count
    int short_block = 0;              // block numbers over the whole transfer, 1..144
    int no_ack_block = 0;
    int closing_answer = 1;
    bool open_fails = false;
};

class FakeReceiverPort : public SerialPort {
  public:
    int segments = 3;
    FakeFaults faults;
    Bytes memory = Bytes(147648, '\0'); // served by reads, laid out as an image
    Bytes stored = Bytes(147648, '\0'); // what writes delivered
    std::vector<PortEvent> events;
    Bytes host_stream; // every byte the host sent, in order
    bool is_open = false;
    int crc_errors = 0;
    int tag_errors = 0;

    explicit FakeReceiverPort(VirtualClock& clock) : clock_(clock) {}

    bool open(const PortSettings& settings) override {
        device = settings.device;
        ++opens;
        if (faults.open_fails) return false;
        is_open = true;
        record({PortEvent::open, {}, 0, 0, mode_, {}});
        return true;
    }
    void close() override {
        is_open = false;
        record({PortEvent::close, {}, 0, 0, mode_, {}});
    }
    void set_handshaking(Handshaking mode) override {
        take_arrivals();
        input_.erase(0, std::min(stale_, input_.size()));
        stale_ = 0;
        mode_ = mode;
        record({PortEvent::handshaking, {}, 0, 0, mode, {}});
    }
    void purge(PurgeWhat what) override {
        take_arrivals();
        if (what != PurgeWhat::output) {
            input_.clear();
            stale_ = 0;
        }
        record({PortEvent::purge, {}, 0, 0, mode_, what});
    }
    bool send(const Bytes& bytes) override {
        if (on_send) on_send(bytes);
        take_arrivals();
        stale_ = input_.size(); // what the answer to this send will follow
        record({PortEvent::send, bytes, 0, 0, mode_, {}});
        host_stream += bytes;
        pending_ += bytes;
        process();
        return true;
    }
    Bytes read_bytes(std::size_t n, int timeout_ms) override {
        if (state_ == State::announcing && input_.empty()) announce();
        take_arrivals();
        // A negative time-out waits as a zero one does: not at all.
        const std::int64_t silence = std::max(timeout_ms, 0);
        Bytes got;
        for (;;) {
            const Bytes chunk = input_.substr(0, n - got.size());
            input_.erase(0, chunk.size());
            stale_ -= std::min(stale_, chunk.size());
            got += chunk;
            if (got.size() == n) break;
            // The silence restarts with every chunk the line delivers in time.
            const std::int64_t next = next_arrival();
            if (next < 0 || next > clock_.now + silence) {
                clock_.now += silence; // the silence that ended the read
                break;
            }
            clock_.now = std::max(clock_.now, next);
            take_arrivals();
        }
        record({PortEvent::read, got, n, timeout_ms, mode_, {}});
        return got;
    }
    std::size_t input_count() override {
        take_arrivals();
        return input_.size();
    }
    /// Bytes the line delivers at `at_ms` on the virtual clock, whatever the
    /// host sent: for the checks of the port's own contract.
    void deliver_at(std::int64_t at_ms, Bytes bytes) {
        arrivals_.push_back({at_ms, std::move(bytes)});
    }
    void drain() override { record({PortEvent::drain, {}, 0, 0, mode_, {}}); }
    void set_rts() override { record({PortEvent::rts, {}, 0, 0, mode_, {}}); }

    std::string device;
    int opens = 0;
    /// Runs before each send, for a test to look at the window meanwhile.
    std::function<void(const Bytes&)> on_send;

  private:
    enum class State { announcing, cd, opening, request, block, done };

    static constexpr std::size_t headers[3] = {0, 131136, 133248};
    static constexpr int blocks_of[3] = {128, 2, 14};
    static constexpr int first_number[3] = {1, 129, 131};

    void record(PortEvent e) {
        e.at_ms = clock_.now;
        events.push_back(std::move(e));
    }

    struct Arrival {
        std::int64_t at_ms;
        Bytes bytes;
    };
    /// Moves what the line has delivered by now into the input, in time order.
    void take_arrivals() {
        std::stable_sort(arrivals_.begin(), arrivals_.end(),
                         [](const Arrival& a, const Arrival& b) { return a.at_ms < b.at_ms; });
        while (!arrivals_.empty() && arrivals_.front().at_ms <= clock_.now) {
            input_ += arrivals_.front().bytes;
            arrivals_.erase(arrivals_.begin());
        }
    }
    /// When the line delivers next; -1 when nothing more comes.
    std::int64_t next_arrival() const {
        std::int64_t next = -1;
        for (const Arrival& a : arrivals_)
            if (next < 0 || a.at_ms < next) next = a.at_ms;
        return next;
    }

    void announce() {
        if (faults.never_announce) {
            if (!noise_sent_) input_ += faults.noise_before_announcement;
            noise_sent_ = true;
            return;
        }
        if (clock_.now < faults.announce_at_ms) return;
        if (!noise_sent_) input_ += faults.noise_before_announcement;
        noise_sent_ = true;
        input_ += Bytes("\x00\xCD", 2);
    }

    bool take(std::size_t n, Bytes& out) {
        if (pending_.size() < n) return false;
        out = pending_.substr(0, n);
        pending_.erase(0, n);
        return true;
    }
    std::size_t opening_size() const { return write_ ? 64 : 1; }

    void process() {
        for (;;) {
            Bytes m;
            switch (state_) {
            case State::announcing:
                if (!take(1, m)) return;
                if (m[0] == '\xCD') {
                    input_.clear();
                    stale_ = 0;
                    input_ += faults.cd_answer;
                    state_ = State::cd;
                }
                break;
            case State::cd:
                if (!take(1, m)) return;
                write_ = m[0] == '\x06';
                input_ += faults.mode_answer;
                state_ = State::opening;
                segment_ = 0;
                break;
            case State::opening:
                if (!pending_.empty() &&
                    pending_[0] == '\x69') { // blocks asked for without an answered opening
                    state_ = State::request;
                    block_ = 1;
                    break;
                }
                if (!take(opening_size(), m)) return;
                if (segment_ >= segments || (write_ && m[0] == '\x00')) {
                    input_ += Bytes(static_cast<std::size_t>(faults.closing_answer), '\x01');
                    state_ = State::done;
                    return;
                }
                if (write_) stored.replace(headers[segment_], 64, m);
                if (segment_ == 0 && faults.unanswered_openings > 0) {
                    --faults.unanswered_openings;
                    break;
                }
                if (segment_ == 1 && faults.segment2_opening_answer >= 0)
                    input_ +=
                        Bytes(static_cast<std::size_t>(faults.segment2_opening_answer), '\x01');
                else
                    input_ += Bytes(write_ ? 2 : 3, '\x01');
                state_ = State::request;
                block_ = 1;
                break;
            case State::request: {
                if (!take(2, m)) return;
                const int blocks = blocks_of[segment_];
                const unsigned tag =
                    write_ && block_ == blocks ? 0xEE : static_cast<unsigned>(block_ % 10);
                if (m[0] != '\x69' || byte_at(m, 1) != tag) ++tag_errors;
                if (write_) {
                    state_ = State::block;
                    break;
                }
                const Bytes data = memory.substr(data_offset(), 1024);
                Bytes reply = m + data + crc32(data);
                if (number() == faults.short_block) reply.pop_back();
                input_ += reply;
                next_block();
                break;
            }
            case State::block: {
                if (!take(1028, m)) return;
                if (crc32(m.substr(0, 1024)) != m.substr(1024)) ++crc_errors;
                stored.replace(data_offset(), 1024, m.substr(0, 1024));
                if (number() != faults.no_ack_block)
                    input_ += Bytes(block_ == blocks_of[segment_] ? 1 : 2, '\x01');
                next_block();
                break;
            }
            case State::done:
                pending_.clear();
                return;
            }
        }
    }
    std::size_t data_offset() const { return headers[segment_] + 64 + (block_ - 1) * 1024; }
    int number() const { return first_number[segment_] + block_ - 1; }
    void next_block() {
        if (block_ < blocks_of[segment_]) {
            ++block_;
            state_ = State::request;
        } else {
            ++segment_;
            state_ = State::opening;
        }
    }

    VirtualClock& clock_;
    Handshaking mode_ = Handshaking::rts_cts;
    State state_ = State::announcing;
    Bytes input_;
    /// Bytes at the front of `input_` that were there before the last send.
    std::size_t stale_ = 0;
    std::vector<Arrival> arrivals_;
    Bytes pending_;
    bool write_ = false;
    bool noise_sent_ = false;
    int segment_ = 0;
    int block_ = 1;
};

} // namespace sendolin::testing
