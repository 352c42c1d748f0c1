// The XML reader against TinyXML on the same 5 MB resource-list document, read from a file and
// walked whole. Both digest the same content (element names, attributes sorted by name, texts);
// "matches" is 1 when the digests agree.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include "framework/core/LarkStrings.h"
#include "framework/core/XMLParser.h"

namespace {

constexpr size_t kDocumentSize = 5 * 1024 * 1024;

struct Digest {
    uint64_t value = 1469598103934665603u;

    template <class Text>
    void add(char tag, const Text& text) {
        mix(static_cast<unsigned char>(tag));
        for (const auto c : text) {
            mix(static_cast<unsigned char>(c));
        }
        mix(0);
    }
    void mix(unsigned char byte) { value = (value ^ byte) * 1099511628211u; }
};

std::string makeDocument() {
    std::mt19937 random(4357);
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceList>\n";
    char line[512];
    for (int group = 0; text.size() < kDocumentSize; ++group) {
        std::snprintf(line, sizeof line, "  <Group name=\"group%d\" path=\"images/g%d\">\n", group, group);
        text += line;
        for (int item = 0; item < 50; ++item) {
            const int id = group * 50 + item;
            std::snprintf(line, sizeof line,
                          "    <Image id=\"img%05d\" file=\"images/g%d/picture%05d.png\" width=\"%u\" height=\"%u\"",
                          id, group, id, static_cast<unsigned>(random() % 2048),
                          static_cast<unsigned>(random() % 2048));
            text += line;
            const int extra = static_cast<int>(random() % 6);
            for (int k = 0; k < extra; ++k) {
                std::snprintf(line, sizeof line, " extra%d=\"value %u\"", k, static_cast<unsigned>(random()));
                text += line;
            }
            std::snprintf(line, sizeof line, ">Caption   number %d of the &lt;picture&gt;</Image>\n", id);
            text += line;
        }
        text += "  </Group>\n";
    }
    return text + "</ResourceList>\n";
}

// The document, written once to the temporary folder and removed at exit.
struct DocumentFile {
    DocumentFile()
        : path((std::filesystem::temp_directory_path() / ("vellmarsh-bench-" + std::to_string(getpid()) + ".xml"))
                       .string()) {
        std::ofstream(path, std::ios::binary) << makeDocument();
    }
    ~DocumentFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::string path;
};

const std::string& documentPath() {
    static const DocumentFile file;
    return file.path;
}

uint64_t readOurs() {
    const std::string& path = documentPath();
    Lark::XMLParser parser;
    Digest digest;
    if (!parser.OpenFile(Lark::WidenString(path))) {
        return 0;
    }
    Lark::XMLElement element;
    while (parser.NextElement(&element)) {
        switch (element.kind) {
            case Lark::XMLElement::KindStart:
                digest.add('S', element.value);
                for (const auto& [name, value] : element.attributes) {
                    digest.add('N', name);
                    digest.add('V', value);
                }
                break;
            case Lark::XMLElement::KindEnd:
                digest.add('E', element.value);
                break;
            case Lark::XMLElement::KindText:
                digest.add('T', element.value);
                break;
            default:
                break;
        }
    }
    return parser.HasFailed() ? 0 : digest.value;
}

void walkTinyXml(const TiXmlNode* node, Digest& digest, std::vector<std::pair<std::string, std::string>>& scratch) {
    for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TiXmlElement* element = child->ToElement()) {
            digest.add('S', element->ValueStr());
            scratch.clear();
            for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
                scratch.emplace_back(a->NameTStr(), a->ValueStr());
            }
            std::sort(scratch.begin(), scratch.end());
            for (const auto& [name, value] : scratch) {
                digest.add('N', name);
                digest.add('V', value);
            }
            walkTinyXml(element, digest, scratch);
            digest.add('E', element->ValueStr());
        } else if (const TiXmlText* text = child->ToText()) {
            digest.add('T', text->ValueStr());
        }
    }
}

uint64_t readTinyXml() {
    TiXmlDocument document;
    if (!document.LoadFile(documentPath().c_str())) {
        return 0;
    }
    Digest digest;
    std::vector<std::pair<std::string, std::string>> scratch;
    walkTinyXml(&document, digest, scratch);
    return digest.value;
}

void xmlReadOurs(benchmark::State& state) {
    uint64_t digest = 0;
    for (auto _ : state) {
        digest = readOurs();
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(documentPath())));
    state.counters["matches"] = digest != 0 && digest == readTinyXml() ? 1 : 0;
}

void xmlReadPeerTinyXml(benchmark::State& state) {
    uint64_t digest = 0;
    for (auto _ : state) {
        digest = readTinyXml();
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(documentPath())));
    state.counters["matches"] = digest != 0 && digest == readOurs() ? 1 : 0;
}

}  // namespace

BENCHMARK(xmlReadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(xmlReadPeerTinyXml)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
