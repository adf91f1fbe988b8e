/*
 * Shows a loading screen until the host says whether consent is needed, then either builds the
 * consent box or goes straight on. Both ways meet in consent(), which starts the host's services
 * and polls until they are up; handOver() then replaces the scene with the title. The two polls
 * run one after the other under their own keys, and each is unscheduled once it has its answer.
 * The box is laid out in two passes, first measuring a column of nodes and then placing them from
 * the top down.
 */
#include "app/IOFWConsent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/VLInterface.h"
#include "ui/GorvanSceneWidgets.h"
#include "ui/GorvanSprite.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menu/GorvanTitle.h"
#include "ui/TitleBackdrop.h"

namespace {

constexpr const char* kBoldFont = GorvanSceneWidgets::kBoldFont;
constexpr const char* kRegularFont = GorvanSceneWidgets::kRegularFont;
constexpr const char* kSheet = "sheet_priv.plist";
constexpr const char* kSheetTexture = "sheet_priv.png";
constexpr float kLoadingSize = 60;

const qe::Color4B kClearColour(193, 131, 92, 255);
constexpr qe::Color3B kHeadingColour{113, 73, 71};
constexpr qe::Color3B kBodyColour{127, 110, 116};
constexpr qe::Color3B kLinkColour{0, 116, 209};
constexpr qe::Color3B kBlockColour{226, 217, 201};
constexpr qe::Color3B kButtonColour{144, 185, 64};
constexpr qe::Color3B kButtonPressedColour{105, 165, 63};

constexpr const char* kHeading = "Before you start...";
constexpr const char* kBody =
    "We keep Quirnel free with ads.\n"
    "To choose them and to improve the game,\n"
    "we and our partners use data\n"
    "from your device.";
constexpr const char* kAskLine = "To start solving puzzles, you have to accept our";
constexpr const char* kLinkText = "terms of service!";
constexpr const char* kAcceptText = "Accept";
constexpr const char* kWaitingText = "Loading...";
// Order matters: previewRow() enlarges the entry at index 1 and puts it in front.
const char* const kPreviews[] = {"titlePreview2.png", "titleMainPreview1.png", "titlePreview3.png"};

// The box: at most this wide, this far from the screen's sides and ends, content inset.
constexpr float kMaxBoxWidth = 880;
constexpr float kScreenMargin = 50;
constexpr float kBoxPadding = 60;
// GDPRbox.png is a rounded 144-point square whose lowest 12 points are its shadow.
const qe::Rect kBoxCapInsets(44, 44, 56, 44);
constexpr float kHeadingSize = 68;
constexpr float kBodySize = 40;
constexpr float kLinkSize = 46;
constexpr float kAcceptSize = 60;
constexpr float kWaitingSize = 48;
constexpr int kBlockCount = 11;
constexpr float kBlockSize = 34;
constexpr float kBlockGap = 14;
constexpr float kPreviewGap = 24;
constexpr float kMainPreviewScale = 1.15f;
constexpr float kUnderline = 3;
// The normal face's caption sits this much above the centre and the pressed one's at the centre,
// so the text drops when the button is pressed.
constexpr float kButtonLift = 8;

// Every text of the box is centred on its lines.
qe::Label* text(const std::string& s, const char* font, float size, const qe::Color3B& colour) {
    return GorvanSceneWidgets::text(s, font, size, colour, qe::TextHAlignment::CENTER);
}

// Content size ignores a node's own scale, so the layout multiplies it in; otherwise shrunken or
// enlarged nodes would get the wrong room.
float scaledHeight(const qe::Node* node) { return node->getContentSize().height * node->getScaleY(); }

qe::Node* blockRow() {
    qe::Node* row = qe::Node::create();
    // Gaps lie only between blocks: 11 * 34 + 10 * 14 = 514 wide. The first centre is at 17 and
    // the last at 17 + 10 * 48 = 497, so the last block ends exactly at 514.
    row->setContentSize({kBlockCount * kBlockSize + (kBlockCount - 1) * kBlockGap, kBlockSize});
    for (int i = 0; i < kBlockCount; ++i) {
        qe::Sprite* block = GorvanSprite::frame("t10x10.png");
        block->setContentSize({kBlockSize, kBlockSize});
        block->setColor(kBlockColour);
        block->setPosition(kBlockSize / 2 + float(i) * (kBlockSize + kBlockGap), kBlockSize / 2);
        row->addChild(block);
    }
    return row;
}

// The three previews side by side, the middle one larger and in front.
qe::Node* previewRow() {
    qe::Node* row = qe::Node::create();
    // Two passes, because the previews are centred on the tallest one's height, which is known
    // only after all have been measured.
    std::vector<qe::Sprite*> sprites;
    float width = 0, height = 0;
    for (size_t i = 0; i < std::size(kPreviews); ++i) {
        qe::Sprite* preview = GorvanSprite::frame(kPreviews[i]);
        if (i == 1) preview->setScale(kMainPreviewScale);
        // The gap is counted before every preview but the first. Widths of 100, 200 and 100 give
        // 100 + 24 + 230 + 24 + 100 = 478, the middle one being scaled by 1.15.
        width += preview->getContentSize().width * preview->getScaleX() + (i ? kPreviewGap : 0);
        height = std::max(height, scaledHeight(preview));
        sprites.push_back(preview);
    }
    row->setContentSize({width, height});
    float x = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const float w = sprites[i]->getContentSize().width * sprites[i]->getScaleX();
        sprites[i]->setPosition(x + w / 2, height / 2);
        row->addChild(sprites[i], i == 1 ? 1 : 0);
        x += w + kPreviewGap;
    }
    return row;
}

