/*
 * Replays a call log for a single pixel, like a small software renderer. It starts from the
 * background and goes through the calls in order, blending those that cover the pixel's centre
 * over the colour so far. Tints are remembered by picture label, and the picture named by the
 * latest begin serves the batch calls after it. Pixels come from the live recording graphics, so
 * the pictures drawn must still exist when the log is replayed. Operations it does not know are
 * passed over.
 */
#include "support/DrawnColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "support/CallLog.h"
#include "support/RecordingGraphic.h"

namespace {

// Factors for the four channels; the default of 1 changes nothing, so Tint{} stands for an
// untinted draw.
struct Tint {
    double red = 1;
    double green = 1;
    double blue = 1;
    double alpha = 1;
};

// Source colour components 0-1 and its alpha blended over the destination.
Lark::Color blend(const Lark::Color& under, double red, double green, double blue, double alpha) {
    // The source runs 0-1 and the destination 0-255, so the source is scaled first: red 1 at alpha
    // 0.5 over 0 gives 127.5, rounded to 128.
    const auto mix = [alpha](double source, int32_t destination) {
        return static_cast<int32_t>(std::lround(source * 255 * alpha + destination * (1 - alpha)));
    };
    return Lark::Color(mix(red, under.red), mix(green, under.green), mix(blue, under.blue),
                       static_cast<int32_t>(std::lround(alpha * 255 + under.alpha * (1 - alpha))));
}

RecordingGraphic* pictureAt(const void* address) {
    for (RecordingGraphic* const graphic : RecordingGraphic::live()) {
        // Converted to the base class before comparing, because a KGraphic part need not start at
        // the same address as the whole object.
        if (static_cast<const KGraphic*>(graphic) == address) {
            return graphic;
        }
    }
    return nullptr;
}

// The point's weights on the triangle's corners; all of them 0 or more when it lies inside.
struct Weights {
    double a;
    double b;
    double c;
    bool inside() const { return a >= 0 && b >= 0 && c >= 0; }
};

// Each weight is a ratio of signed areas, so the triangle's winding does not matter. For corners
// 0,0, 10,0 and 0,10 the point 2.5,2.5 weighs 0.5, 0.25 and 0.25. A triangle without area gets
// negative weights, which count as outside and avoid a division by zero.
Weights weigh(double px, double py, double ax, double ay, double bx, double by, double cx, double cy) {
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (area == 0) {
        return Weights{-1, -1, -1};
    }
    const double wb = ((px - ax) * (cy - ay) - (cx - ax) * (py - ay)) / area;
    const double wc = ((bx - ax) * (py - ay) - (px - ax) * (by - ay)) / area;
    return Weights{1 - wb - wc, wb, wc};
}

// The first match wins, so pictures that are alive together need different labels.
RecordingGraphic* pictureLabelled(const std::string& label) {
    for (RecordingGraphic* const graphic : RecordingGraphic::live()) {
        if (graphic->calls.label() == label) {
            return graphic;
        }
    }
    return nullptr;
}

// The pixel word of the picture at a source position, or null when it has no pixels there.
const uint32_t* sample(const RecordingGraphic& picture, double u, double v) {
    const auto width = static_cast<int32_t>(picture.width);
    const auto height = static_cast<int32_t>(picture.height);
    // floor sends -0.5 to -1, which is rejected below; a plain cast would cut it to 0 and read the
    // first column.
    const auto column = static_cast<int32_t>(std::floor(u));
    const auto row = static_cast<int32_t>(std::floor(v));
    if (picture.pixels == nullptr || column < 0 || row < 0 || column >= width || row >= height) {
        return nullptr;
    }
    return picture.pixels + static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
}

}  // namespace

