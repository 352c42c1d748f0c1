/*
 * Turns one traced frame into a list of picture boxes. Pictures are first labelled by file, then
 * the draw runs under a trace, and the log is walked once in order: a tint is remembered per
 * label, and each quad draw takes the tint current at that moment.
 */
#include "support/DrawnPictures.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "framework/core/LarkFormat.h"
#include "support/CallLog.h"
#include "support/RecordingGraphic.h"

namespace {

void LabelPicturesByFile() {
    for (RecordingGraphic* const graphic : RecordingGraphic::live()) {
        for (const RecordedCall& call : graphic->calls.calls()) {
            // The first load call names the picture; later loads do not change the label.
            if (call.name.rfind("loadFrom", 0) == 0) {
                std::string file = call.string(0);
                std::replace(file.begin(), file.end(), '\\', '/');
                graphic->calls.setLabel(file);
                break;
            }
        }
    }
}

}  // namespace

bool DrawnPicture::Overlaps(const DrawnPicture& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

std::string DrawnPicture::Describe() const {
    return Lark::Format("%s at (%g, %g)-(%g, %g)", file.c_str(), static_cast<double>(left), static_cast<double>(top),
                        static_cast<double>(right), static_cast<double>(bottom));
}

std::vector<DrawnPicture> DrawnPictures(const std::function<void()>& draw) {
    LabelPicturesByFile();
    CallTrace trace;
    draw();
    std::vector<DrawnPicture> drawn;
    std::map<std::string, float> alphas;
    for (const RecordedCall& call : trace.log.calls()) {
        // The last dot splits label from operation, as file names hold dots too:
        // "a/b.png.drawToQuad" gives "a/b.png" and "drawToQuad".
        const size_t dot = call.name.rfind('.');
        const std::string file = call.name.substr(0, dot);
        const std::string operation = call.name.substr(dot + 1);
        if (operation == "setTint") {
            alphas[file] = static_cast<float>(call.number(3));
        } else if (operation == "drawToQuad") {
            // A tint set before the trace began is not in the log, so such a picture counts as
            // alpha 1.
            DrawnPicture picture{file, 0, 0, 0, 0, alphas.count(file) != 0 ? alphas[file] : 1};
            // The destination corners follow the eight source numbers.
            for (size_t corner = 0; corner < 4; ++corner) {
                const auto x = static_cast<float>(call.number(8 + 2 * corner));
                const auto y = static_cast<float>(call.number(9 + 2 * corner));
                // Corner 0 seeds the box; starting from the zeros would stretch a box at 100 back
                // to 0.
                picture.left = corner == 0 ? x : std::min(picture.left, x);
                picture.right = corner == 0 ? x : std::max(picture.right, x);
                picture.top = corner == 0 ? y : std::min(picture.top, y);
                picture.bottom = corner == 0 ? y : std::max(picture.bottom, y);
            }
            drawn.push_back(std::move(picture));
        }
    }
    return drawn;
}
