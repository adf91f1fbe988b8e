/*
 * Fills the shared record store with piece sets as the parser reports each opening tag. Attributes
 * are handled strictly in the order they arrive, so an `s` numbers the `f` before it.
 */
#include "data/GorvanMapReader.h"

#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "data/CollectionDB.h"
#include "engine/runtime/FileUtils.h"
#include "engine/runtime/SAXParser.h"

bool GorvanMapReader::parseXMLFile(const std::string& fileName) {
    qe::SAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    return parser.parse(fileName);
}

void GorvanMapReader::startElement(void*, const char* name, const char** atts) {
    if (std::strcmp(name, "t") != 0 || !atts) return;
    // Local to one element: an `s` before the first `f`, or after an `f` that failed to load, is
    // ignored.
    GorvanTilemap* current = nullptr;
    for (int i = 0; atts[i]; i += 2) {
        const char* key = atts[i];
        const char* value = atts[i + 1];
        if (key[0] == 0 || key[1] != 0) continue;
        if (key[0] == 'f') {
            std::optional<std::unique_ptr<GorvanTilemap>> kept =
                ReadTilemaps::take(qe::FileUtils::getInstance().fullPathForFilename(value));
            std::unique_ptr<GorvanTilemap> tilemap = kept ? std::move(*kept) : tilemapReader_.tilemapFromFile(value);
            // Taken before the move empties `tilemap`; the set itself stays where it is.
            current = tilemap.get();
            if (tilemap) CollectionDB::sharedDB()->addTilemap(std::move(tilemap));
        } else if (key[0] == 's' && current) {
            current->number = value[0] - '0';
        }
    }
}
