#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/HostCall.h"
#include "host/HostChannel.h"

// A host for tests: keeps every call in order and answers what the test told it.
// Methods without a told answer exist and answer false / 0; methods marked missing
// behave like a host without them (the call is still recorded, so tests can see it
// was tried). A recorded call's time is its index in the list.
class TestHost : public HostChannel {
public:
    void answerBoolean(const std::string& method, bool value) { _booleans[method] = value; }
    void answerInt(const std::string& method, int value) { _ints[method] = value; }
    void answerFloat(const std::string& method, float value) { _floats[method] = value; }
    void setMissing(const std::string& method) { _missing.insert(method); }

    const std::vector<HostCall>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }

    std::optional<bool> callStaticBoolean(const std::string& method, const std::string& signature) override;
    std::optional<int> callStaticInt(const std::string& method, const std::string& signature) override;
    std::optional<float> callStaticFloat(const std::string& method, const std::string& signature) override;
    bool callStaticVoid(const std::string& method, const std::string& signature,
                        const std::vector<HostArg>& args) override;

private:
    bool record(const std::string& method, const std::string& signature, const std::vector<HostArg>& args);

    std::map<std::string, bool> _booleans;
    std::map<std::string, int> _ints;
    std::map<std::string, float> _floats;
    std::set<std::string> _missing;
    std::vector<HostCall> _calls;
};
