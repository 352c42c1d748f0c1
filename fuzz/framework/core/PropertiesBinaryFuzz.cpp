#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "framework/core/Buffer.h"
#include "framework/core/LarkPropertiesParser.h"
#include "framework/core/LarkPropertiesWriter.h"

// The input as a binary properties file. Whatever reads cleanly is written again and read
// back, and must come back identical (unless a text grows too long for the form once its
// entities are encoded, which the writer refuses).
namespace {

bool sameDoubles(const std::map<std::u16string, double>& a, const std::map<std::u16string, double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && std::bit_cast<uint64_t>(x.second) == std::bit_cast<uint64_t>(y.second);
    });
}

bool same(const Lark::LarkProperties& a, const Lark::LarkProperties& b) {
    return a.Integers() == b.Integers() && a.Booleans() == b.Booleans() && sameDoubles(a.Doubles(), b.Doubles()) &&
           a.Strings() == b.Strings() && a.StringVectors() == b.StringVectors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Lark::Buffer input;
    input.SetData(data, size);
    Lark::LarkProperties store;
    Lark::LarkPropertiesParser parser(&store);
    if (!parser.ParsePropertiesBinary(input, u"input")) {
        return 0;
    }
    Lark::Buffer written;
    Lark::LarkPropertiesWriter writer(&store);
    if (!writer.WritePropertiesBinary(written)) {
        return 0;
    }
    Lark::LarkProperties again;
    Lark::LarkPropertiesParser rereader(&again);
    if (!rereader.ParsePropertiesBinary(written, u"written") || !same(store, again)) {
        std::abort();
    }
    return 0;
}
