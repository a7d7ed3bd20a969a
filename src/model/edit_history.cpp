#include "model/edit_history.h"

#include <algorithm>
#include <cstring>

namespace sendolin {

StepPlace step_place(const AppState& state, bool satellite_shown,
                     const std::function<std::vector<int>(ListId)>& selected_rows) {
    StepPlace p;
    p.view = state.sat_view;
    if (satellite_shown) p.slot = state.current_sat;
    if (const std::optional<ListId> list = current_list(state)) {
        p.list = static_cast<int>(*list);
        p.rows = selected_rows(*list);
    }
    return p;
}

namespace {

// What a Change names.
enum Table : std::uint8_t {
    t_satname,
    t_satinfo,
    t_satinfo2,
    t_d_sat1,
    t_a_ch_tv,
    t_a_ch_radio,
    t_d_tp,
    t_d_ch,
    t_a_satdisp,
    t_a_satdisp2,
    t_d_satdisp,
    t_image,
};

// What a NumberChange names.
enum Number : std::uint8_t {
    n_chnumber_tv,
    n_chnumber_radio,
    n_image_size,
    n_ci_flag,
    n_limit_east,
    n_limit_west,
};

/// Equal bytes between two differing runs of the image up to which the runs
/// are kept as one: a few bytes more cost less than another Change.
constexpr std::size_t run_gap = 16;

using Step = EditHistory::Step;

/// `a == b` for records of a few dozen bytes, eight bytes at a time and
/// without a call per record.
bool same_record(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        if (x != y) return false;
    }
    for (; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

/// A hash of a record's bytes, eight at a time: records are a few dozen
/// bytes. Four lanes take the words in turn, so that the multiplications of
/// one record do not wait on each other.
std::uint64_t record_hash(std::string_view record) {
    static constexpr std::uint64_t lane_factor[4] = {0xFF51AFD7ED558CCDu, 0xC4CEB9FE1A85EC53u,
                                                     0x9E3779B97F4A7C15u, 0xD6E8FEB86659FD93u};
    std::uint64_t lane[4] = {record.size(), 1, 2, 3};
    const char* p = record.data();
    std::size_t n = record.size();
    std::size_t k = 0;
    for (; n >= 8; n -= 8, p += 8, k = (k + 1) & 3) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        lane[k] = (lane[k] ^ word) * lane_factor[k];
    }
    std::uint64_t last = 0;
    std::memcpy(&last, p, n);
    lane[k] = (lane[k] ^ last) * lane_factor[k];
    std::uint64_t h = lane[0] ^ (lane[1] >> 17 | lane[1] << 47) ^ (lane[2] >> 31 | lane[2] << 33) ^
                      (lane[3] >> 43 | lane[3] << 21);
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 32);
}

/// The hashes of one side of a changed piece, made all at once when a search
/// first needs one: both searches of the piece share them, and a loop of
/// nothing but hashes runs many records at a time.
template <class List> class PieceHashes {
  public:
    PieceHashes(const List& list, std::size_t first, std::size_t count,
                std::vector<std::uint64_t>& buffer)
        : list_(list), first_(first), count_(count), buffer_(buffer) {}

    std::uint64_t operator[](std::size_t i) {
        if (!ready_) {
            buffer_.resize(count_);
            for (std::size_t k = 0; k < count_; ++k)
                buffer_[k] = record_hash(list_[first_ + k]);
            ready_ = true;
        }
        return buffer_[i];
    }

  private:
    const List& list_;
    std::size_t first_;
    std::size_t count_;
    std::vector<std::uint64_t>& buffer_;
    bool ready_ = false;
};

class StepWriter {
  public:
    /// The step's bytes gather in `data`, a buffer that outlives the step.
    StepWriter(Step& step, Bytes& data) : step_(step), data_(data) {}

    void number(std::uint8_t what, int slot, long before, long after) {
        if (before == after) return;
        step_.numbers.push_back({what, static_cast<std::uint8_t>(slot),
                                 static_cast<std::int32_t>(before),
                                 static_cast<std::int32_t>(after)});
    }

