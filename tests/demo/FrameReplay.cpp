/*
 * Replays a recorded list of drawing calls into a software pixel buffer and reads each font glyph
 * against the pixels already there. Replay walks the calls in order: state calls (tint, blend
 * mode, clip, world matrix, batch, target) change members, and draw calls go to Draw, which picks
 * the routine for the shape. Pictures, fills and lines end in Blend, the one place that changes
 * pixels, while glyphs only leave their index in inkedBy, through which a later Blend finds and
 * marks what it covers. Each Replay clears pixels, glyphs and picture inks, but tints, blend
 * modes, clip, matrix and the unreplayed counts carry over on the same object.
 */
#include "FrameReplay.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "demo/demogen/WcagContrast.h"
#include "support/CallLog.h"
#include "support/RecordingGraphic.h"

namespace {

// Triangle and InkOf share this threshold, so the bounds of a glyph's ink and the pixels its
// contrast is read at follow one rule. An alpha byte of 128 (0.502) is ink, 127 (0.498) is not.
constexpr double kInked = 0.5;
// A draw at this opacity or more over a glyph hides it from being read as drawn.
constexpr double kCovering = 0.25;
// Below this alpha a glyph is a measuring pass the player never sees.
constexpr double kVisible = 0.05;
// A drop shadow is the text's glyphs again in black at half its alpha.
constexpr double kShadowAlpha = 0.5;

// The folder has to be a whole path element: "data/fonts/a.png" matches, "myfonts/a.png" does not.
bool IsFontPicture(const std::string& label) {
    return label.rfind("fonts/", 0) == 0 || label.find("/fonts/") != std::string::npos;
}

// Clamps before scaling, so no channel spills into its neighbour. The top byte stays 0: red 1,
// green 0.5, blue 0 gives 0x0080FF.
uint32_t Word(double red, double green, double blue) {
    const auto channel = [](double value) {
        return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    return channel(red) | channel(green) << 8 | channel(blue) << 16;
}

double ChannelOf(uint32_t word, int32_t shift) {
    return static_cast<double>((word >> shift) & 0xFFu) / 255.0;
}

// The point's weights on the triangle's corners; all of them 0 or more when it lies inside.
template <typename Corner>
std::array<double, 3> Weigh(double px, double py, const Corner& a, const Corner& b, const Corner& c) {
    // Twice the signed area. Dividing by it cancels the sign, so both windings give positive
    // weights inside and mirrored quads still draw. For corners (0,0), (4,0), (0,4) and the point
    // (1,1) the area is 16 and the weights are 0.5, 0.25, 0.25.
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // A triangle without area contains no point: the negative weights make the callers skip it,
    // and the division by zero is avoided.
    if (area == 0) {
        return {-1, -1, -1};
    }
    const double wb = ((px - a.x) * (c.y - a.y) - (c.x - a.x) * (py - a.y)) / area;
    const double wc = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
    return {1 - wb - wc, wb, wc};
}

// The part of the rectangle inside the bounds (empty when none).
Lark::Rect Within(const Lark::Rect& rect, const Lark::Rect& bounds) {
    const int32_t left = std::max(rect.x, bounds.x);
    const int32_t top = std::max(rect.y, bounds.y);
    const int32_t right = std::min(rect.x + rect.width, bounds.x + bounds.width);
    const int32_t bottom = std::min(rect.y + rect.height, bounds.y + bounds.height);
    // Rectangles that do not meet give a size of 0, never a negative one, which the constructor
    // would turn into a huge buffer size.
    return Lark::Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

FrameReplay::FrameReplay(int32_t width, int32_t height) : FrameReplay(width, height, Lark::Rect{0, 0, width, height}) {
}

// The region is cut to the screen first, and this->region picks that cut member over the parameter
// of the same name. The members are initialised in the order the class declares them, so region
// has to stay declared before clip and pixels, and pixels before inkedBy.
FrameReplay::FrameReplay(int32_t width, int32_t height, const Lark::Rect& region)
    : width(width),
      height(height),
      region(Within(region, Lark::Rect{0, 0, width, height})),
      clip(this->region),
      pixels(static_cast<size_t>(this->region.width) * static_cast<size_t>(this->region.height)),
      inkedBy(pixels.size(), -1) {
}

// Checks no bounds, so the point has to lie in the region. With a region at (10, 20) that is 100
// wide, (12, 21) is index 1 * 100 + 2 = 102.
uint32_t FrameReplay::At(int32_t x, int32_t y) const {
    const Colour& colour = pixels[static_cast<size_t>((y - region.y) * region.width + x - region.x)];
    return Word(colour.red, colour.green, colour.blue);
}

void FrameReplay::Blend(int32_t x, int32_t y, const Colour& source, double alpha, bool additive) {
    const size_t index = IndexOf(x, y);
    // One inked pixel drawn over is enough to mark the whole glyph as covered. The pixel then
    // forgets the glyph, so a glyph drawn there later is tracked on its own. The alpha is that of
    // the draw at this pixel, so the faint parts of a picture cover nothing.
    if (alpha >= kCovering && inkedBy[index] >= 0) {
        glyphs[static_cast<size_t>(inkedBy[index])].covered = true;
        inkedBy[index] = -1;
    }
    Colour& under = pixels[index];
    // Additive light can pass full brightness, hence the clamp: 0.8 below plus 1.0 at alpha 0.5
    // makes 1.3, kept as 1.
    const auto mix = [alpha, additive](double over, double below) {
        return static_cast<float>(
                std::clamp(additive ? below + over * alpha : over * alpha + below * (1 - alpha), 0.0, 1.0));
    };
    under = Colour{mix(source.red, under.red), mix(source.green, under.green), mix(source.blue, under.blue)};
}

FrameReplay::Corner FrameReplay::Placed(Corner corner) const {
    // Both inputs are kept aside because corner.x is overwritten before corner.y is worked out
    // from the old x. The picture coordinates u and v pass through unchanged.
    const double x = corner.x;
    const double y = corner.y;
    corner.x = x * world[0] + y * world[2] + world[4];
    corner.y = x * world[1] + y * world[3] + world[5];
    return corner;
}

// Works in two modes. Without a glyph it composites the picture's pixels through Blend; with one
// it leaves the colours alone and only updates the glyph's reading and inkedBy. The corners come
// in before the world matrix, which is applied here.
void FrameReplay::Triangle(const RecordingGraphic& picture, const State& state, Corner a, Corner b, Corner c,
                           const Colour& shade, Glyph* glyph, PictureInk* ink) {
    a = Placed(a);
    b = Placed(b);
    c = Placed(c);
    // The triangle's bounding box, rounded outwards and cut to the clip. This cut is what keeps
    // the indexes in the loops below inside the pixel buffer.
    const int32_t left = std::max(clip.x, static_cast<int32_t>(std::floor(std::min({a.x, b.x, c.x}))));
    const int32_t right = std::min(clip.x + clip.width, static_cast<int32_t>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int32_t top = std::max(clip.y, static_cast<int32_t>(std::floor(std::min({a.y, b.y, c.y}))));
    const int32_t bottom = std::min(clip.y + clip.height, static_cast<int32_t>(std::ceil(std::max({a.y, b.y, c.y}))));
    const auto pictureWidth = static_cast<int32_t>(picture.width);
    const auto pictureHeight = static_cast<int32_t>(picture.height);
    // The clip lies inside the region, which lies inside the screen.
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            const std::array<double, 3> w = Weigh(x + 0.5, y + 0.5, a, b, c);
            if (w[0] < 0 || w[1] < 0 || w[2] < 0) {
                continue;
            }
            // The weights carry u and v, counted in picture pixels, to the pixel's centre;
            // rounding down takes the nearest sample without filtering. Where 10 screen pixels
            // show 5 columns, pixel 3 has its centre at 3.5, so u is 1.75 and column 1 is read.
            const auto column = static_cast<int32_t>(std::floor(w[0] * a.u + w[1] * b.u + w[2] * c.u));
            const auto row = static_cast<int32_t>(std::floor(w[0] * a.v + w[1] * b.v + w[2] * c.v));
            // Samples beside the picture are dropped, neither wrapped nor held at the edge, and so
            // never index outside its pixels.
            if (column < 0 || row < 0 || column >= pictureWidth || row >= pictureHeight) {
                continue;
            }
            const uint32_t word = picture.pixels[static_cast<size_t>(row * pictureWidth + column)];
            const Colour own{static_cast<float>(ChannelOf(word, 0) * state.tint[0] * shade.red),
                             static_cast<float>(ChannelOf(word, 8) * state.tint[1] * shade.green),
                             static_cast<float>(ChannelOf(word, 16) * state.tint[2] * shade.blue)};
            if (glyph == nullptr) {
                Blend(x, y, own, ChannelOf(word, 24) * state.tint[3], state.additive);
                // Ink is judged by the picture's own alpha without the tint, so a picture that is
                // fading in or out still lists the same pixels.
                if (ink != nullptr && ChannelOf(word, 24) >= kInked) {
                    ink->pixels.push_back(Lark::Point{x, y});
                }
                continue;
            }
            // The soft edges of a glyph are left out, since their blend with the ground would read
            // as low contrast in any text.
            if (ChannelOf(word, 24) < kInked) {
                continue;
            }
            // The glyph is not in the list yet: this is the index it gets when Read appends it
            // after both triangles.
            inkedBy[IndexOf(x, y)] = static_cast<int32_t>(glyphs.size());
            const Colour& behind = Pixel(x, y);
            // The tint's alpha alone: ink of half alpha or more is read as if it were solid.
            const double alpha = state.tint[3];
            const uint32_t seen =
                    Word(own.red * alpha + behind.red * (1 - alpha), own.green * alpha + behind.green * (1 - alpha),
                         own.blue * alpha + behind.blue * (1 - alpha));
            const uint32_t background = Word(behind.red, behind.green, behind.blue);
            const double contrast = wcag::ContrastRatio(seen, background);
            // The worst pixel speaks for the whole glyph, so text that crosses from a dark to a
            // light ground is judged where it is hardest to read. On a tie the first pixel found
            // stays.
            if (contrast < glyph->contrast) {
                glyph->contrast = contrast;
                glyph->colour = seen;
                glyph->background = background;
            }
        }
    }
}

void FrameReplay::FilledRect(double x1, double y1, double x2, double y2, const Colour& colour, double alpha,
                             bool additive) {
    const Corner first = Placed(Corner{x1, y1});
    const Corner second = Placed(Corner{x2, y2});
    // The matrix may mirror the rectangle, or the call may name its corners the other way round,
    // so the sides are sorted before use.
    const double left = std::min(first.x, second.x);
    const double right = std::max(first.x, second.x);
    const double top = std::min(first.y, second.y);
    const double bottom = std::max(first.y, second.y);
    // Pixels whose centres lie inside, within the clip.
    const int32_t fromX = std::max(clip.x, static_cast<int32_t>(std::ceil(left - 0.5)));
    // A centre on the left or top edge counts and one on the right or bottom edge does not, so
    // rectangles that share an edge never blend a pixel twice. With left 1.4 and right 3.5, pixels
    // 1 and 2 are filled.
    const int32_t toX = std::min(clip.x + clip.width, static_cast<int32_t>(std::ceil(right - 0.5)));
    const int32_t fromY = std::max(clip.y, static_cast<int32_t>(std::ceil(top - 0.5)));
    const int32_t toY = std::min(clip.y + clip.height, static_cast<int32_t>(std::ceil(bottom - 0.5)));
    for (int32_t y = fromY; y < toY; ++y) {
        for (int32_t x = fromX; x < toX; ++x) {
            Blend(x, y, colour, alpha, additive);
        }
    }
}

void FrameReplay::Line(double x1, double y1, double x2, double y2, const Colour& colour, double alpha, bool additive) {
    const Corner from = Placed(Corner{x1, y1});
    const Corner to = Placed(Corner{x2, y2});
    // One pixel a step along the longer axis, each the pixel that holds the point.
    const auto steps = static_cast<int32_t>(std::ceil(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y))));
    for (int32_t step = 0; step <= steps; ++step) {
        // Points that coincide give 0 steps and one pixel, without dividing 0 by 0. Otherwise both
        // ends are drawn: from (0,0) to (4,2) takes 4 steps and visits (0,0), (1,0), (2,1), (3,1)
        // and (4,2).
        const double along = steps == 0 ? 0 : static_cast<double>(step) / steps;
        const auto x = static_cast<int32_t>(std::floor(from.x + (to.x - from.x) * along));
        const auto y = static_cast<int32_t>(std::floor(from.y + (to.y - from.y) * along));
        // The line is not cut beforehand, and Blend checks no bounds, so each point is tested
        // here.
        if (clip.Contains(x, y)) {
            Blend(x, y, colour, alpha, additive);
        }
    }
}

