/*
 * Turns a line of key=value terms into a list and tests nodes against it. The line is read from
 * left to right, and the end of each term is where the search for the next one starts. matches has
 * no branch for an unknown key because parse refuses those; a query that was never parsed has no
 * terms and matches every node.
 */
#include "desktop/NodeQuery.h"

#include <charconv>
#include <string_view>

#include "desktop/NodeReader.h"
#include "engine/scene/Node.h"

namespace {

constexpr const char* kKeys[] = {"text", "frame", "tag", "type", "name"};

// The key of a "key=" word starting at pos, or "" when the word is no term. Looks no
// further than the word itself, so a long text of plain words is read in linear time.
std::string_view keyAt(std::string_view text, size_t pos) {
    // With no space left, find gives npos and the count stays huge, so substr stops at the end of
    // the text. The key ends at the first = sign: name=a=b has the key name.
    const std::string_view word = text.substr(pos, text.find(' ', pos) - pos);
    const size_t eq = word.find('=');
    return eq == std::string_view::npos ? std::string_view() : word.substr(0, eq);
}

bool isKnownKey(std::string_view key) {
    for (const char* known : kKeys)
        if (key == known) return true;
    return false;
}

}  // namespace

bool NodeQuery::parse(const std::string& text, NodeQuery& out, std::string& error) {
    // Filled term by term, so after a failure it holds the terms before the bad one; use it only
    // when parse returned true.
    out._terms.clear();
    size_t pos = text.find_first_not_of(' ');
    while (pos != std::string::npos) {
        const std::string key(keyAt(text, pos));
        if (!isKnownKey(key)) {
            const std::string word = text.substr(pos, text.find(' ', pos) - pos);
            error = "bad query term '" + word + "' (use text=, frame=, tag=, type= or name=)";
            return false;
        }
        const size_t valueStart = pos + key.size() + 1;
        size_t valueEnd = text.find(' ', valueStart);
        if (key == "text") {
            // Spaces belong to the text until a word that starts another term.
            size_t scan = valueEnd;
            // In "text=Game Over tag=3" the scan passes Over, which has no = sign, and stops
            // before tag, so the value is "Game Over". A word like a=b has no known key and stays
            // in the text.
            valueEnd = std::string::npos;
            while (scan != std::string::npos) {
                const size_t word = text.find_first_not_of(' ', scan);
                if (word == std::string::npos) break;
                if (isKnownKey(keyAt(text, word))) {
                    valueEnd = scan;
                    break;
                }
                scan = text.find(' ', word);
            }
        }
        std::string value = text.substr(valueStart, valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart);
        // For a value of spaces only, find_last_not_of gives npos, and npos + 1 is 0, so
        // everything is erased.
        if (key == "text") value.erase(value.find_last_not_of(' ') + 1);
        if (key == "tag") {
            int tag = 0;
            auto result = std::from_chars(value.data(), value.data() + value.size(), tag);
            // from_chars may stop early: 12a gives 12 with ptr at the a, so the end is tested as
            // well.
            if (value.empty() || result.ec != std::errc() || result.ptr != value.data() + value.size()) {
                error = "tag= needs a whole number, got '" + value + "'";
                return false;
            }
        }
        out._terms.push_back({key, value});
        pos = valueEnd == std::string::npos ? valueEnd : text.find_first_not_of(' ', valueEnd);
    }
    if (out._terms.empty()) {
        error = "empty query (use text=, frame=, tag=, type= or name=)";
        return false;
    }
    return true;
}

bool NodeQuery::matches(const qe::Node* node) const {
    for (const Term& term : _terms) {
        bool ok = false;
        // A node that is no label gives no value here, which equals no string, not even an empty
        // one.
        if (term.key == "text")
            ok = NodeReader::textOf(node) == term.value;
        else if (term.key == "frame")
            ok = NodeReader::frameOf(node) == term.value;
        else if (term.key == "tag")
            ok = std::to_string(node->getTag()) == term.value;
        else if (term.key == "type")
            ok = term.value == node->getTypeName();
        else if (term.key == "name")
            ok = node->getName() == term.value;
        if (!ok) return false;
    }
    return true;
}
