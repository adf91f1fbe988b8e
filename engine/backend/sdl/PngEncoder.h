#pragma once

#include <cstdint>
#include <vector>

namespace qe {

// Encodes straight RGBA8 pixels (rows `pitch` bytes apart, from the top) as a PNG file's
// bytes, appended to `out`. Made for screenshots: fast rather than small. The picture is cut
// into horizontal bands compressed side by side on worker threads, each band's deflate
// output ending on a byte boundary (a sync flush) so that the bands join into the one zlib
// stream a PNG holds; each band starts from the rows above it as its dictionary. False when
// the sizes are not positive or compression fails.
bool encodePng(const uint8_t* rgba, int width, int height, int pitch, std::vector<uint8_t>& out);

}  // namespace qe
