#pragma once

#include "image/message.h"
#include "model/app_state.h"
#include "model/lists.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sendolin {

/// What a step may change beyond what every step covers. Every step covers
/// the small records of all slots (names, both satellite records, the
/// digital list header, the analog counts), the display orders, the bytes of
/// `image` and the positioner limits: together a few hundred kilobytes that
/// copy and compare in microseconds, and a satellite selection on a CI image
/// writes its remembered channel into them. The channel and transponder
/// lists, the bulk of the model, are covered only for the slots named.
struct StepScope {
    std::vector<int> list_slots;
    bool all_slots = false;
    /// Lists and the image are covered only as `EditHistory::cover` and
    /// `cover_image` name them, each just before an edit changes it: for
    /// steps whose every such edit is known.
    bool lists_on_request = false;
    /// False leaves the analog lists out, for edits that change only
    /// transponders and digital channels: half the records a step over
    /// every slot would copy and compare.
    bool analog_lists = true;

    static StepScope lists_of(int slot) { return {{slot}, false}; }
    static StepScope on_request() { return {{}, false, true}; }
    /// Only what every step covers: satellite records, orders, settings.
    static StepScope records() { return {}; }
    /// Everything the model holds, as a replace all needs.
    static StepScope everything() { return {{}, true}; }
    /// The transponders and digital channels of every slot, and what every
    /// step covers: what a replace all can change.
    static StepScope digital_lists() { return {{}, true, false, false}; }
};

/// One list of a slot, as `EditHistory::cover` names it.
enum class StepList : std::uint8_t {
    analog_tv_list,
    analog_radio_list,
    transponder_list,
    channel_list
};

/// Where the window stood: the view, the satellite slot shown (-1: none) and
/// the rows selected in one list. `list` is a `ListId` as its number (-1:
/// none).
struct StepPlace {
    SatView view = SatView::all;
    int slot = -1;
    int list = -1;
    std::vector<int> rows;
};

/// The place the window stands at: the view, `current_sat` when a satellite
/// is shown, and `current_list(state)` with the rows `selected_rows` gives
/// for it.
StepPlace step_place(const AppState& state, bool satellite_shown,
                     const std::function<std::vector<int>(ListId)>& selected_rows);

/// The name of a step (as the Edit menu shows it) and the places before and
/// after it: an undo shows `before`, a redo `after`.
struct StepInfo {
    Message name;
    StepPlace before;
    StepPlace after;
};

/// The undo and redo history of one model. A step keeps only the records and
/// byte runs that differ before and after it, and of a list only the records
/// an edit removed or inserted (the ones that slid along are kept as where
/// they came from), so its cost follows the size of the edit, not of the
/// image or the list. The clipboards and the application's
/// settings are not part of it.
class EditHistory {
  public:
    static constexpr std::size_t default_memory_budget = 64u << 20;

    /// The oldest steps are dropped once the kept steps hold more than
    /// `memory_budget` bytes; the newest step is always kept.
    explicit EditHistory(std::size_t memory_budget = default_memory_budget);

    /// Starts a step: copies what `scope` covers. A step already begun and
    /// not committed is dropped.
    void begin(const Model& model, const StepScope& scope, Message name, StepPlace before);
    /// Ends the step begun: keeps what changed as a new step, dropping the
    /// steps an undo left to redo. Returns false, keeping nothing, when the
    /// step changed nothing (or none was begun).
    bool commit(const Model& model, StepPlace after);
    /// In a step begun with lists on request: keeps `list` of `slot` as it
    /// stands, to compare at the commit. Call it before the list changes;
    /// a list named again in the same step keeps its first state. Does
    /// nothing in other steps, which cover their lists from the start.
    void cover(const Model& model, int slot, StepList list);
    /// The same for the image's bytes.
    void cover_image(const Model& model);
    /// Forgets the step begun.
    void cancel();

    bool can_undo() const { return done_ > 0; }
    bool can_redo() const { return done_ < steps_.size(); }
    /// The step an undo or a redo would take; nothing when there is none.
    const StepInfo* next_undo() const;
    const StepInfo* next_redo() const;

    /// Writes back what the last step done held before it; nothing when
    /// there is none to undo. A refresh that follows (the window showing the
    /// step's place) may write into the satellite records; `settle` takes
    /// those writes back.
    const StepInfo* undo(Model& model);
    /// Writes again what the next step undone held after it.
    const StepInfo* redo(Model& model);
    /// Restores the covered records as the last undo or redo left them.
    void settle(Model& model);

