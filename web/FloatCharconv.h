#pragma once
// Emscripten's older libc++ has the integer forms of <charconv> only; the game also reads and
// writes floating-point numbers with them. These stand in, with the same results for the
// numbers the game writes (shortest form that reads back the same) and reads.
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result quirnelFloatToChars(char* first, char* last, double value, bool single) {
    char text[40];
    int length = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        length = std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (single ? std::strtof(text, nullptr) == float(value) : std::strtod(text, nullptr) == value) break;
    }
    if (length <= 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, size_t(length));
    return {first + length, errc()};
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    return quirnelFloatToChars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return quirnelFloatToChars(first, last, value, true);
}

template <typename T>
inline from_chars_result quirnelFloatFromChars(const char* first, const char* last, T& value) {
    // from_chars takes no leading space or plus sign, and no hex without being asked.
    if (first == last || *first == ' ' || *first == '+' || *first == '\t') return {first, errc::invalid_argument};
    std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = T(read);
    return {stop, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return quirnelFloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return quirnelFloatFromChars(first, last, value);
}

}  // namespace std
