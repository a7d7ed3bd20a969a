#include "image_dump.h"

#include "image/codecs.h"
#include "image/layout.h"
#include "image/receiver_type.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "model/panel_texts.h"
#include "model/view_rules.h"

#include <cstdio>

namespace sendolin::tool {
namespace {

std::string raw_hex(std::string_view bytes) {
    std::string out;
    char pair[3];
    for (const char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

unsigned byte_of(std::string_view record, std::size_t p) {
    return p < record.size() ? byte_at(record, p) : 0;
}
bool bit(unsigned value, int n) {
    return (value >> n) & 1u;
}

/// A code of a table with its text; codes past the table read "(n)".
std::string table_text(const char* const* table, std::size_t count, unsigned code) {
    return code < count ? table[code] : "(" + std::to_string(code) + ")";
}

void code_field(JsonWriter& json, std::string_view name, unsigned code, const std::string& text) {
    json.key(name).begin_object().field("code", code).field("text", text).end_object();
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

void longitude_field(JsonWriter& json, unsigned tenths) {
    const bool east = tenths < 1800;
    const unsigned degrees = east ? tenths : 3600 - tenths;
    json.key("longitude").begin_object();
    json.field("tenths", tenths);
    json.key("degrees").number_text(std::to_string(degrees / 10) + "." +
                                    std::to_string(degrees % 10));
    json.field("side", east ? "east" : "west");
    json.field("text", trimmed(longitude_text(tenths)));
    json.end_object();
}

void skew_fields(JsonWriter& json, unsigned hor, unsigned vert) {
    json.field("skew_hor", static_cast<int>(hor) - 90)
        .field("skew_vert", static_cast<int>(vert) - 90);
}

void analog_satellite(JsonWriter& json, const Bytes& r) {
    const unsigned lof = byte_of(r, a_satinfo_field::lof);
    const unsigned switching = byte_of(r, a_satinfo_field::switching);
    const unsigned band = byte_of(r, a_satinfo_field::band_control);
    json.key("analog_record").begin_object();
    longitude_field(json, analog_longitude(r));
    json.field("position", rec_word(r, a_satinfo_field::position));
    json.field("tv_start", rec_word(r, a_satinfo_field::tv_start) & a_satinfo_field::tv_start_mask);
    json.field("radio_start",
               rec_word(r, a_satinfo_field::radio_start) & a_satinfo_field::radio_start_mask);
    json.field("tv_count", byte_of(r, a_satinfo_field::tv_count));
    json.field("radio_count", byte_of(r, a_satinfo_field::radio_count));
    code_field(json, "lof_low", lof & 0x0F, lof_text(lof & 0x07));
    code_field(json, "lof_high", (lof >> 4) & 0x07, lof_text((lof >> 4) & 0x07));
    code_field(json, "diseqc", switching & 0x07, diseqc_text(switching & 0x07, false));
    json.flag("power_12v", bit(switching, 4)).flag("tone_22khz", bit(switching, 5));
    json.field("input", bit(switching, 7) ? "B" : "A");
    code_field(json, "band_control", (band >> 5) & 0x03, band_control_text((band >> 5) & 0x03));
    code_field(json, "pol_control", band & 0x07, pol_control_text(band & 0x07, false));
    skew_fields(json, byte_of(r, a_satinfo_field::skew_hor),
                byte_of(r, a_satinfo_field::skew_vert));
    json.field("raw", raw_hex(r));
    json.end_object();
}

void digital_satellite(JsonWriter& json, const Bytes& r, bool ci) {
    const unsigned diseqc = byte_of(r, a_satinfo2_field::diseqc);
    const unsigned switching = byte_of(r, a_satinfo2_field::switching);
    const unsigned pol = byte_of(r, a_satinfo2_field::pol_control);
    json.key("digital_record").begin_object();
    longitude_field(json, digital_longitude(r, ci));
    json.field("position", rec_word(r, a_satinfo2_field::position));
    code_field(json, "lof_low", byte_of(r, a_satinfo2_field::lof_low) & 0x07,
               lof_text(byte_of(r, a_satinfo2_field::lof_low) & 0x07));
    code_field(json, "lof_high", byte_of(r, a_satinfo2_field::lof_high),
               lof_text(byte_of(r, a_satinfo2_field::lof_high)));
    const unsigned diseqc_code = ci ? diseqc : diseqc & 0x07;
    code_field(json, "diseqc", diseqc_code, diseqc_text(diseqc_code, ci));
    json.flag("power_12v", bit(switching, 0)).flag("tone_22khz", bit(switching, 1));
    code_field(json, "band_control", (switching >> 5) & 0x03,
               band_control_text((switching >> 5) & 0x03));
    code_field(json, "pol_control", pol & 0x07, pol_control_text(pol & 0x07, ci));
    if (ci) {
        code_field(json, "ku_c_control", (pol >> 4) & 0x03, ku_c_text((pol >> 4) & 0x03));
        json.field("last_channel", rec_word(r, a_satinfo2_field::last_channel));
        json.field("last_tv_channel", rec_word(r, a_satinfo2_field::last_tv_channel));
        json.flag("last_was_radio", switching & a_satinfo2_field::last_was_radio_bit);
    }
    skew_fields(json, byte_of(r, a_satinfo2_field::skew_hor),
                byte_of(r, a_satinfo2_field::skew_vert));
    json.field("raw", raw_hex(r));
    json.end_object();
}

void list_header(JsonWriter& json, const Bytes& r) {
    json.key("digital_list_header").begin_object();
    json.field("tv_start", rec_word(r, d_sat1_field::tv_start));
    json.field("radio_start", rec_word(r, d_sat1_field::radio_start));
    json.field("tv_count", rec_word(r, d_sat1_field::tv_count));
    json.field("radio_count", rec_word(r, d_sat1_field::radio_count));
    json.field("tp_count", byte_of(r, d_sat1_field::tp_count));
    json.field("raw", raw_hex(r));
    json.end_object();
}

void transponders(JsonWriter& json, const EditTables& t, int s) {
    json.key("transponders").begin_array();
    for (int i = 0; i < t.tp_count(s); ++i) {
        const Record& r = t.d_tp[s][i];
        const unsigned fec = byte_of(r, transponder::fec);
        json.begin_object();
        json.field("number", i + 1);
        json.field("frequency_khz", rec_u24(r, transponder::frequency));
        json.field("frequency_mhz", transponder_mhz(rec_u24(r, transponder::frequency)));
        json.field("polarity", byte_of(r, transponder::polarity) != 0 ? "horizontal" : "vertical");
        json.field("symbol_rate", rec_word(r, transponder::symbol_rate));
        code_field(json, "fec", fec, trimmed(fec_text(fec)));
        json.field("sat", byte_of(r, transponder::sat_index) + 1);
        json.field("raw", raw_hex(r));
        json.end_object();
    }
    json.end_array();
}

std::string subcarrier_mhz(unsigned index) {
    const unsigned hundredths = 500 + index;
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02u", hundredths / 100, hundredths % 100);
    return text;
}

void analog_channel_fields(JsonWriter& json, std::string_view r) {
    static const char* const decoders[] = {"Off", "MAC", "Unfiltered", "Unclamped", "Clamped"};
    static const char* const deemphases[] = {"50 us", "75 us", "J17", "Adapt."};
    static const char* const bandwidths[] = {"130", "150", "230", "280", "500"};
    const unsigned frequency = rec_word(r, analog_channel::frequency);
    const unsigned left =
        rec_word(r, analog_channel::audio_left) & analog_channel::audio_index_mask;
    const unsigned right =
        rec_word(r, analog_channel::audio_right) & analog_channel::audio_index_mask;
    const unsigned decoder = byte_of(r, analog_channel::decoder);
    const unsigned video = byte_of(r, analog_channel::video_flags);
    const unsigned audio = byte_of(r, analog_channel::audio_flags);

    json.field("name", cp1252_to_utf8(rec_text(r, analog_channel::name)));
    json.field("frequency", frequency);
    json.key("frequency_mhz").number_text(analog_frequency_text(frequency));
    json.field("audio_left_index", left);
    json.key("audio_left_mhz").number_text(subcarrier_mhz(left));
    json.field("audio_right_index", right);
    json.key("audio_right_mhz").number_text(subcarrier_mhz(right));
    code_field(json, "decoder", decoder >> 5, table_text(decoders, 5, decoder >> 5));
    json.field("lt_level", decoder & 0x1F);
    json.field("polarisation", bit(video, 6) ? "horizontal" : "vertical");
    json.field("band", bit(video, 5) ? "Ku" : "C");
    json.field("video_bandwidth_mhz", bit(video, 4) ? 27 : 18);
    code_field(json, "deemphasis", (video >> 2) & 0x03, deemphases[(video >> 2) & 0x03]);
    json.field("video_level", (video & 0x03) + 1);
    json.field("audio_mode", bit(audio, 3) ? "mono" : "stereo");
    code_field(json, "audio_bandwidth_khz", audio & 0x07, table_text(bandwidths, 5, audio & 0x07));
    json.flag("favourite", bit(audio, 4)).flag("locked", bit(audio, 5));
    json.field("raw", raw_hex(r));
}

void analog_list(JsonWriter& json, const EditTables& t, int s, int list) {
    json.key(list == analog_tv ? "analog_tv_channels" : "analog_radio_channels").begin_array();
    for (int k = 0; k < t.a_chnumber[list][s]; ++k) {
        json.begin_object().field("number", k + 1);
        analog_channel_fields(json, t.a_ch[list][s][k]);
        json.end_object();
    }
    json.end_array();
}

void digital_channel_fields(JsonWriter& json, std::string_view r) {
    const unsigned tp_index = rec_word(r, digital_channel::tp_index);
    json.field("name", cp1252_to_utf8(digital_name(r)));
    json.field("tp_index", tp_index);
    json.field("transponder_number", tp_index + 1);
    json.field("service_id", rec_word(r, digital_channel::service_id));
    json.field("pcr_pid", rec_word(r, digital_channel::pcr_pid));
    json.field("teletext_pid", rec_word(r, digital_channel::teletext_pid));
    json.field("video_pid", rec_word(r, digital_channel::video_pid));
    json.field("audio_pid", rec_word(r, digital_channel::audio_pid));
    json.flag("locked", byte_of(r, digital_channel::locked) != 0);
    json.flag("favourite", byte_of(r, digital_channel::fav) != 0);
    json.flag("scrambled", byte_of(r, digital_channel::scrambled) != 0);
    json.field("sat", byte_of(r, digital_channel::sat_index) + 1);
    json.field("raw", raw_hex(r));
}

void digital_list(JsonWriter& json, const EditTables& t, int s, bool radio) {
    json.key(radio ? "digital_radio_channels" : "digital_tv_channels").begin_array();
    const int count = radio ? t.radio_count(s) : t.tv_count(s);
    for (int k = 0; k < count; ++k) {
        json.begin_object().field("number", k + 1);
        digital_channel_fields(json, t.d_ch[s][digital_element(k, radio)]);
        json.end_object();
    }
    json.end_array();
}

const char* activity(bool analog, bool digital) {
    if (analog && digital) return "analog+digital";
    if (analog) return "analog";
    if (digital) return "digital";
    return "not active";
}

void satellite(JsonWriter& json, const Receiver& rx, int s) {
    const EditTables& t = rx.tables;
    const bool analog_active = !rx.ci_flag && in_order(t.a_satdisp, s);
    const bool digital_active = in_order(t.d_satdisp, s);
    json.begin_object();
    json.field("number", s + 1);
    json.field("name", cp1252_to_utf8(t.a_satname[s]));
    json.flag("analog_active", analog_active).flag("digital_active", digital_active);
    json.field("activity", activity(analog_active, digital_active));
    if (rx.ci_flag)
        json.key("analog_record").null();
    else
        analog_satellite(json, t.a_satinfo[s]);
    digital_satellite(json, t.a_satinfo2[s], rx.ci_flag);
    list_header(json, t.d_sat1[s]);
    transponders(json, t, s);
    if (!rx.ci_flag) {
        analog_list(json, t, s, analog_tv);
        analog_list(json, t, s, analog_radio);
    }
    digital_list(json, t, s, false);
    digital_list(json, t, s, true);
    json.end_object();
}

/// The entries of a display order, as satellite numbers, up to its trailing
/// run of empty entries; other values (above 50) stay visible, since they end
/// the order on save.
void display_order(JsonWriter& json, std::string_view name, const Bytes& order) {
    std::size_t used = order.size();
    while (used > 0 && byte_at(order, used - 1) == layout::free_order_entry)
        --used;
    json.key(name).begin_array();
    for (std::size_t i = 0; i < used; ++i)
        json.number(byte_at(order, i) + 1);
    json.end_array();
}

void general_settings(JsonWriter& json, const Receiver& rx, int receiver_type) {
    const Bytes& image = rx.image;
    const bool ci = rx.ci_flag;
    auto byte = [&](std::size_t at) { return byte_at(image, at); };
    const GeneralSettings g = general_settings_of(image, ci);

    json.key("general_settings").begin_object();
    json.field("pin", g.pin);
    code_field(json, "aspect", byte(layout::aspect) & 1,
               (byte(layout::aspect) & 1) ? "16:9" : "4:3");
    code_field(
        json, "menu_language", byte(layout::menu_language),
        ci ? table_text(menu_languages_ci, menu_languages_ci_count, byte(layout::menu_language))
           : table_text(menu_languages_ad, menu_languages_ad_count, byte(layout::menu_language)));
    code_field(json, "time_zone", byte(layout::time_zone),
               ci ? table_text(cities_ci, cities_ci_count, byte(layout::time_zone))
                  : table_text(cities_ad, cities_ad_count, byte(layout::time_zone)));
    json.flag("summer_time", byte(layout::summer_time) & 1);
    code_field(json, "banner_time", byte(layout::banner_time),
               table_text(banner_times, banner_times_count, byte(layout::banner_time)));
    json.field("satellite_count", byte(layout::satellite_count));
    code_field(json, "lnb_power", byte(layout::lnb_power), g.lnb_power_off ? "off" : "on");
    code_field(json, "time_offset", byte(layout::time_offset),
               table_text(time_offsets, time_offsets_count, byte(layout::time_offset)));
    json.flag("gmt", byte(layout::gmt) & 1);
    code_field(json, "tv_standard", byte(layout::tv_standard) & 1,
               (byte(layout::tv_standard) & 1) ? "SECAM" : "PAL");
    code_field(
        json, "main_audio_language", byte(layout::main_audio_language),
        table_text(audio_languages, audio_languages_count, byte(layout::main_audio_language)));
    code_field(
        json, "second_audio_language", byte(layout::second_audio_language),
        table_text(audio_languages, audio_languages_count, byte(layout::second_audio_language)));
    for (auto [name, value] :
         {std::pair{"east_limit", g.east_limit}, std::pair{"west_limit", g.west_limit}}) {
        json.key(name)
            .begin_object()
            .field("value", value)
            .flag("no_limit", value == layout::no_limit)
            .end_object();
    }
    json.field("positioner_position", g.positioner_position);
    json.flag("positioner_shown", has_positioner(ci, receiver_type));
    if (ci) {
        json.key("loop").null(); // lies past the end of a CI image
    } else {
        code_field(json, "loop", g.loop, loop_text(g.loop));
    }
    json.end_object();
}

const char* list_key(DecodeCut::List list) {
    using L = DecodeCut::List;
    switch (list) {
    case L::analog_tv_list:
        return "analog_tv";
    case L::analog_radio_list:
        return "analog_radio";
    case L::transponders:
        return "transponders";
    case L::digital_tv:
        return "digital_tv";
    case L::digital_radio:
        return "digital_radio";
    }
    return "";
}

} // namespace

void write_dump(JsonWriter& json, const LoadedImage& loaded, int receiver_type) {
    const Receiver& rx = loaded.rx;
    json.begin_object();
    json.field("file", loaded.path);
    json.field("file_size", static_cast<long long>(loaded.file_size));
    json.field("variant", rx.ci_flag ? "CI" : "AD");
    json.field("receiver_type", receiver_type);

    json.key("cut_while_reading").begin_array();
    for (const DecodeCut& cut : loaded.report.cuts)
        json.begin_object()
            .field("sat", cut.slot + 1)
            .field("list", list_key(cut.list))
            .field("claimed", cut.claimed)
            .field("kept", cut.kept)
            .end_object();
    json.end_array();
    json.field("analog_entries_past_image", loaded.report.analog_entries_past_buffer);

    general_settings(json, rx, receiver_type);
    json.key("display_orders").begin_object();
    if (rx.ci_flag) {
        json.key("a_satdisp").null().key("a_satdisp2").null();
    } else {
        display_order(json, "a_satdisp", rx.tables.a_satdisp);
        display_order(json, "a_satdisp2", rx.tables.a_satdisp2);
    }
    // The receiver type decides which order the analog view of the editor lists.
    if (rx.ci_flag)
        json.key("analog_view_order").null();
    else
        display_order(json, "analog_view_order", view_order(rx, SatView::analog, receiver_type));
    display_order(json, "d_satdisp", rx.tables.d_satdisp);
    json.end_object();

    json.key("satellites").begin_array();
    for (int s = 0; s < layout::satellite_slots; ++s)
        satellite(json, rx, s);
    json.end_array();
    json.end_object();
    json.finish();
}

} // namespace sendolin::tool
