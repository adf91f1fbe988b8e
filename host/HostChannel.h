#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

// One argument of a host call: the host methods take Java ints and strings only.
using HostArg = std::variant<int, std::string>;

// The wire to the host activity: a static method looked up by name and type signature
// ("()Z", "(IIII)V"), the way a JNI static call does it. A query answers nothing
// (nullopt) and a command answers false when the host has no such method; callers turn
// that into a neutral result.
class HostChannel {
public:
    virtual ~HostChannel() = default;

    virtual std::optional<bool> callStaticBoolean(const std::string& method, const std::string& signature) = 0;
    virtual std::optional<int> callStaticInt(const std::string& method, const std::string& signature) = 0;
    virtual std::optional<float> callStaticFloat(const std::string& method, const std::string& signature) = 0;
    virtual bool callStaticVoid(const std::string& method, const std::string& signature,
                                const std::vector<HostArg>& args = {}) = 0;

    // True when `signature` takes exactly `args` (ints as "I", strings as java.lang.String)
    // and returns `returnType`. Anything else would hand the host values of the wrong type.
    static bool signatureFits(const std::string& signature, char returnType, const std::vector<HostArg>& args);
};
