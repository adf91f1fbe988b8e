#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "host/JsonText.h"

class NodeQuery;

namespace qe {
class Node;
}

// Reads the node tree for the automation driver: writes nodes as JSON objects, finds the
// visible ones that match a query, and tells where a node is on screen. World values are
// in design points. A node counts as visible when it and all its ancestors are.
class NodeReader {
public:
    static Json toJson(const qe::Node* node, bool withChildren);
    // Depth first, in drawing order; invisible subtrees are skipped.
    static std::vector<qe::Node*> findVisible(qe::Node* root, const NodeQuery& query);

    static qe::Vec2 worldAnchor(const qe::Node* node);
    // Shows on screen and stands still: it and every parent visible, none of them moving;
    // false for null.
    static bool atRest(const qe::Node* node);
    // What labels show and sprites draw; nothing for other nodes.
    static std::optional<std::string> textOf(const qe::Node* node);
    static std::optional<std::string> fontOf(const qe::Node* node);
    static std::optional<float> fontSizeOf(const qe::Node* node);
    static std::optional<std::string> frameOf(const qe::Node* node);
};
