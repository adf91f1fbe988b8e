/*
 * Checks a JNI type signature against an argument list by walking both in step.
 */
#include "host/HostChannel.h"

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

}  // namespace

bool HostChannel::signatureFits(const std::string& signature, char returnType, const std::vector<HostArg>& args) {
    if (signature.empty() || signature[0] != '(') return false;
    const size_t stringLength = std::char_traits<char>::length(kStringType);
    // Moves on only after a full match, so it never passes the end of the signature and compare
    // cannot throw.
    size_t at = 1;
    for (const HostArg& arg : args) {
        if (std::holds_alternative<int>(arg)) {
            if (signature.compare(at, 1, "I") != 0) return false;
            at += 1;
        } else {
            if (signature.compare(at, stringLength, kStringType) != 0) return false;
            at += stringLength;
        }
    }
    // Exactly two characters may remain: for one int and 'V', "(I)V" has at = 2 and size 4.
    return signature.size() == at + 2 && signature[at] == ')' && signature[at + 1] == returnType;
}