// The label with a thin line of its own colour under it.
qe::Node* underlined(qe::Label* label) {
    // The label must not be null. The line becomes its child, so it moves and scales with the
    // text, and the same label is returned for the caller to place.
    const qe::Size size = label->getContentSize();
    qe::Sprite* line = GorvanSprite::frame("t10x10.png");
    line->setContentSize({size.width, kUnderline});
    line->setColor(label->getColor());
    line->setAnchorPoint({0, 0});
    line->setPosition(0, size.height * 0.14f);
    label->addChild(line);
    return label;
}

qe::Node* acceptFace(const qe::Color3B& colour, float lift) {
    qe::Sprite* face = GorvanSprite::frame("GDPRbutton.png");
    face->setColor(colour);
    const qe::Size size = face->getContentSize();
    // Without a caption the button is still returned, as a plain coloured face.
    if (qe::Label* caption = text(kAcceptText, kBoldFont, kAcceptSize, qe::Color3B::WHITE())) {
        caption->setPosition(size.width / 2, size.height / 2 + lift);
        face->addChild(caption);
    }
    return face;
}

}  // namespace

qe::Scene* IOFWConsent::createScene() {
    qe::Scene* scene = qe::Scene::create();
    // If the layer can't be made, the caller still gets a scene, only an empty one.
    if (IOFWConsent* layer = create()) scene->addChild(layer);
    return scene;
}

IOFWConsent* IOFWConsent::create() { return qe::createWith(&IOFWConsent::init); }

bool IOFWConsent::init() {
    if (!qe::Layer::init()) return false;
    qe::Director* director = qe::Director::getInstance();
    const qe::Size visible = director->getVisibleSize();
    setPosition(director->getVisibleOrigin());
    qe::Node* backdrop = createTitleBackdrop();
    backdrop->setPosition(0, 0);
    addChild(backdrop, 0);
    _polling = true;
    _loadingLabel = text("Loading...", kBoldFont, kLoadingSize, qe::Color3B::WHITE());
    if (_loadingLabel) {
        _loadingLabel->setPosition(visible.width / 2, visible.height / 2);
        addChild(_loadingLabel, 1);
    }
    // The request below returns no answer here; this poll picks it up from getCitizenStatus() on a
    // later frame.
    schedule([this](float) { pollStatus(); }, kStatusPollKey);
    VLInterface::requestCitizenStatus();
    return true;
}

void IOFWConsent::pollStatus() {
    if (!_polling) return;
    // Any value other than the two handled below means no answer yet, and polling goes on.
    const int status = VLInterface::getCitizenStatus();
    // The loading label stays up on this path, since consent() still has to wait for the services
    // and no box covers the wait.
    if (status == kNoConsentNeeded) {
        _polling = false;
        unschedule(kStatusPollKey);
        consent();
    } else if (status == kConsentNeeded) {
        _polling = false;
        createConsentMenu();
        if (_loadingLabel) _loadingLabel->removeFromParent();
        // Cleared because the parent may have held the last reference, and getLoadingLabel() would
        // otherwise hand out a dead pointer.
        _loadingLabel = nullptr;
        unschedule(kStatusPollKey);
    }
}

