#pragma once

#include <string>

namespace tarvo {

// Whether `name` names a standard-value series for the files: an empty name and "none"
// (the name of ESeries::None) stand for the ideal values.
inline bool namesaseries(const std::string& name) {
    return !name.empty() && name != "none" && name != "None";
}

}  // namespace tarvo
