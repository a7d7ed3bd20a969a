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
    n_size_a_ch_tv,
    n_size_a_ch_radio,
    n_size_d_tp,
    n_size_d_ch,
    n_image_size,
    n_ci_flag,
    n_limit_east,
    n_limit_west,
};

/// Equal bytes between two differing runs of the image up to which the runs
/// are kept as one: a few bytes more cost less than another Change.
constexpr std::size_t run_gap = 16;

using Step = EditHistory::Step;

class StepWriter {
  public:
    explicit StepWriter(Step& step) : step_(step) {}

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
             static_cast<std::uint32_t>(step_.data.size()),
             static_cast<std::uint32_t>(before.size()), static_cast<std::uint32_t>(after.size())});
        step_.data.append(before);
        step_.data.append(after);
    }

    void record(std::uint8_t table, int slot, const Bytes& before, const Bytes& after) {
        if (before != after) change(table, slot, 0, before, after);
    }

    void list(std::uint8_t table, std::uint8_t size_number, int slot,
              const std::vector<Bytes>& before, const std::vector<Bytes>& after) {
        number(size_number, slot, static_cast<long>(before.size()),
               static_cast<long>(after.size()));
        const std::size_t n = std::max(before.size(), after.size());
        for (std::size_t i = 0; i < n; ++i) {
            const bool in_before = i < before.size();
            const bool in_after = i < after.size();
            if (in_before && in_after && before[i] == after[i]) continue;
            change(table, slot, i, in_before ? std::string_view(before[i]) : std::string_view(),
                   in_after ? std::string_view(after[i]) : std::string_view());
        }
    }

    void image(const Bytes& before, const Bytes& after) {
        number(n_image_size, 0, static_cast<long>(before.size()), static_cast<long>(after.size()));
        const std::size_t common = std::min(before.size(), after.size());
        constexpr std::size_t block = 64;
        std::size_t i = 0;
        while (i < common) {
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
    Step& step_;
};

std::vector<Bytes>* list_of(EditTables& t, std::uint8_t table, int slot) {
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
           data.capacity();
}

EditHistory::EditHistory(std::size_t memory_budget) : budget_(memory_budget) {}

namespace {

/// Calls `each(model's field, kept field)` for every field the records cover,
/// so that keeping them and putting them back name the same fields.
template <class M, class R, class Each> void each_record_field(M& model, R& records, Each each) {
    auto& t = model.rx.tables;
    each(t.a_satname, records.a_satname);
    each(t.a_satinfo, records.a_satinfo);
    each(t.a_satinfo2, records.a_satinfo2);
    each(t.d_sat1, records.d_sat1);
    each(t.a_chnumber, records.a_chnumber);
    each(t.a_satdisp, records.a_satdisp);
    each(t.a_satdisp2, records.a_satdisp2);
    each(t.d_satdisp, records.d_satdisp);
    each(model.rx.image, records.image);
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
    copy_records(model, before_);
    std::vector<int> slots;
    if (scope.all_slots) {
        for (int s = 0; s < layout::satellite_slots; ++s)
            slots.push_back(s);
    } else {
        for (int s : scope.list_slots)
            if (layout::valid_slot(s) && std::find(slots.begin(), slots.end(), s) == slots.end())
                slots.push_back(s);
    }
    if (lists_.size() < slots.size()) lists_.resize(slots.size());
    const EditTables& t = model.rx.tables;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        SlotLists& copy = lists_[k];
        const int s = slots[k];
        copy.slot = s;
        copy.a_ch[analog_tv] = t.a_ch[analog_tv][s];
        copy.a_ch[analog_radio] = t.a_ch[analog_radio][s];
        copy.d_tp = t.d_tp[s];
        copy.d_ch = t.d_ch[s];
    }
    lists_used_ = slots.size();
}

void EditHistory::cancel() {
    pending_ = false;
}

bool EditHistory::commit(const Model& model, StepPlace after) {
    if (!pending_) return false;
    pending_ = false;
    Step step;
    StepWriter w(step);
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
    w.image(b.image, model.rx.image);
    w.number(n_ci_flag, 0, b.ci_flag, model.rx.ci_flag);
    w.number(n_limit_east, 0, b.limits.east, model.state.limits.east);
    w.number(n_limit_west, 0, b.limits.west, model.state.limits.west);
    for (std::size_t k = 0; k < lists_used_; ++k) {
        const SlotLists& copy = lists_[k];
        const int s = copy.slot;
        w.list(t_a_ch_tv, n_size_a_ch_tv, s, copy.a_ch[analog_tv], t.a_ch[analog_tv][s]);
        w.list(t_a_ch_radio, n_size_a_ch_radio, s, copy.a_ch[analog_radio],
               t.a_ch[analog_radio][s]);
        w.list(t_d_tp, n_size_d_tp, s, copy.d_tp, t.d_tp[s]);
        w.list(t_d_ch, n_size_d_ch, s, copy.d_ch, t.d_ch[s]);
    }
    // A replace all's copy of every list is not kept between steps.
    if (lists_used_ > 1) lists_.resize(1);
    lists_used_ = 0;
    if (step.changes.empty() && step.numbers.empty()) return false;

    step.info = std::move(pending_info_);
    step.info.after = std::move(after);
    step.numbers.shrink_to_fit();
    step.changes.shrink_to_fit();
    step.data.shrink_to_fit();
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
        case n_size_a_ch_tv:
            t.a_ch[analog_tv][n.slot].resize(size);
            break;
        case n_size_a_ch_radio:
            t.a_ch[analog_radio][n.slot].resize(size);
            break;
        case n_size_d_tp:
            t.d_tp[n.slot].resize(size);
            break;
        case n_size_d_ch:
            t.d_ch[n.slot].resize(size);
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
    for (const Change& c : step.changes) {
        const std::string_view bytes =
            after ? std::string_view(step.data).substr(c.data_offset + c.before_size, c.after_size)
                  : std::string_view(step.data).substr(c.data_offset, c.before_size);
        if (c.table == t_image) {
            rx.image.replace(c.index, bytes.size(), bytes);
        } else if (std::vector<Bytes>* list = list_of(t, c.table, c.slot)) {
            // An element past the size it had on this side was not there.
            if (c.index < list->size()) (*list)[c.index].assign(bytes);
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
    lists_.clear();
    lists_used_ = 0;
}

} // namespace sendolin
