#include "checked_arithmetic.h"

#include <cmath>

#include "errors.h"

namespace tarvo::checked {
namespace {

[[noreturn]] void fail(const char* message) { throw ArithmeticError(message); }

// A result of an operation on finite operands: infinity means overflow, NaN an
// invalid operation.
extended checkresult(extended result) {
    if (std::isnan(result)) fail(message::kInvalidOperation);
    if (std::isinf(result)) fail(message::kOverflow);
    return result;
}

void checkoperand(extended x) {
    if (!std::isfinite(x)) fail(message::kInvalidOperation);
}

}  // namespace

extended add(extended a, extended b) {
    checkoperand(a);
    checkoperand(b);
    return checkresult(a + b);
}

extended subtract(extended a, extended b) {
    checkoperand(a);
    checkoperand(b);
    return checkresult(a - b);
}

extended multiply(extended a, extended b) {
    checkoperand(a);
    checkoperand(b);
    return checkresult(a * b);
}

extended divide(extended dividend, extended divisor) {
    checkoperand(dividend);
    checkoperand(divisor);
    if (divisor == 0) fail(dividend == 0 ? message::kInvalidOperation : message::kDivisionByZero);
    return checkresult(dividend / divisor);
}

extended squareroot(extended x) {
    checkoperand(x);
    if (x < 0) fail(message::kInvalidOperation);
    return std::sqrt(x);
}

extended naturallog(extended x) {
    checkoperand(x);
    if (x == 0) fail(message::kDivisionByZero);
    if (x < 0) fail(message::kInvalidOperation);
    return std::log(x);
}

extended exponential(extended x) {
    checkoperand(x);
    return checkresult(std::exp(x));
}

extended sine(extended x) {
    checkoperand(x);
    constexpr extended kTwoToThe63 = 9223372036854775808.0L;
    if (std::fabs(x) >= kTwoToThe63) return 0;
    return std::sin(x);
}

double store(extended value) {
    checkoperand(value);
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) fail(message::kOverflow);
    return stored;
}

}  // namespace tarvo::checked
