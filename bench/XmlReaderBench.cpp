// The XML reader against TinyXML on the same 5 MB resource-list document, read from a file and
// walked whole. Both digest the same content (element names, attributes sorted by name, texts);
// "matches" is 1 when the digests agree.
//
// Then documents of one element nested 1,024 to 131,072 levels deep, read by our reader alone
// (TinyXML recurses once per level). 1,024 levels are read whole and agree with TinyXML
// ("matches"); a deeper document stops at the start tag of level 1,025 with a parse error
// ("matches" is 1 when it did, with "items" the items delivered before it).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include "BenchRatio.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/XMLParser.h"

namespace {

// A lower bound, not an exact size: makeDocument tests it only before starting a group, so the
// text ends past it by up to one group and the closing tag.
constexpr size_t kDocumentSize = 5 * 1024 * 1024;

// Running 64-bit hash that both readers feed in the same order, so equal values stand for equal
// content. Each byte is xored in before a multiplication that wraps modulo 2^64, which makes the
// result depend on order as well as on content.
struct Digest {
    uint64_t value = 1469598103934665603u;

    // The tag keeps an element name apart from a text with the same letters, and the closing zero
    // byte marks where a string ends, so "ab" then "c" differs from "a" then "bc". Only the low
    // byte of each character counts, so wide and UTF-8 strings digest alike for ASCII alone, which
    // is all the generated documents contain.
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

// The fixed seed gives the same document on every run of a build, so timings can be compared
// between runs.
std::string makeDocument() {
    std::mt19937 random(4357);
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceList>\n";
    char line[512];
    for (int group = 0; text.size() < kDocumentSize; ++group) {
        std::snprintf(line, sizeof line, "  <Group name=\"group%d\" path=\"images/g%d\">\n", group, group);
        text += line;
        for (int item = 0; item < 50; ++item) {
            // Numbers images through the whole document: group 2, item 3 gives 103, written as
            // "img00103".
            const int id = group * 50 + item;
            std::snprintf(line, sizeof line,
                          "    <Image id=\"img%05d\" file=\"images/g%d/picture%05d.png\" width=\"%u\" height=\"%u\"",
                          id, group, id, static_cast<unsigned>(random() % 2048),
                          static_cast<unsigned>(random() % 2048));
            text += line;
            // Zero to five further attributes, so an image carries between four and nine.
            const int extra = static_cast<int>(random() % 6);
            for (int k = 0; k < extra; ++k) {
                std::snprintf(line, sizeof line, " extra%d=\"value %u\"", k, static_cast<unsigned>(random()));
                text += line;
            }
            // TinyXML condenses the run of blanks by default and decodes the two entities, so the
            // digests agree only if our reader does both as well.
            std::snprintf(line, sizeof line, ">Caption   number %d of the &lt;picture&gt;</Image>\n", id);
            text += line;
        }
        text += "  </Group>\n";
    }
    return text + "</ResourceList>\n";
}

std::string makeNestedDocument(int64_t depth) {
    std::string text;
    // 13 is the length of "<node>" (6) plus "</node>" (7): depth 1,024 takes 13,312 bytes, without
    // reallocation.
    text.reserve(static_cast<size_t>(depth) * 13);
    for (int64_t level = 0; level < depth; ++level) {
        text += "<node>";
    }
    for (int64_t level = 0; level < depth; ++level) {
        text += "</node>";
    }
    return text;
}

// A document, written once to the temporary folder and removed at exit.
struct DocumentFile {
    // The process id keeps two runs at the same time from sharing a file. The temporary stream
    // closes at the end of its statement, so the text is on disk before a reader opens the path.
    explicit DocumentFile(const std::string& name, const std::string& text)
        : path((std::filesystem::temp_directory_path() /
                ("vellmarsh-bench-" + std::to_string(getpid()) + "-" + name + ".xml"))
                       .string()) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~DocumentFile() {
        std::error_code ignored;
        // The error_code overload reports failure instead of throwing, which a destructor must not
        // do.
        std::filesystem::remove(path, ignored);
    }
    std::string path;
};

const std::string& documentPath() {
    static const DocumentFile file("flat", makeDocument());
    return file.path;
}

const std::string& nestedDocumentPath(int64_t depth) {
    // Kept across calls because the library may run a benchmark function several times while
    // choosing its iteration count. The pointer keeps each DocumentFile in one place: destroying a
    // copy would delete the file.
    static std::map<int64_t, std::unique_ptr<DocumentFile>> files;
    std::unique_ptr<DocumentFile>& file = files[depth];
    if (!file) {
        file = std::make_unique<DocumentFile>("nested-" + std::to_string(depth), makeNestedDocument(depth));
    }
    return file->path;
}

// The digest of what the reader delivered, 0 when it failed; items counts the items delivered.
uint64_t readOurs(const std::string& path, int64_t& items) {
    Lark::XMLParser parser;
    Digest digest;
    items = 0;
    if (!parser.OpenFile(Lark::WidenString(path))) {
        return 0;
    }
    Lark::XMLElement element;
    while (parser.NextElement(&element)) {
        ++items;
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
            // Other kinds still count as items but stay out of the digest, just as walkTinyXml
            // passes over nodes that are neither elements nor texts.
            default:
                break;
        }
    }
    // NextElement ends the loop on a parse error too, so only HasFailed tells a whole document
    // from a broken one. The item count survives a failure, and xmlReadNestedOurs relies on that.
    return parser.HasFailed() ? 0 : digest.value;
}

uint64_t readOurs() {
    int64_t items = 0;
    return readOurs(documentPath(), items);
}

// Recurses once per level, visiting children in document order. One scratch list serves all levels
// because each element has finished with it before descending.
void walkTinyXml(const TiXmlNode* node, Digest& digest, std::vector<std::pair<std::string, std::string>>& scratch) {
    for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TiXmlElement* element = child->ToElement()) {
            digest.add('S', element->ValueStr());
            scratch.clear();
            for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
                scratch.emplace_back(a->NameTStr(), a->ValueStr());
            }
            // TinyXML hands attributes over in document order (id, file, width, height); sorting
            // puts file first, as the digest needs.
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

uint64_t readTinyXml(const std::string& path) {
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) {
        return 0;
    }
    Digest digest;
    std::vector<std::pair<std::string, std::string>> scratch;
    walkTinyXml(&document, digest, scratch);
    return digest.value;
}

