#pragma once

namespace sendolin {

// The receiver type of the configuration is the position in the receiver
// list plus one, 0 while none is chosen. Each model-specific rule of the
// image is named here once.
constexpr int no_receiver_type = 0;
constexpr int highest_receiver_type = 8; // entries of the receiver list, the empty last one included

constexpr bool is_receiver_type(int type) {
    return type >= no_receiver_type && type <= highest_receiver_type;
}

/// "Echostar AD 2000 IP (104A)" presents its analog satellites in the
/// filtered order `a_satdisp2`.
constexpr bool uses_filtered_analog_order(int type) {
    return type == 7;
}

/// "Echostar D 2500 IP" has a positioner although its images are CI images.
constexpr bool has_positioner_on_ci(int type) {
    return type == 3;
}

/// True when the positioner values (limits, loop, satellite positions) are
/// shown: the AD variant, or a CI image of a receiver with a positioner.
constexpr bool has_positioner(bool ci_flag, int type) {
    return !ci_flag || has_positioner_on_ci(type);
}

/// "Echostar DSB 1000 2CI (U102)" wants the satellite-count byte at 50.
constexpr bool sets_satellite_count_50(int type) {
    return type == 1;
}

} // namespace sendolin
