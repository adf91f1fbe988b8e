#pragma once

#include <memory>
#include <string>

#include "data/GorvanTilemap.h"
#include "engine/runtime/FileReadings.h"
#include "engine/runtime/SAXDelegator.h"

// Reads one piece-set XML file into a GorvanTilemap. The file's `tileset type`
// gives the board kind; each following `tile` names a piece type of that kind by
// its `id` with a `rate` and optional `group` / `blacklist` letters. Tiles before
// the tileset, unknown ids and elements without attributes count for nothing.
class GorvanTilemapReader : public qe::SAXDelegator {
public:
    // The loaded set, or nullptr when the file is missing or malformed.
    std::unique_ptr<GorvanTilemap> tilemapFromFile(const std::string& fileName);
    bool parseXMLFile(const std::string& fileName);

    // Type code of a piece name on a board kind, or 0 when the kind has no such piece.
    static int typeCodeFor(char kind, const char* name);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}

private:
    void readTile(const char** atts);

    // The set being filled; weight[] holds plain rates until the file ends.
    GorvanTilemap* filling_ = nullptr;
};

// Piece sets as the launch check read them, for the registry to take instead of reading
// them again.
using ReadTilemaps = qe::FileReadings<std::unique_ptr<GorvanTilemap>>;
