#pragma once

#include "image/bytes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sendolin {

enum class Handshaking { none, rts_cts };
enum class PurgeWhat { input, output, both };

/// What the transfer applies before opening: 38400 baud, 8N1, RTS/CTS.
struct PortSettings {
    std::string device;
    int baud = 38400;
    int in_buffer_size = 2048;
    int out_buffer_size = 2048;
    int polling_delay_ms = 50;
};

/// The serial port as the transfer drives it. Implementations: the Qt port
/// for real devices and pseudo-terminals, and in-process fakes for tests.
///
/// Many drivers (pseudo-terminals, the generic USB serial driver, Bluetooth
/// and virtual COM ports) refuse DTR and RTS. A port then leaves both lines
/// alone and goes on, and says so once in its notes.
class SerialPort {
  public:
    virtual ~SerialPort() = default;

    /// Opens with RTS/CTS handshaking and DTR raised; false when it cannot.
    virtual bool open(const PortSettings& settings) = 0;
    virtual void close() = 0;
    /// While open, every call also discards what waits in both buffers, except
    /// bytes that arrived after the last send began: those answer it. A call
    /// that keeps the mode changes no port setting.
    virtual void set_handshaking(Handshaking mode) = 0;
    /// Discards after everything written has left the port.
    virtual void purge(PurgeWhat what) = 0;
    /// Gives up when no byte could be written for 500 ms.
    virtual bool send(const Bytes& bytes) = 0;
    /// Returns once everything sent has left the port and the line has had
    /// the time to carry its last byte.
    virtual void drain() = 0;
    /// Reads until `n` bytes have arrived or none arrived for `timeout_ms`
    /// (the silence restarts with every chunk).
    virtual Bytes read_bytes(std::size_t n, int timeout_ms) = 0;
    virtual std::size_t input_count() = 0;
    /// Raises RTS.
    virtual void set_rts() = 0;
    /// Why the last operation failed (open, send), for messages and the log.
    virtual std::string error_text() const { return {}; }
    /// Remarks for the transfer log since the last call (a driver without
    /// modem-line control, for example).
    virtual std::vector<std::string> take_notes() { return {}; }
    /// A port that really waits asks `stop_waiting` at least every 100 ms of a
    /// wait and ends the wait when it says so; empty: waits run to their end.
    virtual void set_interruption(std::function<bool()> stop_waiting) { (void)stop_waiting; }
};

} // namespace sendolin
