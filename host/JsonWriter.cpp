/*
 * Appends JSON tokens to one growing string and places commas from a stack of flags. Whatever
 * starts a key or a value calls separate first, and the end methods pop the level that their begin
 * pushed. Callers must pair begins with ends and follow each key with one value, since the nesting
 * is not checked here.
 */
#include "host/JsonWriter.h"

#include <charconv>
#include <cmath>

// Writes the comma due before the next token. In {"a":1,"b":2} key a finds the flag true and only
// clears it, the value 1 uses up _afterKey, and key b finds false and adds the comma. At top level
// the stack is empty and nothing is written.
void JsonWriter::separate() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (!_first.empty()) {
        if (!_first.back()) _out += ',';
        _first.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    _out += '{';
    _first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    _out += '}';
    // The parent's flag was already cleared when this object began, so the next sibling gets its
    // comma.
    _first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    _out += '[';
    _first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    _out += ']';
    _first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    _out += escape(name);
    _out += ':';
    _afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    _out += escape(text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    _out += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(long long number) {
    separate();
    _out += std::to_string(number);
    return *this;
}

namespace {

// A template so that a float reaches to_chars as a float: 0.1f gives 0.1, where widening it to
// double first would print extra digits.
template <class Float>
void appendNumber(std::string& out, Float number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // Whole numbers print as integers so that 12.0 reads "12".
    if (number == std::trunc(number) && std::fabs(number) < 1e15) {
        // The limit in the test keeps this cast well inside the range of long long; 1e15 itself
        // goes on to to_chars.
        out += std::to_string(static_cast<long long>(number));
        return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

}  // namespace

JsonWriter& JsonWriter::value(float number) {
    separate();
    appendNumber(_out, number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    appendNumber(_out, number);
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    _out += "null";
    return *this;
}

// The text goes in unescaped and unchecked, so it must be one complete JSON value.
JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    _out += json;
    return *this;
}

std::string JsonWriter::escape(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    // As unsigned char, UTF-8 bytes from 0x80 up cannot turn negative and pass the c < 0x20 test
    // below.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
    return out;
}
