#include "serial/transfer.h"

#include "image/codecs.h"
#include "image/image_file.h"
#include "image/layout.h"
#include "serial/crc32.h"

#include <cmath>
#include <string>

namespace sendolin {
namespace {

constexpr unsigned announcement_byte = 0xCD;
constexpr unsigned read_request = 0x03;
constexpr unsigned write_request = 0x06;
constexpr unsigned read_opening = 0x70;
constexpr unsigned block_request = 0x69;
constexpr unsigned last_block_tag = 0xEE;

constexpr int handshake_timeout_ms = 300;
constexpr int opening_timeout_ms = 3000;
constexpr int write_timeout_ms = 5000;
constexpr int second_attempt_pause_ms = 10;
constexpr int segment3_write_pause_ms = 300;

constexpr std::size_t segment1_data_size = 131072;
constexpr std::size_t segment2_data_size = 2048;
constexpr std::size_t segment3_data_size = 14336;

const char* const identification_1 = "HanDan BroadInfoCom";
const char* const identification_2 = "KSR3000AP";

Bytes header_common() {
    Bytes h(segment::header_size, '\0');
    h.replace(1, 19, identification_1);
    h.replace(21, 9, identification_2);
    for (std::size_t i = 44; i < segment::header_size; ++i)
        set_byte(h, i, 0xFF);
    return h;
}

Bytes one_byte(unsigned b) {
    return Bytes(1, static_cast<char>(b));
}

std::string number(std::size_t n) {
    return std::to_string(n);
}

class Transfer {
  public:
    Transfer(const TransferRequest& request, Receiver& rx, SerialPort& port, Clock& clock,
             TransferObserver& observer)
        : request_(request), settings_(request.settings), rx_(rx), port_(port), clock_(clock),
          observer_(observer), write_(request.mode == TransferMode::write) {}

    TransferResult run();

  private:
    // Each step returns false when the transfer has ended (failed or detected).
    bool handshake();
    bool segment1();
    bool segment2();
    bool segment3();
    /// The blocks of segment 2 or 3, which differ only in the pause after a
    /// written block and in what is logged.
    bool later_segment_blocks(int segment_number);
    /// Reads one block of a read transfer into the image being assembled.
    bool read_block(const std::string& label, int block);
    bool closing();

    TransferResult end(TransferOutcome outcome) {
        // A transfer that got to its end counts as done, whenever Cancel came.
        if (cancelled_ && outcome != TransferOutcome::completed) {
            outcome = TransferOutcome::cancelled;
            log("cancelled");
        }
        port_.set_interruption({});
        clock_.set_interruption({});
        port_.close();
        take_notes();
        return {outcome, log_};
    }
    /// Once cancelled, the port sees nothing more but its close.
    bool cancelled() {
        if (!cancelled_) cancelled_ = observer_.cancelled();
        return cancelled_;
    }
    /// Each slice of a real wait shows pending events, so that a Cancel can
    /// be pressed, and then asks whether it was.
    std::function<bool()> interruption() {
        return [this] {
            observer_.pump();
            return cancelled();
        };
    }

    void log(const std::string& line) { log_ += line + "\r\n"; }
    void take_notes() {
        for (const std::string& note : port_.take_notes())
            log(note);
    }

    void handshaking(Handshaking mode) {
        if (cancelled()) return;
        port_.set_handshaking(mode);
        take_notes();
    }
    void purge(PurgeWhat what) {
        if (cancelled()) return;
        port_.purge(what);
        take_notes();
    }
    void send(const Bytes& bytes) {
        if (cancelled()) return;
        port_.send(bytes);
        take_notes();
    }
    Bytes read(std::size_t n) {
        if (cancelled()) return {};
        Bytes got = port_.read_bytes(n, timeout_ms_);
        take_notes();
        return got;
    }
    /// RTS after a send, only when asked for.
    void raise_rts() {
        if (!settings_.com_toggle || cancelled()) return;
        port_.set_rts();
        take_notes();
    }
    /// The receiver stores what it got during this pause, so it starts when
    /// the last byte has left the wire, not when it was handed to the port.
    void pause_after_last_byte() {
        if (cancelled()) return;
        port_.drain();
        take_notes();
        sleep(segment3_write_pause_ms);
    }
    void sleep(int ms) {
        if (!cancelled()) clock_.sleep_ms(ms);
    }

