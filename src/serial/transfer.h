#pragma once

#include "image/edit_tables.h"
#include "image/layout.h"
#include "model/app_state.h"
#include "serial/clock.h"
#include "serial/serial_port.h"

#include <cstddef>
#include <optional>
#include <string>

namespace sendolin {

enum class TransferMode { read, write };

/// `cancelled`: the observer asked to stop; nothing was kept of what came.
enum class TransferOutcome { completed, failed, port_not_opened, variant_detected, cancelled };

/// Segments as they travel; offsets are into `image`.
namespace segment {
constexpr std::size_t block_size = 1024;
constexpr std::size_t read_block_size = 1030; // 2 leading bytes, data, 4 trailing bytes
constexpr std::size_t read_block_lead = 2;
constexpr int segment1_blocks = 128;
constexpr int segment2_blocks = 2;
constexpr int segment3_blocks = 14;
constexpr std::size_t segment1_header = layout::segment1_header;
constexpr std::size_t segment2_header = layout::segment2_header;
constexpr std::size_t segment3_header = layout::segment3_header;
constexpr std::size_t header_size = layout::segment_header_size;
constexpr int announcement_wait_s = 10;
} // namespace segment

/// The 64-byte segment header the host builds in read mode (segment 1..3).
Bytes segment_header(int segment);
/// The 64-byte header that ends a write.
Bytes closing_header();

/// Receives the progress of a running transfer. Each report is to be shown
/// at once; `pump` lets the window handle pending events.
class TransferObserver {
  public:
    virtual ~TransferObserver() = default;
    virtual void waiting(int /*seconds_left*/) {}
    /// `blocks` is the segment's block count (128, 2 or 14), `block` counts from 1.
    virtual void block(int /*blocks*/, int /*block*/, std::size_t /*assembled*/) {}
    virtual void pump() {}
    /// Asked between the steps and during every wait: true ends the
    /// transfer at once (the window's Cancel, a signal to the tool).
    virtual bool cancelled() { return false; }
};

struct TransferRequest {
    TransferMode mode = TransferMode::read;
    /// First log line: the dialog's progress word ("lade ", "writing ", ...).
    std::string mode_word;
    SerialSettings settings;
    std::string device;
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::failed;
    /// Windows-1252 text with CR LF line ends, as saved to vorlak_error.txt.
    Bytes transfer_log;
};

/// Runs one whole exchange with the receiver. A completed read copies the
/// received serial image into `rx.image`; nothing else changes `image`,
/// except that a two-segment receiver found during a read leaves the
/// 133248 bytes it sent there. `rx.ci_flag` is set by that detection and
/// never cleared. The port is closed on every path after it opened.
TransferResult run_transfer(const TransferRequest& request, Receiver& rx, SerialPort& port,
                            Clock& clock, TransferObserver& observer);

/// The progress text of a block: mode word, block number, the segment's
/// block count, and in read mode the bytes assembled so far.
std::string block_progress_text(const std::string& mode_word, TransferMode mode, int blocks,
                                int block, std::size_t assembled);

/// Blocks a transfer moves in all (130 or 144) and those done before `block`
/// of the segment with `blocks` blocks.
int total_blocks(bool ci_flag);
int blocks_done_before(int blocks, int block);

/// `start_dir` + separator + "vorlak_error.txt".
std::string error_log_path(const std::string& start_dir);

/// Writes the log and one final CR LF, whole or not at all.
std::optional<Message> save_transfer_log(const std::string& start_dir, const Bytes& transfer_log);

} // namespace sendolin