    void change(std::uint8_t table, int slot, std::size_t index, std::string_view before,
                std::string_view after) {
        step_.changes.push_back(
            {table, static_cast<std::uint8_t>(slot), static_cast<std::uint32_t>(index),
             static_cast<std::uint32_t>(data_.size()), static_cast<std::uint32_t>(before.size()),
             static_cast<std::uint32_t>(after.size())});
        data_.append(before);
        data_.append(after);
    }

    void record(std::uint8_t table, int slot, const Bytes& before, const Bytes& after) {
        if (!same_record(before, after)) change(table, slot, 0, before, after);
    }

    /// `before` and `after` are lists of records: a table's own or a kept
    /// copy of one.
    template <class Before, class After>
    void list(std::uint8_t table, int slot, const Before& before, const After& after) {
        const std::size_t nb = before.size();
        const std::size_t na = after.size();
        std::size_t first = 0;
        while (first < nb && first < na && same_record(before[first], after[first]))
            ++first;
        if (first == nb && first == na) return;
        std::size_t tail = 0;
        while (tail < nb - first && tail < na - first &&
               same_record(before[nb - 1 - tail], after[na - 1 - tail]))
            ++tail;
        const std::size_t mb = nb - first - tail;
        const std::size_t ma = na - first - tail;
        if (mb != ma) {
            piece(table, slot, before, after, first, mb, ma);
            return;
        }
        // A list that kept its size may have changed in places apart, as an
        // import that refills the start of a list: long runs that stayed
        // where they were split it into pieces, each compared alone.
        constexpr std::size_t long_run = 32;
        std::size_t start = first;
        std::size_t i = first;
        const std::size_t end = first + mb;
        while (i < end) {
            if (!same_record(before[i], after[i])) {
                ++i;
                continue;
            }
            std::size_t run_end = i;
            while (run_end < end && same_record(before[run_end], after[run_end]))
                ++run_end;
            if (run_end - i >= long_run) {
                if (i > start) piece(table, slot, before, after, start, i - start, i - start);
                start = run_end;
            }
            i = run_end;
        }
        if (end > start) piece(table, slot, before, after, start, end - start, end - start);
    }

    void image(const Bytes& before, const Bytes& after) {
        number(n_image_size, 0, static_cast<long>(before.size()), static_cast<long>(after.size()));
        const std::size_t common = std::min(before.size(), after.size());
        constexpr std::size_t block = 64;
        std::size_t i = 0;
        // Most steps leave the image alone: large equal blocks are passed
        // in one comparison each.
        constexpr std::size_t page = 4096;
        while (i < common) {
            if (i % page == 0 && common - i >= page &&
                std::memcmp(before.data() + i, after.data() + i, page) == 0) {
                i += page;
                continue;
            }
            const std::size_t len = std::min(block, common - i);
            if (std::memcmp(before.data() + i, after.data() + i, len) == 0) {
                i += len;
                continue;
            }
            while (before[i] == after[i])
                ++i;
            // A run ends where `run_gap` equal bytes follow it.
            std::size_t end = i + 1;
            std::size_t equal = 0;
            for (std::size_t j = end; j < common && equal < run_gap; ++j) {
                if (before[j] == after[j]) {
                    ++equal;
                } else {
                    end = j + 1;
                    equal = 0;
                }
            }
            change(t_image, 0, i, std::string_view(before).substr(i, end - i),
                   std::string_view(after).substr(i, end - i));
            i = end;
        }
        if (before.size() != after.size())
            change(t_image, 0, common, std::string_view(before).substr(common),
                   std::string_view(after).substr(common));
    }

  private:
    /// Elements `first` to `first + mb` before became `first` to
    /// `first + ma` after.
    template <class Before, class After>
    void piece(std::uint8_t table, int slot, const Before& before, const After& after,
               std::size_t first, std::size_t mb, std::size_t ma) {
        EditHistory::ListChange change{table,
                                       static_cast<std::uint8_t>(slot),
                                       static_cast<std::uint32_t>(first),
                                       static_cast<std::uint32_t>(mb),
                                       static_cast<std::uint32_t>(ma),
                                       0,
                                       0,
                                       0};
        // The buffers serve every piece of every step.
        static thread_local std::vector<std::uint64_t> before_buffer;
        static thread_local std::vector<std::uint64_t> after_buffer;
        PieceHashes<Before> before_hashes(before, first, mb, before_buffer);
        PieceHashes<After> after_hashes(after, first, ma, after_buffer);
        change.before_begin = static_cast<std::uint32_t>(step_.segments.size());
        side(before, first, mb, before_hashes, after, first, ma, after_hashes);
        change.after_begin = static_cast<std::uint32_t>(step_.segments.size());
        side(after, first, ma, after_hashes, before, first, mb, before_hashes);
        change.end = static_cast<std::uint32_t>(step_.segments.size());
        step_.lists.push_back(change);
    }

