#include "editing/values/satellite_values.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/receiver_type.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "model/panel_texts.h"

#include <algorithm>
#include <array>

namespace sendolin {

namespace {

namespace A = a_satinfo_field;
namespace B = a_satinfo2_field;

constexpr unsigned max_longitude = 3600; // a full circle in tenths of a degree
constexpr unsigned skew_range = 180;     // stored as skew + 90
constexpr int skew_offset = 90;
constexpr unsigned lof_highest = 7;
constexpr unsigned diseqc_highest_ad = 6;
constexpr unsigned diseqc_highest_ci = 22;
constexpr unsigned band_highest = 3;
constexpr unsigned pol_highest_ad = 4;
constexpr unsigned pol_highest_ci = 5;
constexpr unsigned ku_c_highest = 3;
constexpr std::size_t name_entry_size = 15;

struct NamedField {
    const char* name;
    SatelliteField field;
};

constexpr std::array<NamedField, 13> field_names{{
    {"txt_asatname", SatelliteField::name},
    {"lbl_longitude", SatelliteField::longitude},
    {"lbl_pos", SatelliteField::position},
    {"lbl_input", SatelliteField::input},
    {"lbl_skewhor", SatelliteField::skew_hor},
    {"lbl_skewvert", SatelliteField::skew_vert},
    {"lbl_loflow", SatelliteField::lof_low},
    {"lbl_lofhigh", SatelliteField::lof_high},
    {"lbl_diseqc", SatelliteField::diseqc},
    {"lbl_12v", SatelliteField::v12},
    {"lbl_22khz", SatelliteField::khz22},
    {"lbl_freqband", SatelliteField::freqband},
    {"lbl_polcontrol", SatelliteField::polcontrol},
}};

unsigned byte_of(std::string_view record, std::size_t i) {
    return i < record.size() ? byte_at(record, i) : 0;
}

/// Writes `value` into the bits of `mask` and keeps the other bits.
void write_bits(Bytes& record, std::size_t i, unsigned mask, unsigned value) {
    if (i < record.size()) set_byte(record, i, (byte_at(record, i) & ~mask) | (value & mask));
}

void write_byte(Bytes& record, std::size_t i, unsigned value) {
    write_bits(record, i, 0xFF, value);
}

bool view_has_analog(SatView view) {
    return view != SatView::digital;
}
bool view_has_digital(SatView view) {
    return view != SatView::analog;
}

/// The two records of the slot and what the field reads and writes there.
struct Records {
    Bytes& a;
    Bytes& b;
    bool from_digital;
    SatelliteTargets targets;
};

FieldText step_longitude(Records r, const SatelliteContext& ctx, const Click& click) {
    const int step = range_step(click);
    int value = static_cast<int>(r.from_digital ? digital_longitude(r.b, ctx.ci_flag)
                                                : analog_longitude(r.a));
    if (steps_forward(click)) {
        value += step;
        if (value > static_cast<int>(max_longitude)) value -= static_cast<int>(max_longitude);
    } else {
        value -= step;
        if (value < 0) value += static_cast<int>(max_longitude);
    }
    const auto longitude = static_cast<unsigned>(value);
    const unsigned high = (longitude >> 8) << 4;
    const unsigned low = longitude & 0xFF;
    if (r.targets.digital) {
        // In the CI variant byte 4 is the DiSEqC code; the high bits live in byte 11.
        if (ctx.ci_flag) write_bits(r.b, B::longitude_high_ci, B::longitude_high_mask, high);
        if (view_has_digital(ctx.view)) {
            write_byte(r.b, B::longitude_low, low);
            if (!ctx.ci_flag) write_bits(r.b, B::diseqc, B::longitude_high_mask, high);
        }
    }
    if (r.targets.analog) {
        write_byte(r.a, A::longitude_low, low);
        write_bits(r.a, A::longitude_high, A::longitude_high_mask, high);
    }
    return longitude_text(longitude, ctx.decimal_separator);
}

FieldText step_position(Records r, const PositionerLimits& limits, const Click& click) {
    const long long step = range_step(click);
    long long value = r.from_digital ? rec_word(r.b, B::position) : rec_word(r.a, A::position);
    if (steps_forward(click)) {
        value += step;
        if (value > limits.west) value = limits.east;
    } else {
        value -= step;
        if (value < limits.east) value = limits.west;
    }
    if (r.targets.digital) put_word(r.b, B::position, value);
    if (r.targets.analog) put_word(r.a, A::position, value);
    return std::to_string(std::clamp(value, 0LL, 0xFFFFLL));
}

FieldText step_skew(Records r, std::size_t a_pos, std::size_t b_pos, const Click& click) {
    const int step = skew_step(click);
    int value = static_cast<int>(r.from_digital ? byte_of(r.b, b_pos) : byte_of(r.a, a_pos));
    if (steps_forward(click)) {
        value += step;
        if (value > static_cast<int>(skew_range)) value = 0;
    } else {
        value -= step;
        if (value < 0) value = static_cast<int>(skew_range);
    }
    if (r.targets.digital) write_byte(r.b, b_pos, static_cast<unsigned>(value));
    if (r.targets.analog) write_byte(r.a, a_pos, static_cast<unsigned>(value));
    return std::to_string(value - skew_offset);
}

/// A code kept in some bits of a record: `mask` and `shift` place it. A code
/// read from fewer bits than it is written to has its own `read_mask`.
struct CodeBits {
    std::size_t pos;
    unsigned mask;
    unsigned shift;
    unsigned read_mask = mask;
    unsigned read(std::string_view record) const {
        return (byte_of(record, pos) & read_mask) >> shift;
    }
    void write(Bytes& record, unsigned code) const { write_bits(record, pos, mask, code << shift); }
};

unsigned step_code(Records r, CodeBits a_bits, CodeBits b_bits, unsigned highest,
                   const Click& click) {
    const unsigned code = cycle_code(r.from_digital ? b_bits.read(r.b) : a_bits.read(r.a), highest,
                                     steps_forward(click));
    if (r.targets.digital) b_bits.write(r.b, code);
    if (r.targets.analog) a_bits.write(r.a, code);
    return code;
}

/// 12 V, 22 kHz and the analog input: the new state is the opposite of the
/// state read, written to every target (so the all view makes both equal).
bool toggle_flag(Records r, std::size_t a_pos, unsigned a_bit, std::size_t b_pos, unsigned b_bit) {
    const bool on =
        !(r.from_digital ? (byte_of(r.b, b_pos) & b_bit) : (byte_of(r.a, a_pos) & a_bit));
    if (r.targets.digital) write_bits(r.b, b_pos, b_bit, on ? b_bit : 0);
    if (r.targets.analog) write_bits(r.a, a_pos, a_bit, on ? a_bit : 0);
    return on;
}

const char* on_off(bool on) {
    return on ? " on" : " off";
}

std::string code_number(unsigned code) {
    return "(" + std::to_string(code) + ")";
}

} // namespace

std::string band_page_text(unsigned code) {
    static const char* const texts[] = {"13/18V", "0/12V", "22 kHz", "Diseqc"};
    return code <= band_highest ? texts[code] : code_number(code);
}

std::string pol_control_page_text(unsigned code, bool ci) {
    // The CI texts have a blank before the unit, as the panel writes them.
    if (ci) return pol_control_text(code, true);
    static const char* const texts[] = {"13/18V", "Skew", "0/12V", "22 kHz", "Diseqc"};
    return code <= pol_highest_ad ? texts[code] : code_number(code);
}

std::string satellite_field_text(const Receiver& rx, int slot, SatelliteField field,
                                 const PanelContext& ctx) {
    if (slot < 0 || slot >= layout::satellite_slots) return {};
    const auto s = static_cast<std::size_t>(slot);
    const EditTables& t = rx.tables;
    switch (field) {
    case SatelliteField::name:
        return name_text(t.a_satname[s]);
    case SatelliteField::input:
        if (ctx.ci_flag)
            return ku_c_text((byte_of(t.a_satinfo2[s], B::pol_control) & B::ku_c_mask) >>
                             B::ku_c_shift);
        return (byte_of(t.a_satinfo[s], A::switching) & A::input_b_bit) ? " B" : " A";
    default:
        break;
    }
    const SideValue value = satellite_value(rx, slot, *satellite_property_of(field), ctx);
    return value.different ? "different A/D!" : value.text;
}

std::optional<SatelliteField> satellite_field_of(std::string_view name) {
    for (const NamedField& f : field_names)
        if (name == f.name) return f.field;
    return std::nullopt;
}

std::string satellite_control_name(SatelliteField field) {
    for (const NamedField& f : field_names)
        if (field == f.field) return f.name;
    return {};
}

std::optional<SatProperty> satellite_property_of(SatelliteField field) {
    switch (field) {
    case SatelliteField::longitude:
        return SatProperty::longitude;
    case SatelliteField::position:
        return SatProperty::position;
    case SatelliteField::skew_hor:
        return SatProperty::skew_hor;
    case SatelliteField::skew_vert:
        return SatProperty::skew_vert;
    case SatelliteField::lof_low:
        return SatProperty::lof_low;
    case SatelliteField::lof_high:
        return SatProperty::lof_high;
    case SatelliteField::diseqc:
        return SatProperty::diseqc;
    case SatelliteField::v12:
        return SatProperty::v12;
    case SatelliteField::khz22:
        return SatProperty::khz22;
    case SatelliteField::freqband:
        return SatProperty::band_control;
    case SatelliteField::polcontrol:
        return SatProperty::pol_control;
    case SatelliteField::name:
    case SatelliteField::input:
        break;
    }
    return std::nullopt;
}

bool satellite_field_shown(SatelliteField field, bool ci_flag, int receiver_type) {
    return field != SatelliteField::position || has_positioner(ci_flag, receiver_type);
}

bool satellite_input_enabled(bool ci_flag, SatView view) {
    return ci_flag || view != SatView::digital;
}

SatelliteTargets satellite_targets(SatelliteField field, SatView view, bool ci_flag) {
    const SatelliteTargets by_view{view_has_analog(view), view_has_digital(view)};
    const SatelliteTargets digital_only{false, true};
    switch (field) {
    case SatelliteField::name:
        return {};
    case SatelliteField::input:
        return ci_flag ? digital_only : SatelliteTargets{true, false};
    case SatelliteField::longitude:
    case SatelliteField::skew_hor:
    case SatelliteField::skew_vert:
        // The CI variant keeps these on the digital side in every view.
        return {by_view.analog, by_view.digital || ci_flag};
    case SatelliteField::diseqc:
    case SatelliteField::polcontrol:
    case SatelliteField::v12:
    case SatelliteField::khz22:
        return ci_flag ? digital_only : by_view;
    case SatelliteField::position:
    case SatelliteField::lof_low:
    case SatelliteField::lof_high:
    case SatelliteField::freqband:
        return by_view;
    }
    return {};
}

bool satellite_reads_digital(SatelliteField field, SatView view, bool ci_flag) {
    switch (field) {
    case SatelliteField::name:
        return false;
    case SatelliteField::longitude:
    case SatelliteField::position:
        return view != SatView::analog;
    case SatelliteField::input:
        return ci_flag;
    default:
        return ci_flag || view == SatView::digital;
    }
}

Bytes enter_satellite_name(EditTables& t, int slot, const Bytes& text) {
    if (slot < 0 || slot >= layout::satellite_slots) return {};
    t.a_satname[static_cast<std::size_t>(slot)] = text.substr(0, name_entry_size);
    return t.a_satname[static_cast<std::size_t>(slot)];
}

FieldText click_satellite_field(SatelliteField field, EditTables& t, int slot,
                                const SatelliteContext& ctx, const PositionerLimits& limits,
                                const Click& click) {
    if (slot < 0 || slot >= layout::satellite_slots || field == SatelliteField::name ||
        !satellite_field_shown(field, ctx.ci_flag, ctx.receiver_type))
        return std::nullopt;
    const auto s = static_cast<std::size_t>(slot);
    const Records r{t.a_satinfo[s], t.a_satinfo2[s],
                    satellite_reads_digital(field, ctx.view, ctx.ci_flag),
                    satellite_targets(field, ctx.view, ctx.ci_flag)};
    const bool ci = ctx.ci_flag;
    switch (field) {
    case SatelliteField::longitude:
        return step_longitude(r, ctx, click);
    case SatelliteField::position:
        return step_position(r, limits, click);
    case SatelliteField::skew_hor:
        return step_skew(r, A::skew_hor, B::skew_hor, click);
    case SatelliteField::skew_vert:
        return step_skew(r, A::skew_vert, B::skew_vert, click);
    case SatelliteField::lof_low:
        // The digital side reads bits 0-2 but takes the code as its whole byte.
        return lof_text(step_code(r, {A::lof, A::lof_low_mask, 0},
                                  {B::lof_low, 0xFF, 0, B::lof_low_mask}, lof_highest, click));
    case SatelliteField::lof_high:
        return lof_text(step_code(r, {A::lof, A::lof_high_mask, A::lof_high_shift},
                                  {B::lof_high, 0xFF, 0}, lof_highest, click));
    case SatelliteField::diseqc: {
        const CodeBits b_bits{B::diseqc, ci ? 0xFFu : B::diseqc_mask_ad, 0};
        const unsigned code = step_code(r, {A::switching, A::diseqc_mask, 0}, b_bits,
                                        ci ? diseqc_highest_ci : diseqc_highest_ad, click);
        return diseqc_text(code, ci);
    }
    case SatelliteField::freqband:
        return band_page_text(step_code(r, {A::band_control, A::band_mask, A::band_shift},
                                        {B::switching, B::band_mask, B::band_shift}, band_highest,
                                        click));
    case SatelliteField::polcontrol:
        return pol_control_page_text(step_code(r, {A::band_control, A::pol_mask, 0},
                                               {B::pol_control, B::pol_mask, 0},
                                               ci ? pol_highest_ci : pol_highest_ad, click),
                                     ci);
    default:
        break;
    }
    // The rest are click fields: left button only, always forward.
    if (!toggles(click)) return std::nullopt;
    switch (field) {
    case SatelliteField::input:
        if (!satellite_input_enabled(ci, ctx.view)) return std::nullopt;
        if (ci) {
            const CodeBits ku_c{B::pol_control, B::ku_c_mask, B::ku_c_shift};
            return ku_c_text(step_code(r, ku_c, ku_c, ku_c_highest, click));
        }
        return toggle_flag(r, A::switching, A::input_b_bit, 0, 0) ? " B" : " A";
    case SatelliteField::v12:
        return on_off(toggle_flag(r, A::switching, A::v12_bit, B::switching, B::v12_bit));
    case SatelliteField::khz22:
        return on_off(toggle_flag(r, A::switching, A::khz22_bit, B::switching, B::khz22_bit));
    default:
        return std::nullopt;
    }
}

} // namespace sendolin
