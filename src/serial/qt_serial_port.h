#pragma once

#include "serial/serial_port.h"

#include <memory>
#include <string>
#include <vector>

class QSerialPort;

namespace sendolin {

/// The serial port on Qt Serial Port, for real devices (built-in ports, USB
/// adapters) and pseudo-terminals.
///
/// A pseudo-terminal has no modem lines: there DTR and RTS are left alone and
/// the log says so once. On any other device a refused DTR or RTS is an error.
/// Nothing the program wrote is thrown away: output is drained before every
/// discard, and a handshaking change keeps what arrived after the last send.
class QtSerialPort : public SerialPort {
  public:
    QtSerialPort();
    ~QtSerialPort() override;

    bool open(const PortSettings& settings) override;
    void close() override;
    void set_handshaking(Handshaking mode) override;
    void purge(PurgeWhat what) override;
    bool send(const Bytes& bytes) override;
    Bytes read_bytes(std::size_t n, int timeout_ms) override;
    std::size_t input_count() override;
    bool set_rts() override;
    std::string error_text() const override { return error_; }
    std::vector<std::string> take_notes() override;

    bool is_pseudo_terminal() const { return pseudo_terminal_; }

  private:
    void drain_output();
    void pull_input();
    void consume(std::size_t n);

    std::unique_ptr<QSerialPort> port_;
    std::string device_;
    bool pseudo_terminal_ = false;
    /// Bytes at the front of the input that were there before the last send.
    std::size_t stale_ = 0;
    std::string error_;
    std::vector<std::string> notes_;
};

/// The serial devices the system lists (pseudo-terminals are not among them).
std::vector<std::string> available_serial_devices();

} // namespace sendolin