    /// Segments that build `target[t0, t0 + tn)` from `source[s0, s0 + sn)`:
    /// runs of records found there, and the records that are not.
    /// `target_hash[j]` is the hash of `target[t0 + j]`, `source_hash[i]`
    /// that of `source[s0 + i]`.
    template <class Target, class TargetHashes, class Source, class SourceHashes>
    void side(const Target& target, std::size_t t0, std::size_t tn, TargetHashes& target_hash,
              const Source& source, std::size_t s0, std::size_t sn, SourceHashes& source_hash) {
        // Each source record by its hash in an open table; equal hashes
        // chain from the first of them. Built only when a few plain searches
        // did not do: a cut, a paste or a move starts only two or three runs.
        std::size_t slots = 16;
        while (slots < 2 * sn)
            slots *= 2;
        const std::size_t mask = slots - 1;
        // The tables' buffers serve every list of every step.
        static thread_local std::vector<std::uint32_t> head;
        static thread_local std::vector<std::uint64_t> key;
        static thread_local std::vector<std::uint32_t> next;
        const auto place_of = [&](std::uint64_t h) {
            std::size_t p = static_cast<std::size_t>(h) & mask;
            while (head[p] != none && key[p] != h)
                p = (p + 1) & mask;
            return p;
        };
        bool built = false;
        int searches = 0;
        constexpr int plain_searches = 4;
        const auto find = [&](std::string_view record, std::size_t j) -> std::uint32_t {
            if (!built && searches < plain_searches) {
                ++searches;
                for (std::size_t i = 0; i < sn; ++i)
                    if (same_record(source[s0 + i], record)) return static_cast<std::uint32_t>(i);
                return none;
            }
            if (!built) {
                head.assign(slots, none);
                key.resize(slots);
                next.assign(sn, none);
                for (std::size_t i = sn; i-- > 0;) {
                    const std::uint64_t h = source_hash[i];
                    const std::size_t p = place_of(h);
                    next[i] = head[p];
                    head[p] = static_cast<std::uint32_t>(i);
                    key[p] = h;
                }
                built = true;
            }
            for (std::uint32_t i = head[place_of(target_hash[j])]; i != none; i = next[i])
                if (same_record(source[s0 + i], record)) return i;
            return none;
        };
        std::vector<EditHistory::Segment>& out = step_.segments;
        bool in_run = false;
        for (std::size_t j = 0; j < tn; ++j) {
            const std::string_view record = target[t0 + j];
            if (in_run) {
                EditHistory::Segment& run = out.back();
                const std::size_t i = static_cast<std::size_t>(run.from) - s0 + run.count;
                if (i < sn && same_record(source[s0 + i], record)) {
                    ++run.count;
                    continue;
                }
            }
            in_run = false;
            if (const std::uint32_t i = sn == 0 ? none : find(record, j); i != none) {
                out.push_back({static_cast<std::int32_t>(s0 + i), 1, 0, 0});
                in_run = true;
                continue;
            }
            // Records of one size in a row share a segment.
            if (j > 0 && !out.empty() && out.back().from < 0 && out.back().size == record.size() &&
                out.back().data_offset + out.back().count * out.back().size == data_.size())
                ++out.back().count;
            else
                out.push_back({-1, 1, static_cast<std::uint32_t>(data_.size()),
                               static_cast<std::uint32_t>(record.size())});
            data_.append(record);
        }
    }

    static constexpr std::uint32_t none = ~std::uint32_t{0};

