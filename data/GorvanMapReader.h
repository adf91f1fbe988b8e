#pragma once

#include <string>

#include "data/GorvanTilemapReader.h"
#include "engine/runtime/SAXDelegator.h"

// Reads the map registry ("mapreg"): each element named exactly `t` lists piece-set
// files in `f` and gives the latest loaded set its number with `s` (one digit).
// Every set that loads is appended at once to CollectionDB::sharedDB()'s list, in
// registry order; a set that fails to load is skipped. Everything else is ignored.
class GorvanMapReader : public qe::SAXDelegator {
public:
    bool parseXMLFile(const std::string& fileName);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}

private:
    GorvanTilemapReader tilemapReader_;
};