    unsigned tag(int block, int blocks) const {
        if (write_ && block == blocks) return last_block_tag;
        return static_cast<unsigned>(block % 10);
    }
    Bytes request_block(int block, int blocks) const {
        Bytes r = one_byte(block_request);
        r += static_cast<char>(tag(block, blocks));
        return r;
    }
    Bytes image_bytes(std::size_t offset, std::size_t size) const {
        return rx_.image.substr(offset, size);
    }
    Bytes write_block(std::size_t data_offset, int block) const {
        Bytes data =
            image_bytes(data_offset + (block - 1) * segment::block_size, segment::block_size);
        return data + crc32(data);
    }
    std::size_t opening_answer_size() const { return write_ ? 2 : 3; }
    static std::size_t ack_size(int block, int blocks) { return block == blocks ? 1 : 2; }

    /// Logs a short read block and reports whether it was short.
    bool short_read_block(const Bytes& got, const std::string& label, int block) {
        if (got.size() >= segment::read_block_size) return false;
        log(label + std::to_string(block) + " nor = " + number(got.size()));
        log("Bad block : " + hex_dump(got.size() > segment::read_block_lead
                                          ? got.substr(segment::read_block_lead)
                                          : Bytes()));
        log("RXincount : " + number(port_.input_count()));
        return true;
    }
    void append_block(const Bytes& got) {
        received_ += got.substr(segment::read_block_lead, segment::block_size);
    }

    const TransferRequest& request_;
    const SerialSettings& settings_;
    Receiver& rx_;
    SerialPort& port_;
    Clock& clock_;
    TransferObserver& observer_;
    const bool write_;

