#include "circuit/response_csv.h"

#include <array>
#include <charconv>

#include "circuit/file_replacement.h"

namespace tarvo {
namespace {

void appendnumber(std::string& text, double value) {
    std::array<char, 32> digits;  // the shortest round trip of a double is at most 24 characters
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), result.ptr);
}

}  // namespace

std::string responsecsv(const std::vector<ResponsePoint>& points) {
    std::string text = std::string(kResponseCsvHeader) + "\n";
    for (const ResponsePoint& point : points) {
        appendnumber(text, point.frequencyMhz);
        text += ',';
        appendnumber(text, point.s21Db);
        text += ',';
        appendnumber(text, point.s21Degrees);
        text += ',';
        appendnumber(text, point.s11Db);
        text += ',';
        appendnumber(text, point.groupDelayNs);
        text += '\n';
    }
    return text;
}

void saveresponsecsv(const std::string& path, const std::vector<ResponsePoint>& points) {
    replacefile(path, responsecsv(points));
}

}  // namespace tarvo