    /// A load, a read from the receiver or a recovery starts over.
    void clear();

    std::size_t size() const { return steps_.size(); }
    std::size_t undo_count() const { return done_; }
    /// Bytes the kept steps hold.
    std::size_t memory_bytes() const { return memory_; }
    std::size_t memory_budget() const { return budget_; }

    /// One changed record or byte run; its before and after bytes sit in the
    /// step's `data`.
    struct Change {
        std::uint8_t table;
        std::uint8_t slot;
        std::uint32_t index;
        std::uint32_t data_offset;
        std::uint32_t before_size;
        std::uint32_t after_size;
    };
    /// A changed count, list size, limit or flag.
    struct NumberChange {
        std::uint8_t what;
        std::uint8_t slot;
        std::int32_t before;
        std::int32_t after;
    };
    /// A piece of one side of a changed list: `count` records taken from the
    /// other side from element `from` on, or (`from` < 0) one record whose
    /// `size` bytes sit in the step's `data` at `data_offset`.
    struct Segment {
        std::int32_t from;
        std::uint32_t count;
        std::uint32_t data_offset;
        std::uint32_t size;
    };
    /// A changed list: elements `first` to `first + before_count` before the
    /// step became `first` to `first + after_count` after it. Each side is
    /// kept as segments built from the other, so a cut, a paste or a move
    /// keeps only the records it removed or inserted, not the ones that slid.
    struct ListChange {
        std::uint8_t table;
        std::uint8_t slot;
        std::uint32_t first;
        std::uint32_t before_count;
        std::uint32_t after_count;
        /// Segments `[before_begin, after_begin)` build the before side,
        /// `[after_begin, end)` the after side.
        std::uint32_t before_begin;
        std::uint32_t after_begin;
        std::uint32_t end;
    };
    struct Step {
        StepInfo info;
        std::vector<NumberChange> numbers;
        std::vector<Change> changes;
        std::vector<ListChange> lists;
        std::vector<Segment> segments;
        Bytes data;
        std::size_t memory() const;
    };

  private:
    /// The lists a step covers from its start or on request, as they stood then: their
    /// records one after another in one buffer, which the next step reuses,
    /// so that a step over every list copies bytes, not strings.
    struct KeptLists {
        struct List {
            std::uint8_t table;
            int slot;
            std::size_t first; // of `ends`
            std::size_t count;
        };
        /// One kept list, record by record.
        struct View {
            const KeptLists* kept;
            const List* list;
            std::size_t size() const { return list->count; }
            std::string_view operator[](std::size_t i) const {
                const std::size_t k = list->first + i;
                return {kept->bytes.get() + kept->starts[k], kept->starts[k + 1] - kept->starts[k]};
            }
        };
        std::vector<List> lists;
        /// The records' bytes, `used` of `capacity`: a buffer of its own, as
        /// a string would first fill with zeros what the copy then writes.
        std::unique_ptr<char[]> bytes;
        std::size_t used = 0;
        std::size_t capacity = 0;
        /// Where each record starts in `bytes`, and after the last one where
        /// it ends.
        std::vector<std::uint32_t> starts{0};

        void add(std::uint8_t table, int slot, const ListRecords& list);
        View view(const List& list) const { return {this, &list}; }
        void clear();
        void release();
    };
    /// What every step covers, as it stood.
    struct Records {
        EditTables::PerSlot a_satname, a_satinfo, a_satinfo2, d_sat1;
        std::array<std::array<int, layout::satellite_slots>, 2> a_chnumber{};
        Bytes a_satdisp, a_satdisp2, d_satdisp;
        Bytes image;
        bool ci_flag = false;
        PositionerLimits limits;
    };

    void copy_records(const Model& model, Records& into) const;
    void write(Model& model, const Step& step, bool after) const;
    void drop_oldest_beyond_budget();

    std::size_t budget_;
    std::deque<Step> steps_;
    std::size_t done_ = 0;
    std::size_t memory_ = 0;

    bool pending_ = false;
    StepInfo pending_info_;
    Records before_;
    KeptLists kept_;
    /// Where a commit gathers the new step's bytes; kept for the next step.
    Bytes scratch_;
    /// A step with lists on request keeps each list it is told of in
    /// `kept_` too, as it stands then.
    bool on_request_ = false;
    bool image_covered_ = true;
    /// The covered records right after the last undo or redo, for `settle`.
    Records settled_;
    bool settle_ready_ = false;
};

} // namespace sendolin
