#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/ui/graphics/Point.h"
#include "framework/ui/graphics/Rect.h"

class CallLog;
class RecordingGraphic;
struct RecordedCall;

// One frame as the recording back end saw it drawn (a CallTrace of the frame, with the pictures
// loaded while RecordingGraphic::RealPixels lived), replayed into pixels: picture quads, filled
// rectangles and quads, lines one pixel wide, and batch triangles composited in order over black,
// as alpha or additive blending combines them, inside the clip rectangle and through the world
// matrix. The glyphs of the image fonts (pictures whose file lies in a "fonts" folder) are not
// composited: each is read against the pixels already there, so that text is measured against
// what lies behind it.
class FrameReplay {
public:
    // One glyph drawn, read where its picture is inked (alpha of half or more): where it lands (its
    // picture's rectangle, and the bounds of its ink there, on the screen or off it), the colour it
    // is seen in (its own colour under the tint, blended over the pixel behind it by the tint's
    // alpha), and the pixel behind it that gives the lowest contrast. Pixels are words with red in
    // the low byte.
    struct Glyph {
        std::string font;
        Lark::Rect box;
        Lark::Rect ink;
        uint32_t colour = 0;
        uint32_t background = 0;
        double contrast = 21;
        // Drawn over afterwards, where it is inked, by a picture or a fill of a quarter opacity or
        // more: text behind a dialog, or under the shade that a dialog casts over the screen.
        bool covered = false;
    };

    // One picture quad drawn (a picture of no font, drawn whole or stretched), read where its
    // picture is inked (alpha of half or more) and the pixel lies inside the clip: the picture's
    // label (its file) and those pixels of the screen, row by row.
    struct PictureInk {
        std::string picture;
        std::vector<Lark::Point> pixels;
    };

    // A screen of that size; with a region, only the pixels inside it are replayed and only the
    // glyphs that reach into it are read.
    FrameReplay(int32_t width, int32_t height);
    FrameReplay(int32_t width, int32_t height, const Lark::Rect& region);

    // Replays the calls over a black screen; the glyphs drawn visibly (neither transparent nor the
    // half-transparent black of a drop shadow), in drawing order, with ink wherever they lie.
    std::vector<Glyph> Replay(const CallLog& trace);
    // The pictures the last replay drew, in drawing order.
    const std::vector<PictureInk>& Pictures() const { return pictureInks; }
    // The pixel of the replayed screen (without the glyphs), inside the region.
    uint32_t At(int32_t x, int32_t y) const;
    // The drawing calls the replay does not draw, by name: it composites only what the game's
    // drawing context and the particle glue use.
    const std::map<std::string, int32_t>& Unreplayed() const { return unreplayed; }

private:
    struct Colour {
        float red = 0;
        float green = 0;
        float blue = 0;
    };
    struct State {
        std::array<double, 4> tint{1, 1, 1, 1};
        bool additive = false;
    };
    struct Corner {
        double x = 0;
        double y = 0;
        double u = 0;
        double v = 0;
    };

    // The region's pixels only are kept.
    size_t IndexOf(int32_t x, int32_t y) const {
        return static_cast<size_t>((y - region.y) * region.width + x - region.x);
    }
    Colour& Pixel(int32_t x, int32_t y) { return pixels[IndexOf(x, y)]; }
    void Blend(int32_t x, int32_t y, const Colour& source, double alpha, bool additive);
    // Red, green and blue from the call's arguments at first on.
    static Colour ColourOf(const RecordedCall& call, size_t first);
    // The corners through the world matrix.
    Corner Placed(Corner corner) const;
    // A picture's triangle, sampled at each pixel centre inside it (or only read, for a glyph);
    // where the picture is inked, the pixels are added to the ink when one is given.
    void Triangle(const RecordingGraphic& picture, const State& state, Corner a, Corner b, Corner c,
                  const Colour& shade, Glyph* glyph, PictureInk* ink = nullptr);
    // A picture's quad, its corners in the order the engine gives them, as two triangles; a
    // quad of a picture drawn on the screen (not a batch's) is added to the pictures drawn.
    void Quad(const RecordingGraphic& picture, const State& state, const std::array<Corner, 4>& quad,
              bool ownDraw = false);
    static std::array<Corner, 4> QuadOf(const RecordedCall& call);
    void FilledRect(double x1, double y1, double x2, double y2, const Colour& colour, double alpha, bool additive);
    // A line one pixel wide between the points.
    void Line(double x1, double y1, double x2, double y2, const Colour& colour, double alpha, bool additive);
    void Read(const RecordingGraphic& picture, const State& state, const std::array<Corner, 4>& quad);
    // The bounds of the pixels whose centres fall on the inked part of the picture's quad,
    // wherever they lie.
    Lark::Rect InkOf(const RecordingGraphic& picture, const std::array<Corner, 4>& placed) const;
    void Draw(const RecordedCall& call, const std::string& label, const std::string& operation);

    int32_t width;
    int32_t height;
    std::map<std::string, State> states;
    std::map<std::string, int32_t> unreplayed;
    std::vector<RecordingGraphic*> live;
    // The pictures with pixels by their labels (their files).
    std::map<std::string, const RecordingGraphic*> pictures;
    // The picture the batch began with, when it has pixels.
    const RecordingGraphic* batchPicture = nullptr;
    std::string batchLabel;
    Lark::Rect region;
    Lark::Rect clip;
    std::vector<Colour> pixels;
    // The glyph last inked at each pixel (an index into glyphs), or -1.
    std::vector<int32_t> inkedBy;
    std::vector<Glyph> glyphs;
    std::vector<PictureInk> pictureInks;
    std::array<double, 6> world{1, 0, 0, 1, 0, 0};
    // Drawing into a picture rather than onto the screen.
    bool intoTarget = false;
};
