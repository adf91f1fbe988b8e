/*
 * Reads nodes of the scene tree without changing them. The small readers give no value when the
 * question does not suit the node, and toJson builds its optional fields on them. findVisible
 * walks down from a root and tests visibility, query and screen position on the way; atRest walks
 * up through the parents instead.
 */
#include "desktop/NodeReader.h"

#include "desktop/NodeQuery.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

qe::Vec2 NodeReader::worldAnchor(const qe::Node* node) {
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

bool NodeReader::atRest(const qe::Node* node) {
    // Tested first, because with null the loop would not run and the answer would be true.
    if (!node) return false;
    // Parents count too: a still button in a menu that is sliding is not at rest.
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getNumberOfRunningActions() > 0) return false;
    return true;
}

std::optional<std::string> NodeReader::textOf(const qe::Node* node) {
    if (const auto* label = dynamic_cast<const qe::Label*>(node)) return label->getString();
    return std::nullopt;
}

std::optional<std::string> NodeReader::fontOf(const qe::Node* node) {
    if (const auto* label = dynamic_cast<const qe::Label*>(node)) return label->getFontFile();
    return std::nullopt;
}

std::optional<float> NodeReader::fontSizeOf(const qe::Node* node) {
    if (const auto* label = dynamic_cast<const qe::Label*>(node)) return label->getFontSize();
    return std::nullopt;
}

std::optional<std::string> NodeReader::frameOf(const qe::Node* node) {
    const auto* sprite = dynamic_cast<const qe::Sprite*>(node);
    // An empty frame name is treated as no frame, so toJson leaves the key out and no frame= term
    // matches.
    if (!sprite || sprite->getSpriteFrameName().empty()) return std::nullopt;
    return sprite->getSpriteFrameName();
}

Json NodeReader::toJson(const qe::Node* node, bool withChildren) {
    Json json;
    json["type"] = node->getTypeName();
    json["tag"] = node->getTag();
    if (!node->getName().empty()) json["name"] = node->getName();
    json["z"] = node->getLocalZOrder();
    json["visible"] = node->isVisible();
    json["opacity"] = int(node->getOpacity());
    const qe::Color3B color = node->getColor();
    json["color"] = {int(color.r), int(color.g), int(color.b)};
    const qe::Vec2 anchor = worldAnchor(node);
    json["x"] = jsonNumber(anchor.x);
    json["y"] = jsonNumber(anchor.y);
    const qe::Rect box = node->getWorldBoundingBox();
    json["box"] = {jsonNumber(box.origin.x), jsonNumber(box.origin.y), jsonNumber(box.size.width),
                   jsonNumber(box.size.height)};
    // Keys that do not apply are left out, not written as null; a label with an empty string still
    // gets its text key.
    if (auto frame = frameOf(node)) json["frame"] = *frame;
    if (auto text = textOf(node)) json["text"] = *text;
    if (auto font = fontOf(node)) json["font"] = *font;
    if (auto size = fontSizeOf(node)) json["size"] = jsonNumber(*size);
    if (withChildren) {
        Json children = Json::array();
        for (const qe::Node* child : node->getChildren()) children.push_back(toJson(child, true));
        json["children"] = std::move(children);
    }
    return json;
}

namespace {

// Slid off the screen (menus moved away) counts as not shown; empty boxes are only holders.
bool offScreen(const qe::Node* node) {
    const qe::Rect box = node->getWorldBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    qe::Director* director = qe::Director::getInstance();
    const qe::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
    // Touching the edge counts as off: on a screen from 0 to 480, a box from 480 to 520 shows
    // nothing.
    return box.getMaxX() <= screen.getMinX() || box.getMinX() >= screen.getMaxX() ||
           box.getMaxY() <= screen.getMinY() || box.getMinY() >= screen.getMaxY();
}

void collect(qe::Node* node, const NodeQuery& query, std::vector<qe::Node*>& out) {
    // A hidden node ends the walk here, but one off the screen does not: its children may lie
    // elsewhere and are still tested.
    if (!node->isVisible()) return;
    if (query.matches(node) && !offScreen(node)) out.push_back(node);
    for (qe::Node* child : node->getChildren()) collect(child, query, out);
}

}  // namespace

std::vector<qe::Node*> NodeReader::findVisible(qe::Node* root, const NodeQuery& query) {
    std::vector<qe::Node*> found;
    // The walk starts at root itself, so a hidden parent above it goes unnoticed; a null root
    // gives an empty list.
    if (root) collect(root, query, found);
    return found;
}