void FrameReplay::Read(const RecordingGraphic& picture, const State& state, const std::array<Corner, 4>& quad) {
    const std::array<double, 4>& tint = state.tint;
    // Passes over measuring passes and drop shadows before they leave any mark. Black at alpha 0.5
    // counts as a shadow, black at 0.6 as real text.
    if (tint[3] < kVisible || (tint[0] == 0 && tint[1] == 0 && tint[2] == 0 && tint[3] <= kShadowAlpha)) {
        return;
    }
    Glyph glyph;
    glyph.font = picture.calls.label();
    std::array<Corner, 4> placed;
    std::transform(quad.begin(), quad.end(), placed.begin(), [this](const Corner& corner) { return Placed(corner); });
    const auto [left, right] = std::minmax({placed[0].x, placed[1].x, placed[2].x, placed[3].x});
    const auto [top, bottom] = std::minmax({placed[0].y, placed[1].y, placed[2].y, placed[3].y});
    glyph.box =
            Lark::Rect{static_cast<int32_t>(std::floor(left)), static_cast<int32_t>(std::floor(top)),
                       static_cast<int32_t>(std::ceil(right - left)), static_cast<int32_t>(std::ceil(bottom - top))};
    // Taken without regard to the clip, so a glyph that runs off the screen still reports where
    // all its ink would lie.
    glyph.ink = InkOf(picture, placed);
    // A glyph without ink (the blank) says nothing; one whose ink lies outside the region has
    // nothing behind it to be read against, and keeps the highest contrast.
    if (glyph.ink.width == 0) {
        return;
    }
    // These get the unplaced quad, because Triangle applies the world matrix itself; the placed
    // corners would go through it twice.
    Triangle(picture, state, quad[0], quad[1], quad[2], Colour{1, 1, 1}, &glyph);
    Triangle(picture, state, quad[0], quad[2], quad[3], Colour{1, 1, 1}, &glyph);
    // Has to follow both triangles with nothing appended in between, or the indexes they wrote to
    // inkedBy would point at another glyph.
    glyphs.push_back(glyph);
}