    Step& step_;
    Bytes& data_;
};

ListRecords* list_of(EditTables& t, std::uint8_t table, int slot) {
    switch (table) {
    case t_a_ch_tv:
        return &t.a_ch[analog_tv][slot];
    case t_a_ch_radio:
        return &t.a_ch[analog_radio][slot];
    case t_d_tp:
        return &t.d_tp[slot];
    case t_d_ch:
        return &t.d_ch[slot];
    default:
        return nullptr;
    }
}

const ListRecords& list_of(const EditTables& t, std::uint8_t table, int slot) {
    return *list_of(const_cast<EditTables&>(t), table, slot);
}

std::uint8_t table_of(StepList list) {
    switch (list) {
    case StepList::analog_tv_list:
        return t_a_ch_tv;
    case StepList::analog_radio_list:
        return t_a_ch_radio;
    case StepList::transponder_list:
        return t_d_tp;
    case StepList::channel_list:
        break;
    }
    return t_d_ch;
}

Bytes* record_of(Receiver& rx, std::uint8_t table, int slot) {
    EditTables& t = rx.tables;
    switch (table) {
    case t_satname:
        return &t.a_satname[slot];
    case t_satinfo:
        return &t.a_satinfo[slot];
    case t_satinfo2:
        return &t.a_satinfo2[slot];
    case t_d_sat1:
        return &t.d_sat1[slot];
    case t_a_satdisp:
        return &t.a_satdisp;
    case t_a_satdisp2:
        return &t.a_satdisp2;
    case t_d_satdisp:
        return &t.d_satdisp;
    default:
        return nullptr;
    }
}

std::size_t bytes_of(const Message& m) {
    return m.en.capacity() + m.de.capacity();
}

} // namespace

std::size_t EditHistory::Step::memory() const {
    return sizeof(Step) + bytes_of(info.name) +
           (info.before.rows.capacity() + info.after.rows.capacity()) * sizeof(int) +
           numbers.capacity() * sizeof(NumberChange) + changes.capacity() * sizeof(Change) +
           lists.capacity() * sizeof(ListChange) + segments.capacity() * sizeof(Segment) +
           data.capacity();
}

EditHistory::EditHistory(std::size_t memory_budget) : budget_(memory_budget) {}

void EditHistory::KeptLists::add(std::uint8_t table, int slot, const ListRecords& list) {
    lists.push_back({table, slot, starts.size() - 1, list.size()});
    starts.reserve(starts.size() + list.size());
    std::size_t at = used;
    // End to end, each record as wide as it is.
    for (std::string_view record : list) {
        const std::size_t size = record.size();
        if (at + size > capacity) {
            const std::size_t grown = std::max(2 * capacity, at + size + (1u << 16));
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            if (at > 0) std::memcpy(larger.get(), bytes.get(), at);
            bytes = std::move(larger);
            capacity = grown;
        }
        // The widths of the channel and transponder records as copies of a
        // known size, without a call each.
        char* to = bytes.get() + at;
        switch (size) {
        case layout::transponder_size:
            std::memcpy(to, record.data(), layout::transponder_size);
            break;
        case layout::analog_channel_size:
            std::memcpy(to, record.data(), layout::analog_channel_size);
            break;
        case layout::digital_channel_size:
            std::memcpy(to, record.data(), layout::digital_channel_size);
            break;
        default:
            // Before the first record with bytes there is no buffer yet.
            if (size > 0) std::memcpy(to, record.data(), size);
        }
        at += size;
        starts.push_back(static_cast<std::uint32_t>(at));
    }
    used = at;
}

void EditHistory::KeptLists::clear() {
    lists.clear();
    used = 0;
    starts.resize(1);
}

void EditHistory::KeptLists::release() {
    clear();
    bytes.reset();
    capacity = 0;
    starts.shrink_to_fit();
}

namespace {

/// Calls `each(model's field, kept field)` for every field the records cover,
/// so that keeping them and putting them back name the same fields.
template <class M, class R, class Each>
void each_record_field(M& model, R& records, Each each, bool with_image = true) {
    auto& t = model.rx.tables;
    each(t.a_satname, records.a_satname);
    each(t.a_satinfo, records.a_satinfo);
    each(t.a_satinfo2, records.a_satinfo2);
    each(t.d_sat1, records.d_sat1);
    each(t.a_chnumber, records.a_chnumber);
    each(t.a_satdisp, records.a_satdisp);
    each(t.a_satdisp2, records.a_satdisp2);
    each(t.d_satdisp, records.d_satdisp);
    if (with_image) each(model.rx.image, records.image);
    each(model.rx.ci_flag, records.ci_flag);
    each(model.state.limits, records.limits);
}

} // namespace