    Bytes log_;
    Bytes received_;
    Bytes announcement_;
    Bytes opening_;
    int timeout_ms_ = 0;
    std::int64_t start_ms_ = 0;
    bool detected_ = false;
    bool cancelled_ = false;
};

TransferResult Transfer::run() {
    log(request_.mode_word);
    log(settings_.com_flush ? "comflushbuffers = true" : "comflushbuffers = false");
    log(settings_.com_toggle ? "com_togglertscts = true" : "com_togglertscts = false");
    log("com_sleep " + std::to_string(settings_.com_sleep));
    log("com_inputtimeout " + std::to_string(settings_.com_inputtimeout));
    // Spelled with an i-acute (0xED) in every log so far; readers of the log match it.
    log("com_poll\xEDngdelay " + std::to_string(settings_.com_pollingdelay));

    received_ = segment_header(1);

    PortSettings port_settings;
    port_settings.device = request_.device;
    port_settings.polling_delay_ms = settings_.com_pollingdelay;
    const bool opened = port_.open(port_settings);
    take_notes();
    if (!opened) return {TransferOutcome::port_not_opened, log_};
    port_.set_interruption(interruption());
    clock_.set_interruption(interruption());

    start_ms_ = clock_.now_ms();
    log("t1 := " + std::to_string(clock_.wall_second()));
    timeout_ms_ = handshake_timeout_ms;
    if (settings_.com_flush) purge(PurgeWhat::both);

    if (!handshake()) return end(TransferOutcome::failed);
    if (!segment1()) return end(TransferOutcome::failed);
    if (!segment2()) return end(TransferOutcome::failed);
    if (!rx_.ci_flag && !segment3())
        return end(detected_ ? TransferOutcome::variant_detected : TransferOutcome::failed);
    if (!closing()) return end(TransferOutcome::failed);
    handshaking(Handshaking::none);
    if (!write_) rx_.image.replace(0, received_.size(), received_);
    return end(TransferOutcome::completed);
}

bool Transfer::handshake() {
    // The receiver announces itself when switched on; anything before its
    // 0xCD is noise of the boot.
    while (find_byte(announcement_, announcement_byte) == 0) {
        const double elapsed_s = static_cast<double>(clock_.now_ms() - start_ms_) / 1000.0;
        const auto seconds = static_cast<int>(std::nearbyint(elapsed_s));
        if (seconds > segment::announcement_wait_s || cancelled()) return false;
        observer_.waiting(segment::announcement_wait_s - seconds);
        announcement_ += read(1);
    }
    log("First answer (00 CD expected):" + hex_dump(announcement_));

    timeout_ms_ = handshake_timeout_ms;
    handshaking(Handshaking::none);
    log("Send $cd");
    send(one_byte(announcement_byte));
    handshaking(Handshaking::rts_cts);
    Bytes answer = read(1);
    log("response send cd (D0 expected):" + hex_dump(answer));
    if (answer.size() != 1) {
        observer_.pump();
        return false;
    }

    handshaking(Handshaking::none);
    log("send $03/06");
    send(one_byte(write_ ? write_request : read_request));
    handshaking(Handshaking::rts_cts);
    answer = read(2);
    log("response send 03/06 (03 D1 expected):" + hex_dump(answer));
    if (answer.size() != 2) {
        observer_.pump();
        return false;
    }

    if (settings_.com_flush) purge(PurgeWhat::both);
    handshaking(Handshaking::none);
    log("number of response 1 := " + number(answer.size()));
    return true;
}

bool Transfer::segment1() {
    if (write_) {
        opening_ = image_bytes(segment::segment1_header, segment::header_size);
        send(opening_);
        log("sendstring: " + hex_dump(opening_));
    } else {
        opening_ = one_byte(read_opening);
        send(opening_);
        log("sendstring: 0x70");
    }
    timeout_ms_ = opening_timeout_ms;
    raise_rts();
    handshaking(Handshaking::rts_cts);
    const std::size_t expected = opening_answer_size();
    Bytes answer = read(expected);
    log("answercount 2 := " + number(expected));
    log("number of response 2 := " + number(answer.size()));
    log("response 2 (expected 01 01 01):" + hex_dump(answer));

    if (answer.size() != expected) {
        // One more try; its answer is logged but not judged.
        observer_.pump();
        sleep(second_attempt_pause_ms);
        handshaking(Handshaking::none);
        send(opening_);
        timeout_ms_ = opening_timeout_ms;
        log("sendstring: (zweiter versuch) " + hex_dump(write_ ? opening_ : announcement_));
        answer = read(expected);
        log("answercount2 die zweite := " + number(expected));
        log("number of response2 die zweite:= " + number(answer.size()));
        log("response 2 die zweite:" + hex_dump(answer));
    }

    handshaking(Handshaking::none);
    timeout_ms_ = settings_.com_inputtimeout;
    if (settings_.com_flush) purge(PurgeWhat::both);
    log("Now starting with 128 Blocks");

    constexpr int blocks = segment::segment1_blocks;
    for (int k = 1; k <= blocks; ++k) {
        observer_.block(blocks, k, received_.size());
        purge(PurgeWhat::output);
        purge(PurgeWhat::both);
        observer_.pump();
        sleep(settings_.com_sleep);
        observer_.pump();
        handshaking(Handshaking::none);
        // Twice, keeping the block loop's pacing as receivers have always seen it.
        observer_.pump();
        observer_.pump();
        send(request_block(k, blocks));
        if (write_) {
            // LF CR, not CR LF, as in every log so far; readers of the log match it.
            log_ += "write1k data " + std::to_string(k) + "\n\r";
            send(write_block(segment::segment1_header + segment::header_size, k));
            handshaking(Handshaking::rts_cts);
            timeout_ms_ = write_timeout_ms;
            const Bytes ack = read(ack_size(k, blocks));
            log("number of response 3 := " + number(ack.size()));
            log("response 3 :" + hex_dump(ack));
            if (ack.size() != ack_size(k, blocks)) {
                log("write Block " + std::to_string(k) + " nor = " + number(ack.size()));
                log("Bad block : " + hex_dump(ack));
                // No line end, as in every log so far; readers of the log match it.
                log_ += "RXincount : " + number(port_.input_count());
                observer_.pump();
                return false;
            }
        } else {
            raise_rts();
            handshaking(Handshaking::rts_cts);
            sleep(settings_.com_sleep);
            timeout_ms_ = settings_.com_inputtimeout;
            if (!read_block("read Block ", k)) return false;
        }
        handshaking(Handshaking::none);
    }
    log("Block 1 - 128 successfull");
    return true;
}

bool Transfer::segment2() {
    handshaking(Handshaking::none);
    if (write_) {
        send(image_bytes(segment::segment2_header, segment::header_size));
        raise_rts();
    } else {
        send(one_byte(read_opening));
    }
    handshaking(Handshaking::rts_cts);
    const Bytes answer = read(opening_answer_size());
    log("answercount 4 :" + number(answer.size()));
    if (answer.size() != opening_answer_size()) return false;

    handshaking(Handshaking::none);
    received_ += segment_header(2);
    log("Now starting with 2 Blocks (Sat information)");
    if (!later_segment_blocks(2)) return false;
    log("Block 1-2 successfull ");
    return true;
}

bool Transfer::segment3() {
    handshaking(Handshaking::none);
    if (write_) {
        send(image_bytes(segment::segment3_header, segment::header_size));
        raise_rts();
    } else {
        send(one_byte(read_opening));
    }
    handshaking(Handshaking::rts_cts);
    timeout_ms_ = write_timeout_ms;
    const Bytes answer = read(opening_answer_size());
    if (cancelled()) return false;
    if (answer.size() != opening_answer_size()) {
        // A receiver with two segments takes this opening for the closing.
        // What it sent is complete, so a read keeps it rather than leave
        // stale bytes behind the new header.
        rx_.ci_flag = true;
        if (!write_) rx_.image.replace(0, received_.size(), received_);
        detected_ = true;
        return false;
    }

    handshaking(Handshaking::none);
    received_ += segment_header(3);
    return later_segment_blocks(3);
}

bool Transfer::later_segment_blocks(int segment_number) {
    const bool third = segment_number == 3;
    const int blocks = third ? segment::segment3_blocks : segment::segment2_blocks;
    const std::size_t data =
        (third ? segment::segment3_header : segment::segment2_header) + segment::header_size;
    for (int k = 1; k <= blocks; ++k) {
        observer_.block(blocks, k, received_.size());
        handshaking(Handshaking::none);
        send(request_block(k, blocks));
        if (write_) {
            send(write_block(data, k));
            if (third) pause_after_last_byte();
            raise_rts();
        }
        handshaking(Handshaking::rts_cts);
        if (write_) {
            const Bytes ack = read(ack_size(k, blocks));
            if (!third) log("answercount 5(" + std::to_string(k) + ") := " + number(ack.size()));
            if (ack.size() != ack_size(k, blocks)) return false;
            handshaking(Handshaking::none);
        } else {
            if (!read_block("read Block " + std::to_string(segment_number) + " ", k)) return false;
        }
        handshaking(Handshaking::none);
    }
    return true;
}

bool Transfer::read_block(const std::string& label, int block) {
    const Bytes got = read(segment::read_block_size);
    if (short_read_block(got, label, block)) return false;
    append_block(got);
    return true;
}

bool Transfer::closing() {
    handshaking(Handshaking::none);
    if (write_) {
        send(closing_header());
        pause_after_last_byte();
        raise_rts();
    } else {
        send(one_byte(read_opening));
    }
    handshaking(Handshaking::rts_cts);
    const Bytes answer = read(1);
    log("answercount final " + number(answer.size()));
    return answer.size() == 1;
}

} // namespace

Bytes segment_header(int segment) {
    Bytes h = header_common();
    set_byte(h, 0, 0x01);
    set_byte(h, 32, segment == 3 ? 0x00 : 0x01);
    set_byte(h, 33, segment == 1 ? 0x01 : 0x00);
    const std::size_t length = segment == 1   ? segment1_data_size
                               : segment == 2 ? segment2_data_size
                                              : segment3_data_size;
    for (int i = 0; i < 4; ++i)
        set_byte(h, 36 + i, static_cast<unsigned>(length >> (8 * i)));
    return h;
}

Bytes closing_header() {
    Bytes h = header_common();
    set_byte(h, 38, 0x38);
    return h;
}

TransferResult run_transfer(const TransferRequest& request, Receiver& rx, SerialPort& port,
                            Clock& clock, TransferObserver& observer) {
    return Transfer(request, rx, port, clock, observer).run();
}

std::string block_progress_text(const std::string& mode_word, TransferMode mode, int blocks,
                                int block, std::size_t assembled) {
    std::string text = mode_word + std::to_string(block) + " (" + std::to_string(blocks) + ")";
    if (mode == TransferMode::write) return text;
    // Only segment 1 puts a blank before the byte count.
    if (blocks == segment::segment1_blocks) text += ' ';
    return text + std::to_string(assembled);
}

int total_blocks(bool ci_flag) {
    return segment::segment1_blocks + segment::segment2_blocks +
           (ci_flag ? 0 : segment::segment3_blocks);
}

int blocks_done_before(int blocks, int block) {
    const int before = blocks == segment::segment1_blocks ? 0
                       : blocks == segment::segment2_blocks
                           ? segment::segment1_blocks
                           : segment::segment1_blocks + segment::segment2_blocks;
    return before + block - 1;
}

std::string error_log_path(const std::string& start_dir) {
#ifdef _WIN32
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    return start_dir + separator + "vorlak_error.txt";
}

std::optional<Message> save_transfer_log(const std::string& start_dir, const Bytes& transfer_log) {
    return write_file_atomically(error_log_path(start_dir), transfer_log + "\r\n");
}

} // namespace sendolin