// Samples the quad the way Triangle does, but over its whole bounding box instead of the clip, and
// on corners that already went through the matrix.
Lark::Rect FrameReplay::InkOf(const RecordingGraphic& picture, const std::array<Corner, 4>& placed) const {
    const auto [left, right] = std::minmax({placed[0].x, placed[1].x, placed[2].x, placed[3].x});
    const auto [top, bottom] = std::minmax({placed[0].y, placed[1].y, placed[2].y, placed[3].y});
    const auto pictureWidth = static_cast<int32_t>(picture.width);
    const auto pictureHeight = static_cast<int32_t>(picture.height);
    int32_t inkLeft = INT32_MAX;
    int32_t inkTop = INT32_MAX;
    int32_t inkRight = INT32_MIN;
    int32_t inkBottom = INT32_MIN;
    for (auto y = static_cast<int32_t>(std::floor(top)); y < static_cast<int32_t>(std::ceil(bottom)); ++y) {
        for (auto x = static_cast<int32_t>(std::floor(left)); x < static_cast<int32_t>(std::ceil(right)); ++x) {
            for (const auto& corners : {std::array<size_t, 3>{0, 1, 2}, std::array<size_t, 3>{0, 2, 3}}) {
                const Corner& a = placed[corners[0]];
                const Corner& b = placed[corners[1]];
                const Corner& c = placed[corners[2]];
                const std::array<double, 3> w = Weigh(x + 0.5, y + 0.5, a, b, c);
                if (w[0] < 0 || w[1] < 0 || w[2] < 0) {
                    continue;
                }
                const auto column = static_cast<int32_t>(std::floor(w[0] * a.u + w[1] * b.u + w[2] * c.u));
                const auto row = static_cast<int32_t>(std::floor(w[0] * a.v + w[1] * b.v + w[2] * c.v));
                if (column >= 0 && row >= 0 && column < pictureWidth && row < pictureHeight &&
                    ChannelOf(picture.pixels[static_cast<size_t>(row * pictureWidth + column)], 24) >= kInked) {
                    inkLeft = std::min(inkLeft, x);
                    inkTop = std::min(inkTop, y);
                    // The right and bottom bounds lie one past the ink, so that the differences
                    // are sizes: ink in columns 3 to 5 gives 3 and 6, a width of 3.
                    inkRight = std::max(inkRight, x + 1);
                    inkBottom = std::max(inkBottom, y + 1);
                }
                // The first triangle that holds the centre settles the pixel, whether inked or
                // not.
                break;
            }
        }
    }
    // The bounds still being crossed means that no pixel was inked; Read takes the width of 0 as
    // its sign to drop the glyph.
    return inkLeft > inkRight ? Lark::Rect{} : Lark::Rect{inkLeft, inkTop, inkRight - inkLeft, inkBottom - inkTop};
}

