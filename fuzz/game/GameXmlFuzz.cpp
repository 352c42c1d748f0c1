// The game's XML loader over any file: the size and nesting checks, TinyXML's parse and the
// conversion into the game's tree, walked whole.
#include <cstdint>
#include <memory>
#include <string>

#include "files/FuzzFiles.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"

namespace {

int64_t Walk(const Lark::CXmlNode& node) {
    int64_t count = Lark::GetIntAttribute(node, "id") + Lark::GetRectAttribute(node, "rect").width;
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        count += Walk(*node.GetChild(i));
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzfiles::ScratchFile scratch("game_xml", ".xml");
    const std::unique_ptr<Lark::CXmlNode> root = Lark::LoadXmlFile(scratch.write(data, size));
    if (root != nullptr) {
        volatile int64_t sink = Walk(*root);
        (void)sink;
    }
    return 0;
}
