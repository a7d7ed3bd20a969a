#include "port/qt_serial_port.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <QEvent>

#include <windows.h>
#else
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace sendolin {
namespace {

constexpr int output_timeout_ms = 500;
// A start bit, 8 data bits and a stop bit.
constexpr long long bits_per_byte = 10;

std::string text(const QString& s) {
    return s.toStdString();
}

#ifdef _WIN32
// Qt 6.4's Windows port hears of each finished wait, read and write through
// a queue of results with a semaphore that counts them, and tells the event
// loop of new results as well. The loop's handler takes every queued result
// for a single count, so a wait after it finds a count without a result and
// reads an empty queue: the window's transfer, whose pump runs the event
// loop between waits, crashed so. This port only ever waits, so the event
// loop's share is dropped; the waits alone take the results, one a count.
class WaitsOnly : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        return event->type() == QEvent::MetaCall;
    }
};

void leave_results_to_waits(QSerialPort& port) {
    auto* filter = new WaitsOnly(&port);
    for (QObject* child : port.children())
        if (qstrcmp(child->metaObject()->className(), "QWinOverlappedIoNotifier") == 0)
            child->installEventFilter(filter);
}
#endif

} // namespace

QtSerialPort::QtSerialPort() = default;
QtSerialPort::~QtSerialPort() {
    close();
}