FrameReplay::Colour FrameReplay::ColourOf(const RecordedCall& call, size_t first) {
    return Colour{static_cast<float>(call.number(first)), static_cast<float>(call.number(first + 1)),
                  static_cast<float>(call.number(first + 2))};
}

std::array<FrameReplay::Corner, 4> FrameReplay::QuadOf(const RecordedCall& call) {
    // Source corners 0-7, destination corners 8-15.
    std::array<Corner, 4> quad;
    for (size_t corner = 0; corner < 4; ++corner) {
        // Corner 2, for example, lands at arguments 12 and 13 and samples the picture at arguments
        // 4 and 5.
        quad[corner] = Corner{call.number(8 + 2 * corner), call.number(9 + 2 * corner), call.number(2 * corner),
                              call.number(1 + 2 * corner)};
    }
    return quad;
}

void FrameReplay::Quad(const RecordingGraphic& picture, const State& state, const std::array<Corner, 4>& quad,
                       bool ownDraw) {
    PictureInk* ink = nullptr;
    if (ownDraw) {
        // Added before anything is drawn, so a picture that lies wholly outside the clip is listed
        // too, with no pixels. The pointer into the vector holds because nothing is added until
        // both triangles are done.
        pictureInks.push_back(PictureInk{picture.calls.label(), {}});
        ink = &pictureInks.back();
    }
    // The quad is split along the diagonal from corner 0 to corner 2, so its corners have to run
    // around the outline. InkOf uses the same split.
    Triangle(picture, state, quad[0], quad[1], quad[2], Colour{1, 1, 1}, nullptr, ink);
    Triangle(picture, state, quad[0], quad[2], quad[3], Colour{1, 1, 1}, nullptr, ink);
}

