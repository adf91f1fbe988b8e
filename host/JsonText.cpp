#include "host/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Beyond this a double no longer holds every whole number.
constexpr double kLargestExactWhole = 1e15;

}  // namespace

std::string jsonText(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Json jsonNumber(double number) {
    if (!std::isfinite(number)) return nullptr;
    if (number == std::trunc(number) && std::fabs(number) < kLargestExactWhole)
        return static_cast<std::int64_t>(number);
    return number;
}

Json jsonNumber(float number) {
    if (!std::isfinite(number)) return nullptr;
    // The float's shortest text read back as a double prints as that same short text.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    double widened = 0;
    std::from_chars(buffer, written.ptr, widened);
    return jsonNumber(widened);
}

Json hostArgsJson(const std::vector<HostArg>& args) {
    Json list = Json::array();
    for (const HostArg& arg : args) {
        if (const int* number = std::get_if<int>(&arg))
            list.push_back(*number);
        else
            list.push_back(std::get<std::string>(arg));
    }
    return list;
}
