/*
 * Gives each list its English and German names and derives from the application state which list
 * is current. current_list picks by view: the analog view yields a list for every index, the
 * digital view defers to current_digital, and the view of all satellites yields none, so callers
 * must test the optional before using it.
 */
#include "model/lists.h"

namespace sendolin {

Message list_name(ListId list) {
    switch (list) {
    case ListId::atv:
        return {"analog TV list", "analoge TV-Liste"};
    case ListId::aradio:
        return {"analog radio list", "analoge Radioliste"};
    case ListId::dtv:
        return {"digital TV list", "digitale TV-Liste"};
    case ListId::dradio:
        return {"digital radio list", "digitale Radioliste"};
    case ListId::tp:
        break;
    }
    // `tp` breaks out to here, so every path returns without a default label.
    return {"transponder list", "Transponderliste"};
}

Message channel_list_name(ListId list) {
    switch (list) {
    case ListId::atv:
        return {"analog TV", "analoges TV"};
    case ListId::aradio:
        return {"analog radio", "analoges Radio"};
    case ListId::dtv:
        return {"digital TV", "digitales TV"};
    case ListId::dradio:
        return {"digital radio", "digitales Radio"};
    case ListId::tp:
        break;
    }
    return {"transponders", "Transponder"};
}

std::optional<ListId> current_digital(const AppState& state) {
    if (state.current_digital_list == current_digital_tv) return ListId::dtv;
    if (state.current_digital_list == current_digital_radio) return ListId::dradio;
    // A number matching neither constant means no digital list is current.
    return std::nullopt;
}

std::optional<ListId> current_list(const AppState& state) {
    switch (state.sat_view) {
    case SatView::analog:
        return analog_list(state.current_analog_list);
    case SatView::digital:
        return current_digital(state);
    case SatView::all:
        break;
    }
    return std::nullopt;
}

} // namespace sendolin
