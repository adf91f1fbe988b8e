#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace qe {

// One value of an XML property list: a string, number, boolean, array or dictionary, read
// through the SAX parser. Accessors never fail: a missing key or a value of another kind
// gives the neutral value (empty, 0, false), as a missing entry in an atlas should.
class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Boolean, Array, Dict };

    // None when the file is missing or is no property list.
    static PlistValue fromFile(const std::string& name);
    static PlistValue fromString(const std::string& xml);

    Type type() const { return _type; }
    bool isNone() const { return _type == Type::None; }
    // Null when this is no dictionary or the key is missing.
    const PlistValue* find(const std::string& key) const;
    // The first key present, for formats that renamed their keys.
    const PlistValue* findAny(std::initializer_list<const char*> keys) const;
    const std::map<std::string, PlistValue>& dict() const { return _dict; }
    const std::vector<PlistValue>& array() const { return _array; }

    // Numbers and booleans also read from strings ("12", "true"), as atlas tools write both.
    std::string asString() const;
    double asDouble() const;
    int asInt() const { return int(asDouble()); }
    bool asBool() const;

    // "{x,y}" and "{{x,y},{w,h}}" strings.
    static Vec2 parseVec2(const std::string& text);
    static Size parseSize(const std::string& text);
    static Rect parseRect(const std::string& text);

private:
    friend class PlistBuilder;
    Type _type = Type::None;
    std::string _string;
    double _number = 0;
    bool _boolean = false;
    std::vector<PlistValue> _array;
    std::map<std::string, PlistValue> _dict;
};

}  // namespace qe
