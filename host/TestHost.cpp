/*
 * Answers host calls from maps that a test fills. The entry points all go through record first and
 * look up an answer only if it returns true. Signatures are stored but not checked.
 */
#include "host/TestHost.h"

bool TestHost::record(const std::string& method, const std::string& signature, const std::vector<HostArg>& args) {
    // The size is read before the push, so the first call gets time 0, and numbering starts at 0
    // again after clearCalls.
    _calls.push_back({method, signature, args, double(_calls.size())});
    // Being marked missing wins over a told answer, whichever the test set first.
    return !_missing.count(method);
}

std::optional<bool> TestHost::callStaticBoolean(const std::string& method, const std::string& signature) {
    if (!record(method, signature, {})) return std::nullopt;
    auto it = _booleans.find(method);
    return it == _booleans.end() ? false : it->second;
}

std::optional<int> TestHost::callStaticInt(const std::string& method, const std::string& signature) {
    if (!record(method, signature, {})) return std::nullopt;
    auto it = _ints.find(method);
    return it == _ints.end() ? 0 : it->second;
}

std::optional<float> TestHost::callStaticFloat(const std::string& method, const std::string& signature) {
    if (!record(method, signature, {})) return std::nullopt;
    auto it = _floats.find(method);
    return it == _floats.end() ? 0.0f : it->second;
}

bool TestHost::callStaticVoid(const std::string& method, const std::string& signature,
                              const std::vector<HostArg>& args) {
    return record(method, signature, args);
}
