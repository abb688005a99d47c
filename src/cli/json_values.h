#pragma once

#include <nlohmann/json.hpp>
#include <optional>

// Values of the JSON report that take one of two forms.
namespace tarvo::cli {

// A figure or a path the run may not have: the value, or null.
template <class Value>
nlohmann::ordered_json ornull(const std::optional<Value>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// A mask edge: a band's two as [lower, upper], a low or high pass's one as a number.
inline nlohmann::ordered_json edgesorvalue(bool band, double lower, double upper) {
    return band ? nlohmann::ordered_json::array({lower, upper}) : nlohmann::ordered_json(lower);
}

}  // namespace tarvo::cli
