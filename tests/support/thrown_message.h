#pragma once

#include <string>

namespace tarvo::testing {

// The message `call` throws as a Thrown, or "accepted" when it returns: a refusal's text,
// compared as a whole, and an acceptance that fails the comparison naming itself.
template <class Thrown, class Call>
std::string thrownmessage(Call call) {
    try {
        call();
    } catch (const Thrown& error) {
        return error.what();
    }
    return "accepted";
}

}  // namespace tarvo::testing
