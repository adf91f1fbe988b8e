#pragma once

namespace qe {
class Node;
}

// The title's background: its warm colour over the visible area with a stripe every 84
// points, also set as the renderer's clear colour. Screens shown without the title behind
// them (the first screen, a game started on its own) stand on it.
qe::Node* createTitleBackdrop();
// Just the stripes, over a visible area of `width` x `height`, each a colour layer of its own.
qe::Node* createTitleStripes(float width, float height);
