/*
 * Passes particle files to readParticleFile as strings and checks either the emitters it returns
 * or the reason it gives for refusing. One reference emitter is read back plain, among multi-byte
 * characters, after a byte order mark and as rewritten by xmllint, each time through the same
 * field-by-field check. Refusal is all or nothing: a file with an error must yield no emitters,
 * even when some of them were valid.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/particles/ParticleFileReader.h"
#include "support/ParticleFakes.h"
#include "support/TempFolder.h"

using platform::particles::EmitterDefinition;
using platform::particles::ParticleFile;
using platform::particles::readParticleFile;

namespace {

// Where the defaults test below pins a number, this text sets another: duration 1.5 against 1,
// rate 60 against 20, max 120 against 200. An attribute that the reader ignored would therefore
// show as a mismatch.
const char* const kFullEmitter =
        "<emitter name=\"task_completed\" texture=\"star.png\" blend=\"additive\" loop=\"0\" duration=\"1.5\""
        " rate=\"60\" life=\"0.6\" life_var=\"0.2\" speed=\"40\" speed_var=\"20\" direction=\"-45\" spread=\"360\""
        " gravity=\"1.5 -200\" size_start=\"14\" size_end=\"2\" color_start=\"255 240 120 255\""
        " color_end=\"255 160 0 0\" area=\"4 3\" max=\"120\"/>\n";

// A failed ASSERT returns from this helper only, and the calling test goes on. The size check must
// precede emitters[0], which would otherwise read past an empty list. Floats are compared exactly,
// so the text 0.6 must parse to 0.6f.
void expectFullEmitter(const ParticleFile& file) {
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.emitters.size(), 1u);
    const EmitterDefinition& e = file.emitters[0];
    EXPECT_EQ(e.name, "task_completed");
    EXPECT_EQ(e.texture, "star.png");
    EXPECT_TRUE(e.additive);
    EXPECT_FALSE(e.loop);
    EXPECT_EQ(e.duration, 1.5f);
    EXPECT_EQ(e.rate, 60.0f);
    EXPECT_EQ(e.life, 0.6f);
    EXPECT_EQ(e.lifeVariation, 0.2f);
    EXPECT_EQ(e.speed, 40.0f);
    EXPECT_EQ(e.speedVariation, 20.0f);
    EXPECT_EQ(e.direction, -45.0f);
    EXPECT_EQ(e.spread, 360.0f);
    EXPECT_EQ(e.gravityX, 1.5f);
    EXPECT_EQ(e.gravityY, -200.0f);
    EXPECT_EQ(e.sizeStart, 14.0f);
    EXPECT_EQ(e.sizeEnd, 2.0f);
    EXPECT_EQ(e.colorStart, (std::array<float, 4>{255, 240, 120, 255}));
    EXPECT_EQ(e.colorEnd, (std::array<float, 4>{255, 160, 0, 0}));
    EXPECT_EQ(e.areaHalfWidth, 4.0f);
    EXPECT_EQ(e.areaHalfHeight, 3.0f);
    EXPECT_EQ(e.maxParticles, 120);
}

TEST(ParticleFileReader, ReadsEveryAttribute) {
    expectFullEmitter(readParticleFile(particleFile(kFullEmitter)));
}

// The input has no version, holds a comment, closes its emitters in both XML styles and gives name
// and texture in either order. "b" stands before "a" so that a reader sorting by name would fail.
TEST(ParticleFileReader, LeavesDefaultsForMissingAttributesAndKeepsFileOrder) {
    const ParticleFile file = readParticleFile(
            "<particles><!-- two effects -->\n<emitter name=\"b\" texture=\"b.png\"/>"
            "<emitter texture=\"a.tga\" name=\"a\"></emitter></particles>");
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.emitters.size(), 2u);
    EXPECT_EQ(file.emitters[0].name, "b");
    EXPECT_EQ(file.emitters[1].name, "a");
    // Only additive is compared with the struct's own default. The literals below pin the others,
    // so changing one of those defaults breaks this test.
    const EmitterDefinition defaults;
    const EmitterDefinition& e = file.emitters[0];
    EXPECT_EQ(e.additive, defaults.additive);
    EXPECT_EQ(e.loop, true);
    EXPECT_EQ(e.duration, 1.0f);
    EXPECT_EQ(e.rate, 20.0f);
    EXPECT_EQ(e.direction, 90.0f);
    EXPECT_EQ(e.spread, 30.0f);
    EXPECT_EQ(e.colorStart, (std::array<float, 4>{255, 255, 255, 255}));
    EXPECT_EQ(e.colorEnd, (std::array<float, 4>{255, 255, 255, 0}));
    EXPECT_EQ(e.maxParticles, 200);
}

TEST(ParticleFileReader, AnEmptyListIsAFileWithoutEmitters) {
    const ParticleFile file = readParticleFile("<particles version=\"1\"/>");
    EXPECT_EQ(file.error, "");
    EXPECT_TRUE(file.emitters.empty());
}

// The bytes are a std::string because one case holds a zero byte, where a C string would end. The
// reason is a fragment that the error must contain.
struct Malformed {
    const char* what;
    std::string bytes;
    const char* reason;
};

// Supplies a valid name and texture, so that the attribute under test is the only ground for
// refusal.
std::string withEmitter(const std::string& attributes) {
    return particleFile("<emitter name=\"fire\" texture=\"spark.png\" " + attributes + "/>\n");
}

TEST(ParticleFileReader, RefusesMalformedFilesWholeWithAReason) {
    // Some inputs break several rules, and the expected reason fixes which one is reported: the
    // oversized file is all blanks and so no XML either, yet its size must be named. Limits are
    // probed just past the edge, such as a spread of 361 where the reference emitter's 360 is
    // accepted.
    const std::vector<Malformed> cases = {
            {"empty", "", "not well-formed XML"},
            {"not XML", "particles", "not well-formed XML"},
            {"unclosed", "<particles><emitter name=\"a\" texture=\"a.png\">", "not well-formed XML"},
            {"wrong root", "<effects/>", "root element"},
            {"other version", "<particles version=\"2\"/>", "version"},
            {"unknown element", particleFile("<effect name=\"a\"/>"), "unknown element \"effect\""},
            {"unknown attribute", withEmitter("colour=\"1 1 1 1\""), "emitter 1 (fire): unknown attribute \"colour\""},
            {"no name", particleFile("<emitter texture=\"a.png\"/>"), "emitter 1: no name"},
            {"no texture", particleFile("<emitter name=\"a\"/>"), "emitter 1 (a): no texture"},
            {"name with blank", particleFile("<emitter name=\"a b\" texture=\"a.png\"/>"), "name must be"},
            {"texture without extension", particleFile("<emitter name=\"a\" texture=\"spark\"/>"), "texture must"},
            {"texture with folder", particleFile("<emitter name=\"a\" texture=\"../x/spark.png\"/>"), "texture must"},
            {"texture climbing", particleFile("<emitter name=\"a\" texture=\"...png\"/>"), "texture must"},
            {"texture of a long extension", particleFile("<emitter name=\"a\" texture=\"a.jpeg\"/>"), "texture must"},
            {"same name twice",
             particleFile("<emitter name=\"a\" texture=\"a.png\"/><emitter name=\"a\" "
                          "texture=\"b.png\"/>"),
             "emitter 2 (a): the name is used twice"},
            {"child element", particleFile("<emitter name=\"a\" texture=\"a.png\"><x/></emitter>"), "holds no"},
            {"blend", withEmitter("blend=\"add\""), "blend must be"},
            {"loop", withEmitter("loop=\"yes\""), "loop must be"},
            {"duration 0", withEmitter("duration=\"0\""), "duration must be"},
            {"negative rate", withEmitter("rate=\"-1\""), "rate must be"},
            {"rate past the limit", withEmitter("rate=\"100001\""), "rate must be"},
            {"life 0", withEmitter("life=\"0\""), "life must be"},
            {"huge number", withEmitter("speed=\"1e40\""), "speed must be"},
            {"not a number", withEmitter("speed=\"nan\""), "speed must be"},
            {"comma decimal", withEmitter("speed=\"1,5\""), "speed must be"},
            {"trailing text", withEmitter("speed=\"15px\""), "speed must be"},
            {"spread", withEmitter("spread=\"361\""), "spread must be"},
            {"one gravity number", withEmitter("gravity=\"5\""), "gravity must be"},
            {"three area numbers", withEmitter("area=\"1 2 3\""), "area must be"},
            {"three colour numbers", withEmitter("color_start=\"1 2 3\""), "color_start must be"},
            {"colour above 255", withEmitter("color_end=\"256 0 0 0\""), "color_end must be"},
            {"colour fraction", withEmitter("color_end=\"1.5 0 0 0\""), "color_end must be"},
            {"max 0", withEmitter("max=\"0\""), "max must be"},
            {"max past the limit", withEmitter("max=\"10001\""), "max must be"},
            {"max fraction", withEmitter("max=\"2.5\""), "max must be"},
            {"zero byte", std::string("<particles>\0</particles>", 23), "zero byte"},
            {"deep nesting",
             [] {
                 // None of the 5000 tags is closed, so the text is not well-formed either; the
                 // depth must be reported instead.
                 std::string deep;
                 for (int i = 0; i < 5000; ++i) {
                     deep += "<a>";
                 }
                 return deep;
             }(),
             "nest too deep"},
            {"too large", std::string(platform::particles::kMaxParticleFileSize + 1, ' '), "larger than"},
    };
    for (const Malformed& c : cases) {
        const ParticleFile file = readParticleFile(c.bytes);
        EXPECT_NE(file.error.find(c.reason), std::string::npos) << c.what << ": " << file.error;
        EXPECT_TRUE(file.emitters.empty()) << c.what;
    }
}

// The parser steps over a character by the length its first byte announces: a sequence cut short
// at the end of the file would carry it past the end of the text.
TEST(ParticleFileReader, RefusesBytesThatAreNotUtf8) {
    // Valid sequences of two, three and four bytes show that not every byte above 0x7F is refused.
    // The last is U+FFFD, the replacement character, which is legal and must not be mistaken for a
    // decoding failure.
    const std::string good =
            particleFile("<!-- \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD -->" + std::string(kFullEmitter));
    expectFullEmitter(readParticleFile(good));
    expectFullEmitter(readParticleFile("\xEF\xBB\xBF" + good));
    // The offset counts from zero and names the first byte of the bad sequence, not the place
    // where it breaks off.
    struct Case {
        const char* what;
        std::string bytes;
        size_t at;
    };
    // In the comment cases the root takes bytes 0 to 11, the comment opening 12 to 15 and the
    // blank 16, so the bad byte is at 17. The first case is not well-formed XML either, yet the
    // encoding must be what is reported.
    const Case cases[] = {
            {"a lead byte at the end, as the fuzzer found it", "<srop.pngpaart->s\xC8", 17},
            {"a two-byte lead at the end", good + "\xC8", good.size()},
            {"a three-byte sequence cut short", good + "\xE2\x82", good.size()},
            {"a four-byte sequence cut short", good + "\xF0\x9F\x98", good.size()},
            {"a lead byte inside a tag", "<particles a=\"\xC8\"/>", 14},
            {"a stray continuation byte", "<particles/><!-- \x80 -->", 17},
            {"an overlong sequence", "<particles/><!-- \xC0\xAF -->", 17},
            {"a surrogate", "<particles/><!-- \xED\xA0\x80 -->", 17},
            {"a byte that starts nothing", "<particles/><!-- \xFF -->", 17},
    };
    for (const Case& c : cases) {
        const ParticleFile file = readParticleFile(c.bytes);
        EXPECT_EQ(file.error, "not UTF-8 at byte " + std::to_string(c.at)) << c.what;
        EXPECT_TRUE(file.emitters.empty()) << c.what;
    }
}

TEST(ParticleFileReader, RefusesMoreEmittersThanTheLimit) {
    std::string emitters;
    // The <= makes one emitter too many: with 1024 allowed, e0 to e1024 are 1025. Distinct names
    // keep the duplicate-name rule from refusing the file instead.
    for (size_t i = 0; i <= platform::particles::kMaxEmittersPerFile; ++i) {
        emitters += "<emitter name=\"e" + std::to_string(i) + "\" texture=\"a.png\"/>";
    }
    const ParticleFile file = readParticleFile(particleFile(emitters));
    EXPECT_NE(file.error.find("more than 1024 emitters"), std::string::npos) << file.error;
    EXPECT_TRUE(file.emitters.empty());
}

// libxml2's writer lays the file out its own way: re-indented, and in canonical form with the
// declaration dropped and every empty element written with an end tag.
TEST(ParticleFileReader, ReadsFilesRewrittenByXmllint) {
    const TempFolder folder;
    const std::string source = folder.write("source.ptc", particleFile(kFullEmitter));
    for (const char* options : {"--format", "--c14n"}) {
        const std::string output = folder.file("rewritten.ptc");
        const std::string command = std::string("xmllint ") + options + " " + source + " > " + output;
        // Needs xmllint on the PATH; without it the shell's non-zero status ends the test here.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(output, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // If the output equalled the source, the check below would only repeat
        // ReadsEveryAttribute.
        ASSERT_NE(bytes.str(), particleFile(kFullEmitter)) << options;
        SCOPED_TRACE(options);
        expectFullEmitter(readParticleFile(bytes.str()));
    }
}

}  // namespace
