#pragma once

#include <string>
#include <string_view>
#include <vector>

// Builds one JSON text left to right; commas are placed by the writer. Strings are escaped
// (quotes, backslash, control characters; other UTF-8 bytes pass through as they are).
// Floats are written in their shortest exact form; NaN and infinities become null.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    JsonWriter& value(int number) { return value(static_cast<long long>(number)); }
    JsonWriter& value(unsigned number) { return value(static_cast<long long>(number)); }
    JsonWriter& value(long number) { return value(static_cast<long long>(number)); }
    JsonWriter& value(long long number);
    JsonWriter& value(float number);
    JsonWriter& value(double number);
    JsonWriter& null();

    // Pastes an already written JSON value (a subtree built by another writer).
    JsonWriter& raw(std::string_view json);

    const std::string& str() const { return _out; }

    static std::string escape(std::string_view text);

private:
    void separate();

    std::string _out;
    // One entry per open object or array: true until its first member is written.
    std::vector<bool> _first;
    bool _afterKey = false;
};
