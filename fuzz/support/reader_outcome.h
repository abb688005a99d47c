#pragma once

#include <exception>
#include <optional>
#include <string>
#include <typeinfo>

#include "finding.h"
#include "text/errors.h"

namespace tarvo::fuzz {

// Calls a reader on text: its value, or nothing when it raised ConversionError with
// exactly `message`. A ConversionError with any other message, or any other exception,
// is a finding: a reader has no other way to fail.
template <typename Reader>
auto readorreject(Reader reader, const std::string& text, const std::string& message)
    -> std::optional<decltype(reader(text))> {
    try {
        return reader(text);
    } catch (const ConversionError& error) {
        if (error.message() != message) {
            finding("reading " + quoted(text) + " raised " + quoted(error.message()) +
                    ", expected " + quoted(message));
        }
        return std::nullopt;
    } catch (const std::exception& error) {
        finding("reading " + quoted(text) + " let " + typeid(error).name() +
                " escape: " + error.what());
    } catch (...) {
        finding("reading " + quoted(text) + " let a non-standard exception escape");
    }
}

// Calls a writer, which has no failure at all: any exception is a finding.
template <typename Writer>
std::string writeornothing(Writer writer, const std::string& what) {
    try {
        return writer();
    } catch (const std::exception& error) {
        finding(what + " let " + typeid(error).name() + " escape: " + error.what());
    } catch (...) {
        finding(what + " let a non-standard exception escape");
    }
}

}  // namespace tarvo::fuzz
