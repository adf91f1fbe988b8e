#pragma once
// One picture showing every baked frame with its name and sheet, scaled to a
// common tile, so a person can check the whole set at a glance.
#include "Frame.h"
#include "Image.h"

#include <string>
#include <vector>

class Fonts;

struct ContactEntry {
    std::string label;
    const Image* image;
};

void writeContactSheet(const std::vector<ContactEntry>& entries, const Fonts& fonts, const std::string& path);
