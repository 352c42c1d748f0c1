// Chained Ogg Vorbis files: whole files of oggenc joined end to end by cat, each a link with its
// own serial number.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/SoundFixtures.h"
#include "support/SoundTestBase.h"
#include "support/VorbisTools.h"

namespace {

struct Link {
    int channels;
    int rate;
    uint32_t frames;
    double frequency;
};

class KSoundChainedOggTest : public SoundTestBase {
protected:
    // The links, each a file of its own encoded by oggenc, serial numbers 1, 2, ...
    static std::vector<std::string> encode(const std::vector<Link>& links) {
        std::vector<std::string> files;
        for (const Link& link : links) {
            const std::optional<std::string> encoded =
                    fixtures::oggencFile(fixtures::sineSamples(link.frames, link.channels, link.rate, link.frequency),
                                         link.channels, link.rate, static_cast<int>(files.size()) + 1);
            EXPECT_TRUE(encoded.has_value()) << "oggenc (vorbis-tools) is needed";
            files.push_back(encoded.value_or(""));
        }
        return files;
    }

    // The files joined by cat into a file of the folder.
    std::string chain(const std::string& name, const std::vector<std::string>& files) {
        const std::optional<std::string> joined = fixtures::catFiles(files);
        EXPECT_TRUE(joined.has_value()) << "cat is needed";
        return write(name, joined.value_or(""));
    }

    static std::vector<int16_t> samplesOf(const std::vector<uint8_t>& bytes) {
        std::vector<int16_t> samples(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        }
        return samples;
    }
};

// vorbisfile's first read after opening a chain does not start at its first link: a whole-file
// decode that does not seek to the start first loses it.
TEST_F(KSoundChainedOggTest, LinksOfOneFormatAreHeldWholeAsASampleAndAsAStream) {
    const std::vector<std::string> links = encode({{2, 44100, 16317, 440.0}, {2, 44100, 44100, 660.0}});
    const std::string path = chain("two links.ogg", links);
    // What each link decodes to on its own; oggdec itself loses the first link of the chain.
    std::vector<int16_t> decoded;
    for (const std::string& link : links) {
        const std::optional<std::vector<int16_t>> samples = fixtures::oggdecSamples(link);
        ASSERT_TRUE(samples.has_value()) << "oggdec (vorbis-tools) is needed";
        decoded.insert(decoded.end(), samples->begin(), samples->end());
    }
    ASSERT_EQ(decoded.size(), (16317u + 44100u) * 2);

    const auto sound = std::make_unique<KSound>();
    ASSERT_TRUE(sound->loadSample(path.c_str(), 100, false, 1));
    EXPECT_EQ(buffers()[0].format.channels, 2);
    EXPECT_EQ(buffers()[0].format.samplesPerSecond, 44100u);
    EXPECT_TRUE(samplesOf(buffers()[0].bytes) == decoded)
            << "the sample holds " << buffers()[0].bytes.size() << " bytes where the links hold " << decoded.size() * 2;

    ASSERT_TRUE(sound->loadStream(path.c_str()));
    sound->playStream(false);
    const std::vector<int16_t> output = hearStream(*sound, 3 * 44100);
    EXPECT_FALSE(sound->isPlaying());
    const std::vector<int16_t> expected = heardAtFullVolume(decoded, 2);
    ASSERT_GE(output.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), output.begin())) << "the stream plays both links";
}

TEST_F(KSoundChainedOggTest, LinksOfDifferingFormatsAreRefusedAsASampleAndAsAStream) {
    const Link first{2, 44100, 22050, 440.0};
    struct Case {
        std::vector<Link> links;
        const char* line;
    } const cases[] = {
            {{first, {1, 48000, 24000, 660.0}},
             "Sound: the links of a chained Ogg Vorbis file differ in format (link 1: 1 channels at 48000 Hz after 2 "
             "channels at 44100 Hz), refused"},
            {{first, {1, 44100, 22050, 660.0}},
             "Sound: the links of a chained Ogg Vorbis file differ in format (link 1: 1 channels at 44100 Hz after 2 "
             "channels at 44100 Hz), refused"},
            {{first, first, {2, 22050, 11025, 660.0}},
             "Sound: the links of a chained Ogg Vorbis file differ in format (link 2: 2 channels at 22050 Hz after 2 "
             "channels at 44100 Hz), refused"},
    };
    const auto sound = std::make_unique<KSound>();
    for (const Case& c : cases) {
        const std::string path = chain("mixed.ogg", encode(c.links));
        log.clear();
        EXPECT_FALSE(sound->loadSample(path.c_str(), 100, false, 1)) << c.line;
        EXPECT_TRUE(buffers().empty()) << c.line;
        EXPECT_TRUE(log.contains(c.line)) << c.line;

        log.clear();
        EXPECT_FALSE(sound->loadStream(path.c_str())) << c.line;
        EXPECT_TRUE(buffers().empty()) << c.line;
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
}

}  // namespace
