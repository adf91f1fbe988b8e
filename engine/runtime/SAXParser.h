#pragma once

#include <cstddef>
#include <string>

namespace qe {

class SAXDelegator;

// Streams an XML document to a SAXDelegator, one event per element start, element
// end and run of text. A document that is missing or malformed makes parse return
// false; events before the fault may already have been delivered, none come after
// it. External entities are never loaded.
class SAXParser {
public:
    // Chooses the document encoding ("UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII");
    // false for any other. UTF-8 when never called.
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { delegator_ = delegator; }

    // Reads the file through FileUtils.
    bool parse(const std::string& filename);
    bool parseString(const std::string& xml);
    bool parseData(const char* data, std::size_t size);

private:
    std::string encoding_ = "UTF-8";
    SAXDelegator* delegator_ = nullptr;
};

}  // namespace qe
