#include "serial/qt_serial_port.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#endif

namespace sendolin {
namespace {

constexpr int output_timeout_ms = 500;

bool handle_is_pseudo_terminal([[maybe_unused]] QSerialPort& port) {
#ifdef _WIN32
    return false;
#else
    struct stat st {};
    if (fstat(static_cast<int>(port.handle()), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned m = major(st.st_rdev);
    // Unix98 pseudo-terminal slaves use majors 136..143, the old BSD ones 3.
    return (m >= 136 && m <= 143) || m == 3;
#endif
}

std::string text(const QString& s) {
    return s.toStdString();
}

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
        error_ = settings.device + ": " + text(port_->errorString());
        port_.reset();
        return false;
    }
    pseudo_terminal_ = handle_is_pseudo_terminal(*port_);
    if (!port_->setDataTerminalReady(true)) {
        const std::string reason = text(port_->errorString());
        port_->clearError();
        if (!pseudo_terminal_) {
            error_ = settings.device + ": DTR: " + reason;
            close();
            return false;
        }
        notes_.push_back("pseudo-terminal " + settings.device +
                         " has no modem lines, DTR and RTS left alone: " + reason);
    }
    stale_ = 0;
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

void QtSerialPort::drain_output() {
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(output_timeout_ms)) {
            port_->clearError();
            break;
        }
    // A pseudo-terminal hands bytes over at once; a UART may still hold them.
    if (pseudo_terminal_) return;
#ifdef _WIN32
    FlushFileBuffers(reinterpret_cast<HANDLE>(port_->handle()));
#else
    tcdrain(static_cast<int>(port_->handle()));
#endif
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
    drain_output();
    pull_input();
    if (stale_ > 0) {
        port_->read(static_cast<qint64>(stale_));
        stale_ = 0;
    }
    if (mode == Handshaking::rts_cts) {
        // Not every UART driver raises RTS by itself when flow control comes
        // on, and Qt refuses to set it once it is on: raise it first.
        if (port_->flowControl() != QSerialPort::HardwareControl &&
            !port_->setRequestToSend(true)) {
            port_->clearError();
            if (!pseudo_terminal_) notes_.push_back("RTS could not be raised on " + device_);
        }
        port_->setFlowControl(QSerialPort::HardwareControl);
        return;
    }
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->setRequestToSend(false)) {
        port_->clearError();
        if (!pseudo_terminal_) notes_.push_back("RTS could not be lowered on " + device_);
    }
}

void QtSerialPort::purge(PurgeWhat what) {
    if (!port_) return;
    drain_output();
    // Once drained, a UART's output queue is empty anyway. A pseudo-terminal
    // keeps written bytes until the other end reads them, and flushing its
    // output would throw those away: there only the input is discarded.
    switch (what) {
    case PurgeWhat::input:
        port_->clear(QSerialPort::Input);
        stale_ = 0;
        break;
    case PurgeWhat::output:
        if (!pseudo_terminal_) port_->clear(QSerialPort::Output);
        break;
    case PurgeWhat::both:
        port_->clear(pseudo_terminal_ ? QSerialPort::Input : QSerialPort::AllDirections);
        stale_ = 0;
        break;
    }
}

bool QtSerialPort::send(const Bytes& bytes) {
    if (!port_) return false;
    pull_input();
    stale_ = static_cast<std::size_t>(port_->bytesAvailable());
    if (port_->write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) {
        error_ = text(port_->errorString());
        port_->clearError();
        return false;
    }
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
            out.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
            consume(static_cast<std::size_t>(chunk.size()));
            continue;
        }
        // Qt waits for ever on a negative time-out; a bad setting must not hang the window.
        if (!port_->waitForReadyRead(std::max(timeout_ms, 0))) {
            port_->clearError();
            break;
        }
    }
    return out;
}

std::size_t QtSerialPort::input_count() {
    if (!port_) return 0;
    pull_input();
    return static_cast<std::size_t>(port_->bytesAvailable());
}

bool QtSerialPort::set_rts() {
    if (!port_) return false;
    if (port_->setRequestToSend(true)) return true;
    const std::string reason = text(port_->errorString());
    port_->clearError();
    if (pseudo_terminal_) return true;
    error_ = device_ + ": RTS: " + reason;
    return false;
}

std::vector<std::string> QtSerialPort::take_notes() {
    std::vector<std::string> notes;
    notes.swap(notes_);
    return notes;
}

std::vector<std::string> available_serial_devices() {
    std::vector<std::string> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices.push_back(text(info.systemLocation()));
    return devices;
}

} // namespace sendolin
