/*
 * Checks the SAX parser by logging its callbacks as lines of text and comparing the whole list.
 * The parser is given a delegator, then parses a string or a file found through the asset root,
 * and reports success as a bool. Events are sent while parsing goes on, so a broken document still
 * leaves those from before the fault in the log. The tests pin down that cut-off, the encodings,
 * the file lookup and the handling of external entities.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/FileUtils.h"
#include "engine/runtime/SAXDelegator.h"
#include "engine/runtime/SAXParser.h"

namespace fs = std::filesystem;

namespace {

// Writes each event as one line: "<name a=1 b=2", ">name", "text".
class EventLog : public qe::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        std::string line = std::string("<") + name;
        // Attributes come as one flat array of name and value in turn, ended by a null, hence the
        // steps of two.
        for (int i = 0; atts && atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        events.push_back(line);
    }
    void endElement(void*, const char* name) override { events.push_back(std::string(">") + name); }
    // The length marks the end of the text, so the pointer is not treated as a terminated string.
    void textHandler(void*, const char* s, int len) override {
        // Expat may split text; join neighbouring pieces so runs compare whole.
        if (!events.empty() && events.back().rfind("text:", 0) == 0)
            events.back().append(s, len);
        else
            events.push_back("text:" + std::string(s, len));
    }
    std::vector<std::string> events;
};

const std::string kGood = "<root v=\"1\"><t f=\"a.xml\" s=\"0\"/>hi<b>x</b></root>";
const std::vector<std::string> kGoodEvents = {"<root v=1", "<t f=a.xml s=0", ">t", "text:hi",
                                              "<b",        "text:x",         ">b", ">root"};

TEST(SAXParser, DeliversEventsInDocumentOrder) {
    EventLog log;
    qe::SAXParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&log);
    ASSERT_TRUE(parser.parseString(kGood));
    EXPECT_EQ(log.events, kGoodEvents);
}

// Every broken document fails after handing on only what came before the fault:
// no element is closed that was not, nothing from after the fault arrives.
TEST(SAXParser, MalformedAndTruncatedDocumentsFail) {
    using Events = std::vector<std::string>;
    struct Case {
        std::string xml;
        Events events;
    };
    // The first case cuts inside the closing tag, so all events but the last arrive. The one with
    // a NUL passes its length of 28, since a string built from the bare literal would end at that
    // byte. No case calls init first: parsing works without it.
    const Case cases[] = {
        {kGood.substr(0, kGood.size() - 3), {kGoodEvents.begin(), kGoodEvents.end() - 1}},
        {kGood.substr(0, kGood.find("hi")), {"<root v=1", "<t f=a.xml s=0", ">t"}},
        {kGood.substr(0, 9), {}},  // cut inside an attribute
        {"<root v=\"1\"><t/>hi<b>x</c></root>", {"<root v=1", "<t", ">t", "text:hi", "<b", "text:x"}},
        {"<root v=\"1\"><t s=0/><after/></root>", {"<root v=1"}},
        {"<root v=\"1\"></root><second/>", {"<root v=1", ">root"}},
        {"<root v=\"1\">&undefined;<after/></root>", {"<root v=1"}},
        {std::string("<root v=\"1\">\0<after/></root>", 28), {"<root v=1"}},
        {"", {}},
        {"\xff\xfe<root/>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EventLog log;
        qe::SAXParser parser;
        parser.setDelegator(&log);
        EXPECT_FALSE(parser.parseString(c.xml));
        EXPECT_EQ(log.events, c.events);
    }
}

TEST(SAXParser, StopsAtTheFirstError) {
    EventLog log;
    qe::SAXParser parser;
    parser.setDelegator(&log);
    EXPECT_FALSE(parser.parseString("<root><a/></b><after/><c>text</c></root>"));
    // The stray closing tag is the fault, so the well-formed elements after it are not reported.
    EXPECT_EQ(log.events, (std::vector<std::string>{"<root", "<a", ">a"}));
}

TEST(SAXParser, UnknownEncodingIsRefused) {
    qe::SAXParser parser;
    EXPECT_FALSE(parser.init("EBCDIC"));
    EXPECT_FALSE(parser.init(nullptr));
    EXPECT_TRUE(parser.init("ISO-8859-1"));
    EventLog log;
    parser.setDelegator(&log);
    // The byte E9 is an accented e in ISO-8859-1 and becomes the two bytes C3 A9 in UTF-8.
    ASSERT_TRUE(parser.parseString("<a n=\"\xe9\"/>"));
    EXPECT_EQ(log.events.front(), "<a n=\xc3\xa9");  // handed on as UTF-8
}

TEST(SAXParser, ParsesFilesThroughTheAssetLookup) {
    // mkdtemp writes the chosen name into this array, so it must be writable and not a pointer to
    // a literal.
    char pattern[] = "/tmp/qe_sax_XXXXXX";
    std::string root = mkdtemp(pattern);
    std::ofstream(root + "/good.xml") << kGood;
    std::ofstream(root + "/cut.xml") << kGood.substr(0, 20);
    auto& files = qe::FileUtils::getInstance();
    files.setAssetRoot(root);

    struct Case {
        std::string name;
        bool ok;
    };
    // The last name climbs out of the root and back to a file that exists, so it fails because of
    // its path and not because the file is absent.
    const Case cases[] = {
        {"good.xml", true}, {"cut.xml", false}, {"missing.xml", false},
        {"../" + fs::path(root).filename().string() + "/good.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        qe::SAXParser parser;
        parser.setDelegator(&log);
        EXPECT_EQ(parser.parse(c.name), c.ok);
        if (c.ok) {
            EXPECT_EQ(log.events, kGoodEvents);
        } else if (c.name != "cut.xml") {
            EXPECT_TRUE(log.events.empty());
        }
    }
    // The lookup is shared with other tests and must not keep pointing at a directory about to be
    // deleted.
    files.setAssetRoot("");
    fs::remove_all(root);
}

TEST(SAXParser, ExternalEntitiesAreNotRead) {
    char pattern[] = "/tmp/qe_sax_XXXXXX";
    std::string root = mkdtemp(pattern);
    std::ofstream(root + "/secret.txt") << "secret";
    EventLog log;
    qe::SAXParser parser;
    parser.setDelegator(&log);
    std::string xml = "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + root + "/secret.txt\">]><r>&e;</r>";
    // The result is left unchecked: refusing the document and skipping the entity are both fine,
    // as long as the file's text does not reach the log.
    parser.parseString(xml);
    for (const std::string& e : log.events) EXPECT_EQ(e.find("secret"), std::string::npos) << e;
    fs::remove_all(root);
}

}  // namespace