Lark::Color drawnColourAt(const CallLog& trace, int32_t x, int32_t y, const Lark::Color& background) {
    // Coverage is tested at the pixel's centre: pixel 3 is tested at 3.5, so a rectangle from 0 to
    // 3 misses it and one from 3 to 4 covers it.
    const double px = x + 0.5;
    const double py = y + 0.5;
    std::map<std::string, Tint> tints;
    const RecordingGraphic* batchPicture = nullptr;
    Lark::Color colour = background;
    const auto sampled = [&](const RecordingGraphic& picture, double u, double v, const Tint& shade) {
        const uint32_t* const word = sample(picture, u, v);
        if (word == nullptr) {
            return;
        }
        // The tint is looked up at the moment of drawing, so a draw sees the latest setTint logged
        // before it and not one that follows.
        const Tint tint = tints.count(picture.calls.label()) != 0 ? tints[picture.calls.label()] : Tint{};
        // Picture words keep red in the low byte and alpha in the top one: 0x800000FF is red 1
        // with alpha 128/255.
        const auto channel = [word](int32_t shift) {
            return ((*word >> shift) & 0xFFu) / 255.0;
        };
        colour = blend(colour, channel(0) * tint.red * shade.red, channel(8) * tint.green * shade.green,
                       channel(16) * tint.blue * shade.blue, channel(24) * tint.alpha * shade.alpha);
    };
    for (const RecordedCall& call : trace.calls()) {
        // Split at the last dot, so a label may contain dots itself: "page.drawRect" gives "page"
        // and "drawRect".
        const size_t dot = call.name.rfind('.');
        const std::string label = call.name.substr(0, dot);
        const std::string operation = call.name.substr(dot + 1);
        if (operation == "setTint") {
            tints[label] = Tint{call.number(0), call.number(1), call.number(2), call.number(3)};
        } else if (operation == "drawRect") {
            // The left and top edges count and the right and bottom ones do not, so two rectangles
            // that share an edge never both cover a pixel.
            if (px >= call.number(0) && px < call.number(2) && py >= call.number(1) && py < call.number(3)) {
                colour = blend(colour, call.number(4), call.number(5), call.number(6), call.number(7));
            }
        } else if (operation == "drawToQuad") {
            // Source corners 0-7, destination corners 8-15; corner 0 is the top left, 2 the bottom right.
            const double left = call.number(8);
            const double top = call.number(9);
            const double right = call.number(12);
            const double bottom = call.number(13);
            // The min and max let mirrored quads through. A quad without width or height covers
            // nothing, which also keeps the divisions below from dividing by zero.
            if (px < std::min(left, right) || px >= std::max(left, right) || py < std::min(top, bottom) ||
                py >= std::max(top, bottom)) {
                continue;
            }
            const RecordingGraphic* const picture = pictureLabelled(label);
            if (picture == nullptr) {
                continue;
            }
            // The position within the destination is carried over to the source: drawing 0-10 onto
            // 0-20, the centre 5.5 gives 2.75, so column 2 is read.
            const double u = call.number(0) + (px - left) / (right - left) * (call.number(4) - call.number(0));
            const double v = call.number(1) + (py - top) / (bottom - top) * (call.number(5) - call.number(1));
            sampled(*picture, u, v, Tint{});
        } else if (operation == "begin") {
            // Null when no live picture has this address; the batch calls are then passed over
            // until another begin.
            batchPicture = pictureAt(call.pointer(0));
        } else if (operation == "addPerspectiveTriangleColored" && batchPicture != nullptr) {
            // Source corners 0-5; each corner's x, y, z, w, red, green, blue from 6, 13 and 20.
            const Weights weights = weigh(px, py, call.number(6), call.number(7), call.number(13), call.number(14),
                                          call.number(20), call.number(21));
            if (!weights.inside()) {
                continue;
            }
            const double u = weights.a * call.number(0) + weights.b * call.number(2) + weights.c * call.number(4);
            const double v = weights.a * call.number(1) + weights.b * call.number(3) + weights.c * call.number(5);
            // The first corner's colour shades the whole triangle and the recorded z and w are not
            // read, so the result fits triangles of one colour with equal w.
            sampled(*batchPicture, u, v, Tint{call.number(10), call.number(11), call.number(12), 1});
        } else if (operation == "addToQuad" && batchPicture != nullptr) {
            // Source corners 0-7, destination corners 8-15, taken as the triangles 0-1-2 and 0-2-3
            // (a triangle given as a quad repeats its last corner).
            for (const auto& corners : {std::array<size_t, 3>{0, 1, 2}, std::array<size_t, 3>{0, 2, 3}}) {
                // An even first picks x and an odd one y: at(9, 2) is number 13, the y of
                // destination corner 2.
                const auto at = [&call](size_t first, size_t corner) {
                    return call.number(first + 2 * corner);
                };
                const Weights weights = weigh(px, py, at(8, corners[0]), at(9, corners[0]), at(8, corners[1]),
                                              at(9, corners[1]), at(8, corners[2]), at(9, corners[2]));
                if (weights.inside()) {
                    const double u = weights.a * at(0, corners[0]) + weights.b * at(0, corners[1]) +
                                     weights.c * at(0, corners[2]);
                    const double v = weights.a * at(1, corners[0]) + weights.b * at(1, corners[1]) +
                                     weights.c * at(1, corners[2]);
                    sampled(*batchPicture, u, v, Tint{});
                    // A point on the diagonal 0-2 lies inside both triangles; without the break it
                    // would be blended twice, which shows with translucent pictures.
                    break;
                }
            }
        }
    }
    return colour;
}
