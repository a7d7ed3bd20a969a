#pragma once

#include "serial/serial_port.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QSerialPort;

namespace sendolin {

/// The serial port on Qt Serial Port, for real devices (built-in ports, USB
/// adapters) and pseudo-terminals.
///
/// On a USB adapter every setting, modem-line change and purge is a control
/// transfer, so only what changes reaches the device: a handshaking call that
/// keeps the mode only discards what waits, and RTS is set only when its
/// level changes. A driver that refuses DTR or RTS gets neither again during
/// the session; the log says so once. Nothing the program wrote is thrown
/// away: output is drained before every discard, and a handshaking call keeps
/// what arrived after the last send.
class QtSerialPort : public SerialPort {
  public:
    QtSerialPort();
    ~QtSerialPort() override;

    bool open(const PortSettings& settings) override;
    void close() override;
    void set_handshaking(Handshaking mode) override;
    void purge(PurgeWhat what) override;
    bool send(const Bytes& bytes) override;
    void drain() override;
    Bytes read_bytes(std::size_t n, int timeout_ms) override;
    std::size_t input_count() override;
    void set_rts() override;
    std::string error_text() const override { return error_; }
    std::vector<std::string> take_notes() override;
    void set_interruption(std::function<bool()> stop_waiting) override {
        stop_waiting_ = std::move(stop_waiting);
    }

  private:
    using Clock = std::chrono::steady_clock;

    void drain_output();
    void pull_input();
    void consume(std::size_t n);
    /// Sets RTS to `high` unless it is known to be there already.
    void set_rts_level(bool high);
    /// Raises DTR or sets RTS directly, without Qt's read of all modem lines
    /// first (one more control transfer on many adapters).
    bool set_modem_line(bool dtr, bool high, std::string& reason);
    void modem_lines_refused(const char* line, const std::string& reason);

    std::unique_ptr<QSerialPort> port_;
    std::function<bool()> stop_waiting_;
    std::string device_;
    Handshaking mode_ = Handshaking::rts_cts;
    bool modem_lines_ = true;
    /// RTS as last set, while handshaking is off; the driver's under RTS/CTS.
    bool rts_high_ = true;
    /// Written since the device's queue was last drained.
    bool undrained_ = false;
    /// When the line will have carried the last byte written; an answer
    /// brings it forward to its arrival.
    Clock::time_point line_free_at_{};
    Clock::duration byte_time_{};
    /// Bytes at the front of the input that were there before the last send.
    std::size_t stale_ = 0;
    std::string error_;
    std::vector<std::string> notes_;
};

/// The serial devices the system lists (pseudo-terminals are not among them).
std::vector<std::string> available_serial_devices();

} // namespace sendolin
