/*
 * Puts a text file over the running scene as a modal box. show() reads the file, closes an open
 * panel and adds the new one under a fixed tag, by which current() finds it again. initWithText()
 * sets the heading and the close button, then fills the space between them with a scroll view of
 * the lines from wrap(), which gets its paragraphs from paragraphsOf() and its widths from a
 * label. The button and the back key both end in close().
 */
#include "desktop/PrivacyPanel.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ui/GorvanSceneWidgets.h"
#include "engine/action/Actions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/ScrollView.h"

namespace {

constexpr qe::Color4B kShade{0, 0, 0, 200};
constexpr qe::Color4B kPaper{250, 246, 240, 255};
constexpr qe::Color3B kInk{70, 60, 66};
constexpr qe::Color3B kLink{0, 116, 209};
constexpr float kMargin = 40;   // screen edge to paper
constexpr float kPadding = 44;  // paper edge to text
constexpr float kHeadingSize = 58;
constexpr float kBodySize = 38;
constexpr float kCloseSize = 54;
constexpr float kGap = 28;

qe::Label* label(const std::string& text, const char* font, float size, const qe::Color3B& colour) {
    qe::Label* l = qe::Label::createWithTTF(text, font, size);
    if (l) l->setColor(colour);
    return l;
}

// Joins the file's lines into one entry per paragraph or item, with "" for a gap: "a", "b", a
// blank line, "- c", "  d" become "a b", "", "- c d".
std::vector<std::string> paragraphsOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
        // getline cuts at the line feed alone, and the blank test below skips spaces only: a "\r"
        // left here would make a blank line count as text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) {
            // Only the first blank line after text adds an entry, so a run of them leaves one gap
            // and leading ones leave none.
            if (open) out.emplace_back();  // a blank line between paragraphs
            open = false;
            continue;
        }
        const std::string words = line.substr(start);
        // `open` is true only while the last entry holds text, so the join below has an entry to
        // add to.
        if (!open || words.rfind("- ", 0) == 0) {
            out.push_back(words);
        } else {
            out.back() += " " + words;
        }
        open = true;
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

}  // namespace

// Fills each line greedily, measuring the whole candidate, indent included. With width 7 and one
// unit per character, "- ab cd ef" gives "- ab cd" (7 fits), then "  ef".
std::vector<std::string> PrivacyPanel::wrap(const std::string& text, float width,
                                            const std::function<float(const std::string&)>& measure,
                                            const std::string& indent) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphsOf(text)) {
        if (paragraph.empty()) {
            lines.emplace_back();
            continue;
        }
        const bool item = paragraph.rfind("- ", 0) == 0;
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            // The first word is taken unmeasured: a word wider than the width must still land
            // somewhere, and no empty line is pushed ahead of it.
            if (line.empty() || measure(candidate) <= width) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = (item ? indent : "") + word;
            }
        }
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

