#pragma once

#include <string>

// Whether a PNG file is whole, without decoding its picture: the signature, then chunks from
// IHDR to IEND, each with a length that fits the file and a matching CRC. A cut or flipped
// file fails. The file is read in small blocks, never held whole.
class PngIntegrity {
public:
    static bool intact(const std::string& file);
};