bool QtSerialPort::open(const PortSettings& settings) {
    close();
    error_.clear();
    device_ = settings.device;
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(QString::fromStdString(settings.device));
    port_->setBaudRate(settings.baud);
    port_->setDataBits(QSerialPort::Data8);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setParity(QSerialPort::NoParity);
    port_->setFlowControl(QSerialPort::HardwareControl);
    port_->setReadBufferSize(settings.in_buffer_size);
    if (!port_->open(QIODevice::ReadWrite)) {
        error_ = settings.device;
#ifndef _WIN32
        // Qt looks up a bare name in /dev; say so, or "ttyUSB0: no such file" puzzles.
        if (settings.device.find('/') == std::string::npos)
            error_ += " (looked for /dev/" + settings.device + ")";
#endif
        error_ += ": " + text(port_->errorString());
        port_.reset();
        return false;
    }
#ifdef _WIN32
    leave_results_to_waits(*port_);
#endif
    mode_ = Handshaking::rts_cts;
    rts_high_ = true;
    modem_lines_ = true;
    undrained_ = false;
    stale_ = 0;
    byte_time_ = std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(bits_per_byte * 1'000'000'000LL / std::max(settings.baud, 1)));
    line_free_at_ = Clock::now();
    std::string reason;
    if (!set_modem_line(true, true, reason)) modem_lines_refused("DTR", reason);
    return true;
}

void QtSerialPort::close() {
    if (!port_) return;
    if (port_->isOpen()) {
        drain_output();
        port_->close();
    }
    port_.reset();
    stale_ = 0;
}

bool QtSerialPort::set_modem_line(bool dtr, bool high, std::string& reason) {
#ifdef _WIN32
    const DWORD function = dtr ? (high ? SETDTR : CLRDTR) : (high ? SETRTS : CLRRTS);
    if (EscapeCommFunction(reinterpret_cast<HANDLE>(port_->handle()), function)) return true;
    reason = std::system_category().message(static_cast<int>(GetLastError()));
    return false;
#else
    int bits = dtr ? TIOCM_DTR : TIOCM_RTS;
    if (::ioctl(static_cast<int>(port_->handle()), high ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return true;
    reason = std::strerror(errno);
    return false;
#endif
}

void QtSerialPort::modem_lines_refused(const char* line, const std::string& reason) {
    modem_lines_ = false;
    notes_.push_back(device_ + ": no control of the modem lines, DTR and RTS left alone (" + line +
                     ": " + reason + ")");
}

void QtSerialPort::set_rts_level(bool high) {
    if (!modem_lines_ || rts_high_ == high) return;
    std::string reason;
    if (set_modem_line(false, high, reason))
        rts_high_ = high;
    else
        modem_lines_refused("RTS", reason);
}

void QtSerialPort::drain_output() {
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(output_timeout_ms)) {
            port_->clearError();
            break;
        }
    if (!undrained_) return;
    undrained_ = false;
#ifdef _WIN32
    FlushFileBuffers(reinterpret_cast<HANDLE>(port_->handle()));
#else
    tcdrain(static_cast<int>(port_->handle()));
#endif
}

void QtSerialPort::drain() {
    if (!port_) return;
    drain_output();
    // The device's queue being empty does not mean the line is: an adapter's
    // own buffer, a Bluetooth link or a pseudo-terminal takes the bytes early.
    std::this_thread::sleep_until(line_free_at_);
}

void QtSerialPort::pull_input() {
    while (port_->waitForReadyRead(0)) {
    }
    port_->clearError();
}

void QtSerialPort::consume(std::size_t n) {
    stale_ -= std::min(stale_, n);
}

void QtSerialPort::set_handshaking(Handshaking mode) {
    if (!port_) return;
    pull_input();
    if (stale_ > 0) {
        port_->read(static_cast<qint64>(stale_));
        stale_ = 0;
    }
    if (mode == mode_) return;
    // What was sent under one mode leaves under it.
    drain_output();
    mode_ = mode;
    if (mode == Handshaking::rts_cts) {
        // Not every driver raises RTS by itself when flow control comes on,
        // and Qt refuses to set it once it is on: raise it first.
        set_rts_level(true);
        port_->setFlowControl(QSerialPort::HardwareControl);
        return;
    }
    port_->setFlowControl(QSerialPort::NoFlowControl);
    // The driver may have left it either way.
    rts_high_ = true;
    set_rts_level(false);
}

void QtSerialPort::purge(PurgeWhat what) {
    if (!port_) return;
    // Once drained, the output queue is empty: there is nothing left to
    // discard (and on a pseudo-terminal a flush would drop what the other end
    // has not read yet).
    drain_output();
    if (what == PurgeWhat::output) return;
    pull_input();
    if (port_->bytesAvailable() > 0) port_->clear(QSerialPort::Input);
    stale_ = 0;
}

bool QtSerialPort::send(const Bytes& bytes) {
    if (!port_) return false;
    pull_input();
    stale_ = static_cast<std::size_t>(port_->bytesAvailable());
    const Clock::time_point start = Clock::now();
    if (port_->write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) {
        error_ = text(port_->errorString());
        port_->clearError();
        return false;
    }
    undrained_ = true;
    line_free_at_ = std::max(start, line_free_at_) +
                    byte_time_ * static_cast<Clock::duration::rep>(bytes.size());
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(output_timeout_ms)) {
            error_ = text(port_->errorString());
            port_->clearError();
            return false;
        }
    return true;
}

Bytes QtSerialPort::read_bytes(std::size_t n, int timeout_ms) {
    Bytes out;
    if (!port_) return out;
    while (out.size() < n) {
        if (port_->bytesAvailable() > 0) {
            const QByteArray chunk = port_->read(static_cast<qint64>(n - out.size()));
            const auto size = static_cast<std::size_t>(chunk.size());
            out.append(chunk.constData(), size);
            // An answer means what it answers has crossed the line.
            if (size > stale_) line_free_at_ = std::min(line_free_at_, Clock::now());
            consume(size);
            continue;
        }
        // Qt waits for ever on a negative time-out; a bad setting must not hang
        // the window. The silence is waited in slices, so that a cancel ends it.
        const auto silence_ends = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
        bool ready = false;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(silence_ends - Clock::now())
                    .count();
            ready = port_->waitForReadyRead(static_cast<int>(std::clamp<long long>(left, 0, 100)));
            if (ready) break;
            port_->clearError();
            if (left <= 100 || (stop_waiting_ && stop_waiting_())) break;
        }
        if (!ready) break;
    }
    return out;
}

std::size_t QtSerialPort::input_count() {
    if (!port_) return 0;
    pull_input();
    return static_cast<std::size_t>(port_->bytesAvailable());
}

void QtSerialPort::set_rts() {
    // Under RTS/CTS the driver holds RTS.
    if (!port_ || mode_ == Handshaking::rts_cts) return;
    set_rts_level(true);
}

std::vector<std::string> QtSerialPort::take_notes() {
    std::vector<std::string> notes;
    notes.swap(notes_);
    return notes;
}

std::vector<std::string> available_serial_devices() {
    std::vector<std::string> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
#ifdef _WIN32
        // COM3, the name the user knows and "Com n" opens by default, not \\.\COM3.
        devices.push_back(text(info.portName()));
#else
        devices.push_back(text(info.systemLocation()));
#endif
    return devices;
}

} // namespace sendolin