void FrameReplay::Draw(const RecordedCall& call, const std::string& label, const std::string& operation) {
    // A label seen for the first time starts with a white, opaque tint and alpha blending. The
    // reference stays valid when states gains entries further down, as a map does not move its
    // elements.
    State& state = states[label];
    const auto found = pictures.find(label);
    const RecordingGraphic* const picture = found != pictures.end() ? found->second : nullptr;
    const bool pictureDraw = operation == "drawToQuad" || operation == "drawStretched";
    // This comes first because the picture branches below dereference the pointer unchecked.
    if (pictureDraw && picture == nullptr) {
        ++unreplayed[operation + " of a picture without pixels"];
    } else if (operation == "drawToQuad" && IsFontPicture(label)) {
        Read(*picture, state, QuadOf(call));
    } else if (operation == "drawToQuad") {
        Quad(*picture, state, QuadOf(call), true);
    } else if (operation == "drawStretched" && call.number(9) == 0) {
        // Source and destination rectangles, unturned: source 0-3, destination 4-7, then the alpha.
        State faded = state;
        // Faded on a copy, so that the alpha of this one call does not stay in the label's tint
        // for later draws.
        faded.tint[3] *= call.number(8);
        Quad(*picture, faded,
             {Corner{call.number(4), call.number(5), call.number(0), call.number(1)},
              Corner{call.number(6), call.number(5), call.number(2), call.number(1)},
              Corner{call.number(6), call.number(7), call.number(2), call.number(3)},
              Corner{call.number(4), call.number(7), call.number(0), call.number(3)}},
             true);
    } else if (operation == "drawRect" && label != "batch") {
        // Fills and lines bring their own colour (arguments 4 to 6) and alpha (7); from the
        // label's state only the blend mode is used, not the tint.
        FilledRect(call.number(0), call.number(1), call.number(2), call.number(3), ColourOf(call, 4), call.number(7),
                   state.additive);
    } else if (operation == "drawLine" && label != "batch") {
        Line(call.number(0), call.number(1), call.number(2), call.number(3), ColourOf(call, 4), call.number(7),
             state.additive);
    } else if (operation == "addPerspectiveTriangleColored" && batchPicture != nullptr) {
        // Source corners 0-5; each corner's x, y, z, w, red, green, blue from 6, 13 and 20.
        const auto corner = [&call](size_t source, size_t at) {
            return Corner{call.number(at), call.number(at + 1), call.number(source), call.number(source + 1)};
        };
        // The first corner's colour, arguments 10 to 12, shades the whole triangle. Tint and blend
        // mode are those of the batch's picture, not of the label "batch".
        Triangle(*batchPicture, states[batchLabel], corner(0, 6), corner(2, 13), corner(4, 20), ColourOf(call, 10),
                 nullptr);
    } else if (operation == "addToQuad" && batchPicture != nullptr) {
        Quad(*batchPicture, states[batchLabel], QuadOf(call));
    } else {
        // A batch call whose picture has no pixels is counted here too, as are stretched draws
        // with a turn.
        ++unreplayed[label == "batch" ? "batch." + operation : operation];
    }
}

