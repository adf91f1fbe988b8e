/*
 * Turns property list XML into a tree of values and reads numbers, flags and geometry back out of
 * it. The parser's events drive a builder: an opening container is pushed on a stack, a finished
 * value goes into the container on top, and a closing container is popped and added to its parent
 * in the same way. The last container to close finds the stack empty and becomes the root, which
 * is handed out only if parsing succeeded.
 */
#include "engine/scene/PlistValue.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/runtime/SAXDelegator.h"
#include "engine/runtime/SAXParser.h"

namespace qe {

// Builds the value tree from SAX events: a stack of open containers, each dictionary
// remembering the key its next value goes under.
class PlistBuilder : public SAXDelegator {
public:
    // Atlases and particle descriptions nest a handful of levels; a file nesting deeper than
    // this is refused, since freeing a tree that deep would overflow the stack.
    static constexpr size_t kMaxDepth = 256;

    // The first finished top-level value; later ones are dropped.
    PlistValue root;
    // Lets well-formed XML of some other kind be refused.
    bool sawPlist = false;
    // Once set, containers are neither opened nor closed: the refused ones were never pushed, so
    // popping at their end tags would take away outer containers.
    bool tooDeep = false;

    void startElement(void*, const char* name, const char**) override {
        // Drops the whitespace between elements, so indentation doesn't become part of the next
        // value.
        _text.clear();
        if (std::strcmp(name, "plist") == 0) {
            sawPlist = true;
            return;
        }
        if (std::strcmp(name, "dict") == 0) open(PlistValue::Type::Dict);
        else if (std::strcmp(name, "array") == 0) open(PlistValue::Type::Array);
    }

    void endElement(void*, const char* name) override {
        if (std::strcmp(name, "key") == 0) {
            // The key belongs to the innermost open container and waits there while nested
            // containers are read.
            if (!_keys.empty()) _keys.back() = _text;
        } else if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            close();
        } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
                   std::strcmp(name, "data") == 0) {
            // Dates and data stay as the raw text of their element; nothing is decoded.
            PlistValue v;
            v._type = PlistValue::Type::String;
            v._string = _text;
            add(std::move(v));
        } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
            PlistValue v;
            // The first letter is enough, since the branch admits only these two names.
            v._type = name[0] == 'i' ? PlistValue::Type::Integer : PlistValue::Type::Real;
            v._number = std::strtod(_text.c_str(), nullptr);
            add(std::move(v));
        } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            PlistValue v;
            v._type = PlistValue::Type::Boolean;
            v._boolean = name[0] == 't';
            add(std::move(v));
        }
        _text.clear();
    }

    // A SAX parser may deliver one run of text in several pieces, hence the append.
    void textHandler(void*, const char* s, int len) override { _text.append(s, size_t(len)); }

private:
    void open(PlistValue::Type type) {
        if (tooDeep || _stack.size() >= kMaxDepth) {
            tooDeep = true;
            return;
        }
        PlistValue v;
        v._type = type;
        _stack.push_back(std::move(v));
        _keys.emplace_back();
    }
    void close() {
        if (tooDeep || _stack.empty()) return;
        // Taken off the stack before being added, so that the top is its parent by then.
        PlistValue done = std::move(_stack.back());
        _stack.pop_back();
        _keys.pop_back();
        add(std::move(done));
    }
    // An array appends the value; a dictionary stores it under its current key, where a repeated
    // key keeps the last value.
    void add(PlistValue v) {
        if (_stack.empty()) {
            if (root.isNone()) root = std::move(v);
            return;
        }
        PlistValue& top = _stack.back();
        if (top._type == PlistValue::Type::Array) top._array.push_back(std::move(v));
        else top._dict[_keys.back()] = std::move(v);
    }

    // Pushed and popped together, so the last key slot belongs to the last container.
    std::vector<PlistValue> _stack;
    std::vector<std::string> _keys;
    std::string _text;
};

namespace {
// The member pointer selects reading a file or a string; the checks afterwards are the same.
PlistValue parseWith(bool (SAXParser::*parse)(const std::string&), const std::string& input) {
    PlistBuilder builder;
    SAXParser parser;
    parser.setDelegator(&builder);
    if (!(parser.*parse)(input) || !builder.sawPlist || builder.tooDeep) return PlistValue();
    return std::move(builder.root);
}

// Every number in the text, in order: enough for the brace formats atlases use.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float value = std::strtof(p, &end);
            // A lone sign or dot converts to nothing; without the step forward the loop would stay
            // on it forever.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}
}  // namespace

PlistValue PlistValue::fromFile(const std::string& name) { return parseWith(&SAXParser::parse, name); }
PlistValue PlistValue::fromString(const std::string& xml) { return parseWith(&SAXParser::parseString, xml); }

const PlistValue* PlistValue::find(const std::string& key) const {
    if (_type != Type::Dict) return nullptr;
    auto it = _dict.find(key);
    return it == _dict.end() ? nullptr : &it->second;
}

// The order of the keys is their priority: a later one counts only when the earlier ones are
// missing.
const PlistValue* PlistValue::findAny(std::initializer_list<const char*> keys) const {
    for (const char* key : keys)
        if (const PlistValue* v = find(key)) return v;
    return nullptr;
}

std::string PlistValue::asString() const {
    switch (_type) {
        case Type::String: return _string;
        // Past long's range the cast is undefined, so such a number is written as a real.
        case Type::Integer: return std::fabs(_number) < 9e18 ? std::to_string(long(_number)) : std::to_string(_number);
        // Six decimals are written, so 0.5 becomes "0.500000", while an integer 12 gives "12".
        case Type::Real: return std::to_string(_number);
        case Type::Boolean: return _boolean ? "true" : "false";
        default: return "";
    }
}

double PlistValue::asDouble() const {
    switch (_type) {
        case Type::Integer:
        case Type::Real: return _number;
        case Type::Boolean: return _boolean ? 1 : 0;
        // Reads a leading number and ignores what follows it; text without one gives 0.
        case Type::String: return std::strtod(_string.c_str(), nullptr);
        default: return 0;
    }
}

bool PlistValue::asBool() const {
    if (_type == Type::Boolean) return _boolean;
    // Other text counts by its number: "1" is true, "0" and "no" are false.
    if (_type == Type::String) return _string == "true" || _string == "YES" || asDouble() != 0;
    return asDouble() != 0;
}

// Surplus numbers are ignored, so "{{2,3},{10,20}}" gives (2, 3); fewer than two give the default
// vector.
Vec2 PlistValue::parseVec2(const std::string& text) {
    const auto n = numbersIn(text);
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size PlistValue::parseSize(const std::string& text) {
    const Vec2 v = parseVec2(text);
    return Size(v.x, v.y);
}

// Braces play no part, only the order x, y, width, height.
Rect PlistValue::parseRect(const std::string& text) {
    const auto n = numbersIn(text);
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

}  // namespace qe