PrivacyPanel* PrivacyPanel::show(const std::string& file) {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    std::ifstream in(file);
    if (!scene || !in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    // Closed only after the scene and the file have passed their checks, so a failed read leaves
    // the open panel standing.
    if (PrivacyPanel* open = current()) open->close();
    PrivacyPanel* panel = qe::createWith(&PrivacyPanel::initWithText, text.str());
    if (!panel) return nullptr;
    panel->setTag(kTag);
    scene->addChild(panel, kZOrder);
    return panel;
}

PrivacyPanel* PrivacyPanel::current() {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<PrivacyPanel*>(scene->getChildByTag(kTag)) : nullptr;
}

bool PrivacyPanel::initWithText(const std::string& text) {
    if (!qe::Layer::init()) return false;
    qe::Director* director = qe::Director::getInstance();
    const qe::Vec2 origin = director->getVisibleOrigin();
    const qe::Size visible = director->getVisibleSize();
    setPosition(origin);
    setContentSize(visible);

    qe::LayerColor* shade = qe::LayerColor::create(kShade, visible.width, visible.height);
    // A visible area of 1080 by 1920 gives a paper of 1000 by 1840 and, less the padding on both
    // sides, text 912 wide.
    const float paperWidth = visible.width - 2 * kMargin, paperHeight = visible.height - 2 * kMargin;
    qe::LayerColor* paper = qe::LayerColor::create(kPaper, paperWidth, paperHeight);
    qe::Label* heading = label(kHeading, GorvanSceneWidgets::kBoldFont, kHeadingSize, kInk);
    qe::Label* closeText = label(kCloseText, GorvanSceneWidgets::kBoldFont, kCloseSize, kLink);
    // Serves only as a ruler and is never added to the panel; its font and size must match those
    // of the body lines below, or they would overrun the width.
    qe::Label* measurer = label("", GorvanSceneWidgets::kRegularFont, kBodySize, kInk);
    if (!shade || !paper || !heading || !closeText || !measurer) return false;
    addChild(shade, 0);
    paper->setPosition(kMargin, kMargin);
    addChild(paper, 1);

    heading->setAnchorPoint({0.5f, 1});
    heading->setPosition(paperWidth / 2, paperHeight - kPadding);
    paper->addChild(heading);

    auto* closeItem = qe::MenuItemLabel::create(closeText, [this](qe::Ref*) { close(); });
    qe::Menu* menu = closeItem ? qe::Menu::create(closeItem) : nullptr;
    if (!menu) return false;
    menu->setPosition(paperWidth / 2, kPadding + closeText->getContentSize().height / 2);
    paper->addChild(menu);
    _close = closeItem;

    // The text between the heading and the close button, scrolled when it is longer.
    const float textWidth = paperWidth - 2 * kPadding;
    // Both limits count from the paper's foot. With a paper 1840 high, a heading of 60 and a close
    // text of 56, top is 1796 - 60 - 28 = 1708 and bottom 44 + 56 + 28 = 128, which leaves 1580
    // for the text.
    const float top = heading->getPositionY() - heading->getContentSize().height - kGap;
    const float bottom = kPadding + closeText->getContentSize().height + kGap;
    const std::vector<std::string> lines =
        wrap(text, textWidth, [measurer](const std::string& line) {
            measurer->setString(line);
            return measurer->getContentSize().width;
        });
    const float lineHeight = measurer->getLineHeight();
    qe::Node* container = qe::Node::create();
    const float contentHeight = lineHeight * float(lines.size());
    // y runs upward, so the first line hangs from the content's full height: three lines of 40
    // have their tops at 120, 80 and 40. Blank lines get no label but still take their step.
    float y = contentHeight;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            if (qe::Label* l = label(line, GorvanSceneWidgets::kRegularFont, kBodySize, kInk)) {
                l->setAnchorPoint({0, 1});
                l->setPosition(0, y);
                container->addChild(l);
            }
        }
        y -= lineHeight;
    }
    // In a very low window the space between heading and button can shrink to nothing or below;
    // the view stays at least one line high.
    _scroll = qe::ScrollView::create(qe::Size(textWidth, std::max(lineHeight, top - bottom)), container);
    if (!_scroll) return false;
    _scroll->setDirection(qe::ScrollView::Direction::VERTICAL);
    _scroll->setContentSize(qe::Size(textWidth, contentHeight));
    _scroll->setPosition(kPadding, bottom);
    _scroll->setContentOffset(_scroll->minContainerOffset());
    paper->addChild(_scroll);

    // Nothing under the panel hears a touch or the back key while it is up.
    qe::EventDispatcher* events = director->getEventDispatcher();
    auto* touches = qe::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](qe::Touch*, qe::Event*) { return true; };
    events->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = qe::EventListenerKeyboard::create();
    keys->onKeyPressed = [](qe::KeyCode key, qe::Event* event) {
        if (key == qe::KeyCode::Back) event->stopPropagation();
    };
    // Closes on the release, not the press: a panel already closed by the press would let the
    // release through to the scene below.
    keys->onKeyReleased = [this](qe::KeyCode key, qe::Event* event) {
        if (key != qe::KeyCode::Back) return;
        event->stopPropagation();
        close();
    };
    events->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Hidden at once, so that it hears nothing more, and gone after this frame: the close
// button's own touch is still being handed out.
void PrivacyPanel::close() {
    // A second call before the removal does nothing, so the button and the back key in one frame
    // start a single removal.
    if (!getParent() || !isVisible()) return;
    setVisible(false);
    // Gives up the tag while still a child of the scene, so that current() no longer finds this
    // panel and show() can add its successor in the same frame.
    setTag(-1);
    runAction(qe::RemoveSelf::create());
}