std::vector<FrameReplay::Glyph> FrameReplay::Replay(const CallLog& trace) {
    // The replay reads the pixels of the picture objects themselves, so they have to be still
    // loaded now, not just while the frame was recorded.
    live = RecordingGraphic::live();
    pictures.clear();
    for (const RecordingGraphic* const picture : live) {
        if (picture->pixels != nullptr) {
            pictures[picture->calls.label()] = picture;
        }
    }
    glyphs.clear();
    pictureInks.clear();
    std::fill(pixels.begin(), pixels.end(), Colour{});
    // Cleared together with glyphs, since the old entries are indexes into that list.
    std::fill(inkedBy.begin(), inkedBy.end(), -1);
    for (const RecordedCall& call : trace.calls()) {
        // The last dot splits the name, because labels are file names with dots of their own:
        // "fonts/a.png.drawToQuad" gives "fonts/a.png" and "drawToQuad".
        const size_t dot = call.name.rfind('.');
        const std::string label = call.name.substr(0, dot);
        const std::string operation = call.name.substr(dot + 1);
        if (operation == "setTint") {
            states[label].tint = {call.number(0), call.number(1), call.number(2), call.number(3)};
        } else if (operation == "setBlendMode") {
            // The engine's presets: 1 alpha blending, 0 additive.
            states[label].additive = call.number(0) == 0;
        } else if (operation == "setClipRect") {
            // The call gives two corners, the rectangle a size: 10, 20, 110, 70 becomes 100 by 50
            // at (10, 20). Cutting it to the region keeps every later draw inside the buffer; a
            // false flag opens the whole region again.
            clip = call.flag(0) ? Within(Lark::Rect{static_cast<int32_t>(call.number(1)),
                                                    static_cast<int32_t>(call.number(2)),
                                                    static_cast<int32_t>(call.number(3) - call.number(1)),
                                                    static_cast<int32_t>(call.number(4) - call.number(2))},
                                         region)
                                : region;
        } else if (operation == "setWorldMatrix") {
            // Row vectors times the matrix, row by row: x' = x m11 + y m21 + m41.
            const std::vector<float>& m = call.floats(0);
            // Keeps the six values that move a flat point, in the order Placed reads them; the
            // call has to bring at least 14.
            world = {m[0], m[1], m[4], m[5], m[12], m[13]};
        } else if (operation == "beginRenderToTarget") {
            intoTarget = true;
        } else if (operation == "endRenderToTarget") {
            intoTarget = false;
        } else if (operation == "begin" && label == "batch") {
            // Forgotten first, so a batch whose picture has no pixels does not go on drawing with
            // the picture of the batch before.
            batchPicture = nullptr;
            batchLabel.clear();
            for (const RecordingGraphic* const picture : live) {
                // Compared as KGraphic pointers, since that part of the object may have another
                // address than the whole.
                if (static_cast<const KGraphic*>(picture) == call.pointer(0) && picture->pixels != nullptr) {
                    batchPicture = picture;
                    batchLabel = picture->calls.label();
                }
            }
        } else if (operation.rfind("draw", 0) == 0 || operation.rfind("add", 0) == 0) {
            // Draws into a picture are neither composited nor counted as unreplayed, but state
            // calls made meanwhile still take effect.
            if (!intoTarget) {
                Draw(call, label, operation);
            }
        }
    }
    return glyphs;
}