uint64_t readTinyXml() {
    return readTinyXml(documentPath());
}

void xmlReadOurs(benchmark::State& state) {
    documentPath();  // written before the timing starts
    uint64_t digest = 0;
    for (auto _ : state) {
        digest = readOurs();
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(documentPath())));
    // Zero means a failed read, so two failures do not pass as a match. The other reader runs here
    // once, outside the timed loop.
    state.counters["matches"] = digest != 0 && digest == readTinyXml() ? 1 : 0;
}

void xmlReadPeerTinyXml(benchmark::State& state) {
    documentPath();
    uint64_t digest = 0;
    for (auto _ : state) {
        digest = readTinyXml();
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(documentPath())));
    state.counters["matches"] = digest != 0 && digest == readOurs() ? 1 : 0;
}

void xmlReadNestedOurs(benchmark::State& state) {
    // Must equal the reader's own nesting limit, or "matches" drops to 0.
    constexpr int64_t kDeepest = 1024;
    const int64_t depth = state.range(0);
    const std::string& path = nestedDocumentPath(depth);
    uint64_t digest = 0;
    int64_t items = 0;
    for (auto _ : state) {
        digest = readOurs(path, items);
        benchmark::DoNotOptimize(digest);
    }
    state.counters["items"] = static_cast<double>(items);
    if (depth <= kDeepest) {
        state.counters["matches"] = digest != 0 && digest == readTinyXml(path) ? 1 : 0;
    } else {
        // At depth 2,048 the reader delivers 1,024 start tags and then fails, giving digest 0 and
        // 1,024 items. A whole read at depth 1,024 gives 2,048 items, starts and ends together.
        state.counters["matches"] = digest == 0 && items == kDeepest ? 1 : 0;
    }
}

}  // namespace

BENCHMARK(xmlReadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(xmlReadPeerTinyXml)->Unit(benchmark::kMillisecond);
BENCHMARK(xmlReadNestedOurs)->Arg(1024)->Arg(2048)->Arg(8192)->Arg(32768)->Arg(131072)->Unit(benchmark::kMillisecond);
VELLMARSH_BENCH_MAIN({"xmlReadOurs", "xmlReadPeerTinyXml", 1.0, "TinyXML"})