void EditHistory::copy_records(const Model& model, Records& into) const {
    // Assignment into the kept copies reuses their buffers.
    each_record_field(model, into, [](const auto& from, auto& to) { to = from; });
}

void EditHistory::begin(const Model& model, const StepScope& scope, Message name,
                        StepPlace before) {
    pending_ = true;
    pending_info_ = StepInfo{std::move(name), std::move(before), {}};
    // A step with lists on request gets the image on request too.
    image_covered_ = !scope.lists_on_request;
    each_record_field(
        model, before_, [](const auto& from, auto& to) { to = from; }, image_covered_);
    on_request_ = scope.lists_on_request;
    std::vector<int> slots;
    if (scope.all_slots) {
        for (int s = 0; s < layout::satellite_slots; ++s)
            slots.push_back(s);
    } else {
        for (int s : scope.list_slots)
            if (layout::valid_slot(s) && std::find(slots.begin(), slots.end(), s) == slots.end())
                slots.push_back(s);
    }
    const EditTables& t = model.rx.tables;
    kept_.clear();
    for (const int s : slots)
        for (std::uint8_t table : {t_a_ch_tv, t_a_ch_radio, t_d_tp, t_d_ch})
            if (scope.analog_lists || (table != t_a_ch_tv && table != t_a_ch_radio))
                kept_.add(table, s, list_of(t, table, s));
}

void EditHistory::cover(const Model& model, int slot, StepList list) {
    if (!pending_ || !on_request_ || !layout::valid_slot(slot)) return;
    const std::uint8_t table = table_of(list);
    for (const KeptLists::List& kept : kept_.lists)
        if (kept.table == table && kept.slot == slot) return;
    kept_.add(table, slot, list_of(model.rx.tables, table, slot));
}

void EditHistory::cover_image(const Model& model) {
    if (!pending_ || image_covered_) return;
    before_.image = model.rx.image;
    image_covered_ = true;
}

void EditHistory::cancel() {
    pending_ = false;
}

bool EditHistory::commit(const Model& model, StepPlace after) {
    if (!pending_) return false;
    pending_ = false;
    Step step;
    scratch_.clear();
    StepWriter w(step, scratch_);
    const EditTables& t = model.rx.tables;
    const Records& b = before_;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        w.record(t_satname, s, b.a_satname[s], t.a_satname[s]);
        w.record(t_satinfo, s, b.a_satinfo[s], t.a_satinfo[s]);
        w.record(t_satinfo2, s, b.a_satinfo2[s], t.a_satinfo2[s]);
        w.record(t_d_sat1, s, b.d_sat1[s], t.d_sat1[s]);
        w.number(n_chnumber_tv, s, b.a_chnumber[analog_tv][s], t.a_chnumber[analog_tv][s]);
        w.number(n_chnumber_radio, s, b.a_chnumber[analog_radio][s], t.a_chnumber[analog_radio][s]);
    }
    w.record(t_a_satdisp, 0, b.a_satdisp, t.a_satdisp);
    w.record(t_a_satdisp2, 0, b.a_satdisp2, t.a_satdisp2);
    w.record(t_d_satdisp, 0, b.d_satdisp, t.d_satdisp);
    if (image_covered_) w.image(b.image, model.rx.image);
    w.number(n_ci_flag, 0, b.ci_flag, model.rx.ci_flag);
    w.number(n_limit_east, 0, b.limits.east, model.state.limits.east);
    w.number(n_limit_west, 0, b.limits.west, model.state.limits.west);
    for (const KeptLists::List& kept : kept_.lists)
        w.list(kept.table, kept.slot, kept_.view(kept), list_of(t, kept.table, kept.slot));
    kept_.clear();
    if (step.changes.empty() && step.numbers.empty() && step.lists.empty()) return false;

    step.info = std::move(pending_info_);
    step.info.after = std::move(after);
    step.numbers.shrink_to_fit();
    step.changes.shrink_to_fit();
    step.lists.shrink_to_fit();
    step.segments.shrink_to_fit();
    // One copy of the size it needs: gathering the bytes in the step itself
    // would grow it through fresh copies of ever larger buffers.
    step.data.assign(scratch_);
    while (steps_.size() > done_) {
        memory_ -= steps_.back().memory();
        steps_.pop_back();
    }
    memory_ += step.memory();
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    settle_ready_ = false;
    drop_oldest_beyond_budget();
    return true;
}

