// Loading a 10,000-entry atlas index through the game's XML tree against TinyXML alone on the same
// file: the difference is the tree's own cost (reading the file whole, the nesting check and the
// conversion into the game's nodes). Both count the elements and attributes they hold and sum the
// attribute values' lengths; "matches" is 1 when the counts agree.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include "BenchRatio.h"
#include "game/app/xml/GameXmlFile.h"

namespace {

// With the enclosing atlases element this makes 10,001 elements, the total Report requires.
constexpr int kEntries = 10000;

// The defaulted comparison covers all three totals, so two loads agree only if elements,
// attributes and value lengths all do.
struct Counts {
    int64_t elements = 0;
    int64_t attributes = 0;
    int64_t valueBytes = 0;
    bool operator==(const Counts&) const = default;
};

// The generator's seed is fixed, so repeated calls in one build give the same text and timings
// from separate runs stay comparable.
std::string MakeDocument() {
    std::mt19937 random(4357);
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n<atlases>\n";
    char line[512];
    for (int entry = 0; entry < kEntries; ++entry) {
        // A hundred successive entries share an atlas: entry 9999 becomes house_09999 in atlas_99.
        // Each entry carries seven attributes.
        std::snprintf(line, sizeof line,
                      "    <image name=\"images\\buildings\\house_%05d\" atlas=\"images\\atlases\\atlas_%d\" "
                      "x=\"%u\" y=\"%u\" w=\"%u\" h=\"%u\" fd=\"%f\" />\n",
                      entry, entry / 100, static_cast<unsigned>(random() % 1024),
                      static_cast<unsigned>(random() % 1024), static_cast<unsigned>(random() % 256),
                      static_cast<unsigned>(random() % 256), static_cast<double>(random() % 1000) / 7.0);
        text += line;
    }
    return text + "</atlases>\n";
}

// Ties the file on disk to the object's lifetime; the process id in the name keeps benchmarks
// running at the same time off each other's file.
struct DocumentFile {
    DocumentFile()
        : path((std::filesystem::temp_directory_path() /
                ("vellmarsh-bench-" + std::to_string(getpid()) + "-atlases.xml"))
                       .string()) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a loader can open it.
        std::ofstream(path, std::ios::binary) << MakeDocument();
    }
    ~DocumentFile() {
        // The overload taking an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::string path;
};

const std::string& DocumentPath() {
    // Built on the first call and destroyed at normal program exit, so every load in the process
    // reads one file.
    static const DocumentFile file;
    return file.path;
}

// Counts the node itself before its children, so the root is included, as in CountTiny.
void CountOurs(const Lark::CXmlNode& node, Counts& counts) {
    ++counts.elements;
    for (int32_t i = 0; i < node.GetAttributeCount(); ++i) {
        ++counts.attributes;
        counts.valueBytes += static_cast<int64_t>(node.GetAttribute(i)->value.size());
    }
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        CountOurs(*node.GetChild(i), counts);
    }
}

void CountTiny(const TiXmlElement& element, Counts& counts) {
    ++counts.elements;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        ++counts.attributes;
        counts.valueBytes += static_cast<int64_t>(std::string(attribute->Value()).size());
    }
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        CountTiny(*child, counts);
    }
}

Counts LoadOurs() {
    Counts counts;
    const std::unique_ptr<Lark::CXmlNode> root = Lark::LoadXmlFile(DocumentPath());
    // A failed load leaves the counts at zero, which Report cannot take for a match.
    if (root != nullptr) {
        CountOurs(*root, counts);
    }
    return counts;
}

Counts LoadTiny() {
    Counts counts;
    TiXmlDocument document;
    if (document.LoadFile(DocumentPath().c_str(), TIXML_ENCODING_LEGACY) && document.RootElement() != nullptr) {
        CountTiny(*document.RootElement(), counts);
    }
    return counts;
}

void Report(benchmark::State& state, const Counts& counts) {
    state.counters["elements"] = static_cast<double>(counts.elements);
    // Both sides are loaded once more here, after the timed loop. Equality alone would also hold
    // if every load failed with zeros, hence the check on the element count.
    state.counters["matches"] = counts == LoadTiny() && counts == LoadOurs() && counts.elements == kEntries + 1;
}

void BM_GameXmlTree(benchmark::State& state) {
    Counts counts;
    for (auto _ : state) {
        counts = LoadOurs();
        benchmark::DoNotOptimize(counts);
    }
    Report(state, counts);
}
BENCHMARK(BM_GameXmlTree)->Unit(benchmark::kMillisecond);

void BM_TinyXmlAlone(benchmark::State& state) {
    // Overwritten by each iteration, so Report receives the last load's totals.
    Counts counts;
    for (auto _ : state) {
        counts = LoadTiny();
        benchmark::DoNotOptimize(counts);
    }
    Report(state, counts);
}
BENCHMARK(BM_TinyXmlAlone)->Unit(benchmark::kMillisecond);

}  // namespace

VELLMARSH_BENCH_MAIN({"BM_GameXmlTree", "BM_TinyXmlAlone", 0,
                      "TinyXML alone, which the tree reads through: does part of the work"})
