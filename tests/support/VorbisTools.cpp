/*
 * Runs oggenc, oggdec and cat through the shell and hands their results back as bytes or samples.
 * Each function writes its input into a temporary folder of its own, builds a command with the
 * paths in single quotes, and lets run() execute it and read the output file. The folder object
 * stays in scope until that read is done.
 */
#include "support/VorbisTools.h"

#include <cstdlib>

#include "fixtures/SoundFixtures.h"
#include "support/ArchiveFixtures.h"
#include "support/TempFolder.h"

namespace fixtures {

namespace {

std::optional<std::string> run(const std::string& command, const std::string& output) {
    // A non-zero status, which the shell also gives when the tool is not installed, becomes an
    // empty result.
    if (std::system((command + " 2>/dev/null").c_str()) != 0) {
        return std::nullopt;
    }
    return readBytes(output);
}

}  // namespace

std::optional<std::string> oggencFile(const std::vector<int16_t>& samples, int channels, int rate, int serial) {
    const TempFolder folder;
    const std::string source = folder.write(
            "source.wav",
            waveFile(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16, sampleBytes(samples)));
    const std::string encoded = folder.file("encoded.ogg");
    return run("oggenc -Q -q 4 --serial " + std::to_string(serial) + " -o '" + encoded + "' '" + source + "'", encoded);
}

std::optional<std::string> catFiles(const std::vector<std::string>& files) {
    const TempFolder folder;
    std::string command = "cat";
    for (size_t i = 0; i < files.size(); ++i) {
        command += " '" + folder.write("part" + std::to_string(i), files[i]) + "'";
    }
    const std::string joined = folder.file("joined");
    return run(command + " > '" + joined + "'", joined);
}

std::optional<std::vector<int16_t>> oggdecSamples(const std::string& file) {
    const TempFolder folder;
    const std::string source = folder.write("source.ogg", file);
    const std::string decoded = folder.file("decoded.raw");
    // Raw output: 16-bit signed little-endian, interleaved.
    const std::optional<std::string> bytes =
            run("oggdec -Q -R -b 16 -e 0 -s 1 -o '" + decoded + "' '" + source + "'", decoded);
    if (!bytes) {
        return std::nullopt;
    }
    // The division drops an odd byte at the end.
    std::vector<int16_t> samples(bytes->size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Low byte first: 0x34 0x12 gives 0x1234. The casts to uint8_t keep a negative char from
        // spreading its sign into the other byte.
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>((*bytes)[2 * i]) |
                                          static_cast<uint8_t>((*bytes)[2 * i + 1]) << 8);
    }
    return samples;
}

}  // namespace fixtures