void EditHistory::drop_oldest_beyond_budget() {
    while (steps_.size() > 1 && memory_ > budget_) {
        memory_ -= steps_.front().memory();
        steps_.pop_front();
        if (done_ > 0) --done_;
    }
}

const StepInfo* EditHistory::next_undo() const {
    return can_undo() ? &steps_[done_ - 1].info : nullptr;
}

const StepInfo* EditHistory::next_redo() const {
    return can_redo() ? &steps_[done_].info : nullptr;
}

void EditHistory::write(Model& model, const Step& step, bool after) const {
    Receiver& rx = model.rx;
    EditTables& t = rx.tables;
    // Sizes first, so that the records written next have their places.
    for (const NumberChange& n : step.numbers) {
        const int value = after ? n.after : n.before;
        const auto size = static_cast<std::size_t>(value);
        switch (n.what) {
        case n_chnumber_tv:
            t.a_chnumber[analog_tv][n.slot] = value;
            break;
        case n_chnumber_radio:
            t.a_chnumber[analog_radio][n.slot] = value;
            break;
        case n_image_size:
            rx.image.resize(size);
            break;
        case n_ci_flag:
            rx.ci_flag = value != 0;
            break;
        case n_limit_east:
            model.state.limits.east = static_cast<unsigned>(value);
            break;
        case n_limit_west:
            model.state.limits.west = static_cast<unsigned>(value);
            break;
        default:
            break;
        }
    }
    for (const ListChange& l : step.lists) {
        ListRecords& list = *list_of(t, l.table, l.slot);
        // This side's middle, built from the other side's records.
        const std::uint32_t from_count = after ? l.before_count : l.after_count;
        const std::uint32_t begin = after ? l.after_begin : l.before_begin;
        const std::uint32_t end = after ? l.end : l.after_begin;
        ListRecords middle;
        middle.reserve(after ? l.after_count : l.before_count);
        for (std::uint32_t k = begin; k < end; ++k) {
            const Segment& seg = step.segments[k];
            if (seg.from < 0) {
                for (std::uint32_t r = 0; r < seg.count; ++r)
                    middle.emplace_back(std::string_view(step.data).substr(
                        seg.data_offset + r * seg.size, seg.size));
            } else {
                const auto from = list.begin() + seg.from;
                middle.insert(middle.end(), from, from + seg.count);
            }
        }
        const auto at = list.begin() + l.first;
        if (middle.size() == from_count) {
            std::move(middle.begin(), middle.end(), at);
        } else {
            list.erase(at, at + from_count);
            list.insert(list.begin() + l.first, std::make_move_iterator(middle.begin()),
                        std::make_move_iterator(middle.end()));
        }
    }
    for (const Change& c : step.changes) {
        const std::string_view bytes =
            after ? std::string_view(step.data).substr(c.data_offset + c.before_size, c.after_size)
                  : std::string_view(step.data).substr(c.data_offset, c.before_size);
        if (c.table == t_image) {
            rx.image.replace(c.index, bytes.size(), bytes);
        } else if (Bytes* record = record_of(rx, c.table, c.slot)) {
            record->assign(bytes);
        }
    }
}

const StepInfo* EditHistory::undo(Model& model) {
    if (!can_undo()) return nullptr;
    pending_ = false;
    const Step& step = steps_[--done_];
    write(model, step, false);
    copy_records(model, settled_);
    settle_ready_ = true;
    return &step.info;
}

const StepInfo* EditHistory::redo(Model& model) {
    if (!can_redo()) return nullptr;
    pending_ = false;
    const Step& step = steps_[done_++];
    write(model, step, true);
    copy_records(model, settled_);
    settle_ready_ = true;
    return &step.info;
}

void EditHistory::settle(Model& model) {
    if (!settle_ready_) return;
    each_record_field(model, settled_, [](auto& to, const auto& from) { to = from; });
}

void EditHistory::clear() {
    steps_.clear();
    done_ = 0;
    memory_ = 0;
    pending_ = false;
    settle_ready_ = false;
    kept_.release();
    scratch_.clear();
    scratch_.shrink_to_fit();
}

} // namespace sendolin
