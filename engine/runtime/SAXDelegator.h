#pragma once

namespace qe {

// Receives the events of a SAXParser. `ctx` is the parser delivering them. `atts`
// is a null-terminated list of name, value, name, value, ... in document order.
// Text may arrive in several pieces; `s` is not null-terminated.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

}  // namespace qe