void IOFWConsent::createConsentMenu() {
    // A second call keeps the box that is already there.
    if (_box) return;
    qe::Director* director = qe::Director::getInstance();
    director->setClearColor(kClearColour);
    qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);
    const qe::Size visible = director->getVisibleSize();
    // A visible width of 720 gives a box of 620 and 500 for the content; at 1080 the limit of 880
    // applies and leaves 760.
    const float boxWidth = std::min(kMaxBoxWidth, visible.width - 2 * kScreenMargin);
    const float inner = boxWidth - 2 * kBoxPadding;

    // Built top down: each entry is a node and the space above it.
    struct Entry {
        qe::Node* node;
        float spaceAbove;
    };
    std::vector<Entry> column;
    auto add = [&](qe::Node* node, float spaceAbove) {
        // A node that could not be made is left out together with the space above it, so the
        // column closes up.
        if (!node) return;
        // Must come before the heights are summed, as fitting can change a node's scale.
        GorvanSceneWidgets::fitWidth(node, inner);
        column.push_back({node, spaceAbove});
    };
    add(text(kHeading, kBoldFont, kHeadingSize, kHeadingColour), 0);
    add(blockRow(), 18);
    add(previewRow(), 44);
    add(text(kBody, kRegularFont, kBodySize, kBodyColour), 40);
    add(text(kAskLine, kRegularFont, kBodySize, kBodyColour), 28);
    qe::Label* link = text(kLinkText, kBoldFont, kLinkSize, kLinkColour);
    if (link) {
        _linkItem = qe::MenuItemLabel::create(underlined(link), [](qe::Ref*) { VLInterface::showPrivacyInfo(); });
        // No space above: the link finishes the sentence that the line before it begins.
        add(_linkItem, 0);
    }
    _acceptItem = qe::MenuItemSprite::create(acceptFace(kButtonColour, kButtonLift),
                                             acceptFace(kButtonPressedColour, 0), [this](qe::Ref*) { consent(); });
    add(_acceptItem, 44);

    float contentHeight = 0;
    // Uses the same spaces and scaled heights as the placing loop below, so the column ends
    // exactly at the bottom padding.
    for (const Entry& e : column) contentHeight += e.spaceAbove + scaledHeight(e.node);
    const float boxHeight = contentHeight + 2 * kBoxPadding;

    _box = qe::Node::create();
    _box->setContentSize({boxWidth, boxHeight});
    _box->setAnchorPoint({0.5f, 0.5f});
    _box->setPosition(visible.width / 2, visible.height / 2);
    // A short screen shrinks the whole box rather than cutting it.
    const float room = visible.height - 2 * kScreenMargin;
    // With a visible height of 1000 the room is 900, so a box of 1200 is scaled to 0.75, in width
    // as well as in height.
    if (boxHeight > room) _box->setScale(room / boxHeight);
    addChild(_box, 1);

    // The insets keep 44 points at each side and stretch the middle 56; of the height, 44 stretch,
    // leaving 44 at one end and 44 + 12 for the shadow at the other.
    if (qe::Scale9Sprite* frame = qe::Scale9Sprite::createWithSpriteFrameName("GDPRbox.png", kBoxCapInsets)) {
        frame->setContentSize({boxWidth, boxHeight});
        frame->setPosition(boxWidth / 2, boxHeight / 2);
        _box->addChild(frame, 0);
    }
    qe::Menu* menu = qe::Menu::create();
    // With the menu at the box's corner, its items use the same coordinates as the box's other
    // children.
    menu->setPosition(0, 0);
    _box->addChild(menu, 2);

    // Upper edge of the free space. In a box 1000 high it starts at 940; a heading 80 high is
    // centred at 900 and moves it to 860, and the block row, 18 lower, is centred at 825.
    float top = boxHeight - kBoxPadding;
    for (const Entry& e : column) {
        top -= e.spaceAbove;
        const float h = scaledHeight(e.node);
        e.node->setAnchorPoint({0.5f, 0.5f});
        e.node->setPosition(boxWidth / 2, top - h / 2);
        top -= h;
        // The two items go under the menu, which passes touches on to its items; the rest is only
        // drawn.
        if (e.node == _linkItem || e.node == _acceptItem)
            menu->addChild(e.node);
        else
            _box->addChild(e.node, 1);
    }
}

void IOFWConsent::consent() {
    // There is no accept item when no consent was needed. The visibility test keeps a repeated
    // call from adding a second waiting label.
    if (_acceptItem && _acceptItem->isVisible()) {
        _acceptItem->setEnabled(false);
        _acceptItem->setVisible(false);
        // Says why the box stays while the services start.
        if (qe::Label* waiting = text(kWaitingText, kBoldFont, kWaitingSize, kBodyColour)) {
            // The item's position fits a child of the box because the menu sits at the box's
            // origin.
            waiting->setPosition(_acceptItem->getPosition());
            _box->addChild(waiting, 1);
        }
    }
    // Must be false while waiting, or pollFrameworks() and handOver() would both ignore the
    // services coming up.
    _handedOver = false;
    VLInterface::initFrameworks();
    schedule([this](float) { pollFrameworks(); }, kLoaderPollKey);
}

void IOFWConsent::pollFrameworks() {
    if (!_handedOver && VLInterface::isIOFWLoaded()) handOver();
}

// Skips the question to the host that pollFrameworks() asks first.
void IOFWConsent::iofwloaded() { handOver(); }

void IOFWConsent::handOver() {
    // Both the poll and iofwloaded() end here; whichever comes second finds the flag set and does
    // not replace the scene again.
    if (_handedOver) return;
    _handedOver = true;
    unschedule(kLoaderPollKey);
    qe::Director::getInstance()->replaceScene(GorvanTitle::createScene());
}
