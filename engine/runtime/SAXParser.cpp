/*
 * Bridges Expat's C callbacks to a SAXDelegator. parse and parseString both end in parseData,
 * which builds a new Expat parser for each document, so one SAXParser can read several in turn.
 * The encoding and delegator set beforehand apply to every later parse.
 */
#include "engine/runtime/SAXParser.h"

#include <expat.h>

#include <climits>
#include <memory>

#include "engine/runtime/FileUtils.h"
#include "engine/runtime/SAXDelegator.h"

namespace qe {

namespace {

// Expat hands each callback the user data pointer; this carries what they need.
struct ParseState {
    SAXParser* owner;
    SAXDelegator* delegator;
};

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** atts) {
    auto* state = static_cast<ParseState*>(userData);
    state->delegator->startElement(state->owner, name, atts);
}

void XMLCALL onEnd(void* userData, const XML_Char* name) {
    auto* state = static_cast<ParseState*>(userData);
    state->delegator->endElement(state->owner, name);
}

void XMLCALL onText(void* userData, const XML_Char* s, int len) {
    auto* state = static_cast<ParseState*>(userData);
    state->delegator->textHandler(state->owner, s, len);
}

// Lets unique_ptr free the Expat parser on every way out of parseData.
struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

bool SAXParser::init(const char* encoding) {
    if (!encoding) return false;
    std::string name(encoding);
    // An unknown name leaves the encoding chosen earlier in force.
    for (const char* known : {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"}) {
        if (name == known) {
            encoding_ = name;
            return true;
        }
    }
    return false;
}

bool SAXParser::parse(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(filename)) return false;
    std::string xml = files.getStringFromFile(filename);
    return parseData(xml.data(), xml.size());
}

bool SAXParser::parseString(const std::string& xml) { return parseData(xml.data(), xml.size()); }

bool SAXParser::parseData(const char* data, std::size_t size) {
    // XML_Parse takes its length as an int; a larger size would be mangled by the cast below.
    if (size > static_cast<std::size_t>(INT_MAX)) return false;
    // An encoding given here overrides the one the document declares.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(encoding_.c_str()));
    if (!parser) return false;
    // May live on the stack because the handlers run only inside the XML_Parse call below.
    ParseState state{this, delegator_};
    // Without a delegator no handlers are set, and the parse only tells whether the document is
    // well formed.
    if (delegator_) {
        XML_SetUserData(parser.get(), &state);
        XML_SetElementHandler(parser.get(), onStart, onEnd);
        XML_SetCharacterDataHandler(parser.get(), onText);
    }
    // Expat stops calling handlers once it has met an error, so nothing follows it.
    return XML_Parse(parser.get(), data, static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
}

}  // namespace qe
