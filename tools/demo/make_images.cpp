// Draws the demo's pictures from two tables: images.tsv (one picture a line, with its hover,
// pressed, disabled and gold variants and an optional cel description) and atlases.tsv (one
// atlas entry a line; the entries of an atlas are packed onto one sheet with its description).
//
//     make_images <images table> <atlases table> <program folder>
//
// Labels are set in DejaVu Sans Bold, each in white or black on its face with a margin around it
// (demogen::LabelPainter). The output is the same bytes on every run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/demogen/AtlasPacker.h"
#include "demo/demogen/Canvas.h"
#include "demo/demogen/FontFiles.h"
#include "demo/demogen/LabelPainter.h"
#include "demo/demogen/PngWriter.h"
#include "demo/demogen/Table.h"

namespace {

using demogen::Canvas;
using demogen::LabelPainter;
using demogen::LabelRequest;
using demogen::PlacedLabel;

constexpr uint32_t kOutline = 0xFF202020u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The light frame of a picture under the pointer.
constexpr uint32_t kHoverFrame = 0xFF70E0F0u;
constexpr int32_t kHoverFrameWidth = 3;
// A pressed picture lies this far right and down, its labels with it.
constexpr int32_t kPressShift = 1;
// The face a token's mark keeps around it: a token is small, and its mark may use all of it.
constexpr int32_t kTokenLabelMargin = 2;

// A cel grid: columns, rows and the delay between frames.
struct Cels {
    int32_t columns = 1;
    int32_t rows = 1;
    std::string delay = "1";
};

struct Picture {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::string kind;
    uint32_t colour = 0;
    std::string label;
    std::vector<std::string> variants;
    std::optional<Cels> cels;
    // A numbered sequence: the name ends in "_0000" and this many files are written, _0000 on
    // (atlas entries, _0000 on).
    int32_t files = 0;
    // The frame of the sequence an atlas entry shows.
    int32_t frameIndex = 0;
};

// "4x1@0.15", or "-" for none.
std::optional<std::optional<Cels>> parseCels(const std::string& text) {
    if (text == "-") {
        return std::optional<Cels>();
    }
    const std::vector<std::string> parts = demogen::splitText(text, '@');
    const std::optional<std::pair<int32_t, int32_t>> grid = demogen::parseSize(parts[0]);
    if (!grid || parts.size() != 2 || !demogen::parseDecimal(parts[1])) {
        return std::nullopt;
    }
    return std::optional<Cels>(Cels{grid->first, grid->second, parts[1]});
}

// "files:8" for a sequence of eight files; 0 for anything else.
int32_t parseFiles(const std::string& text) {
    const std::string prefix = "files:";
    if (text.rfind(prefix, 0) != 0) {
        return 0;
    }
    const std::optional<int32_t> count = demogen::parseInteger(text.substr(prefix.size()));
    return count && *count >= 2 && *count <= 9999 ? *count : 0;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::optional<Picture> parsePicture(const std::vector<std::string>& columns) {
    if (columns.size() != 7) {
        return std::nullopt;
    }
    const auto size = demogen::parseSize(columns[1]);
    const auto colour = demogen::parseColour(columns[3]);
    const int32_t files = parseFiles(columns[6]);
    const auto cels = files > 0 ? std::optional<std::optional<Cels>>(std::optional<Cels>()) : parseCels(columns[6]);
    if (!size || !colour || !cels || (files > 0 && !endsWith(columns[0], "_0000"))) {
        return std::nullopt;
    }
    Picture picture{columns[0], size->first, size->second, columns[2], *colour, columns[4] == "-" ? "" : columns[4],
                    {},         *cels,       files};
    if (columns[5] != "-") {
        picture.variants = demogen::splitText(columns[5], ',');
    }
    return picture;
}

uint32_t darker(uint32_t colour) {
    using demogen::channelOf;
    return demogen::makeColour(channelOf(colour, 0) / 2, channelOf(colour, 1) / 2, channelOf(colour, 2) / 2, 255);
}

int32_t labelSize(int32_t width, int32_t height, const std::string& label) {
    const int32_t byWidth = label.empty() ? height : (width * 3 / 2) / static_cast<int32_t>(label.size() + 1);
    return std::clamp(std::min(height / 3, byWidth), 7, 24);
}

// The kinds that carry no label, drawn to the rectangle; false for any other kind.
//   left_cap, middle, right_cap  the pieces of a bar or panel that the game stretches or tiles
//       between its caps: edged along the top and bottom, and a cap along its outer side only, so
//       that the pieces join into one even bar
//   bowl       the lower half of an ellipse as wide and twice as high as the picture, flat on top:
//       the sand in the upper bulb of an hourglass
//   hourglass  two glass bulbs between a top and a bottom plate held by two posts
bool drawUnlabelled(Canvas& canvas, const Picture& p, int32_t x, int32_t y, int32_t w, int32_t h) {
    const uint32_t edge = darker(p.colour);
    if (p.kind == "left_cap" || p.kind == "middle" || p.kind == "right_cap") {
        // The edge is as thick on every piece of one height, so that the joins do not show.
        const int32_t thickness = std::max(std::min(2, h / 4), 1);
        canvas.rect(x, y, w, h, p.colour);
        canvas.rect(x, y, w, thickness, edge);
        canvas.rect(x, y + h - thickness, w, thickness, edge);
        if (p.kind != "middle") {
            canvas.rect(p.kind == "left_cap" ? x : x + w - thickness, y, thickness, h, edge);
        }
        return true;
    }
    if (p.kind == "bowl") {
        Canvas bowl(w, h);
        bowl.ellipse(0, -h, w, 2 * h, p.colour);
        canvas.draw(bowl, x, y);
        return true;
    }
    if (p.kind == "hourglass") {
        constexpr uint32_t kGlass = 0x40FFF0E0u;
        constexpr uint32_t kGlassRim = 0xC0FFF8F0u;
        const int32_t plate = std::max(h / 16, 2);
        const int32_t post = std::max(w / 14, 2);
        // The bulbs lie between the posts, each from a plate to a little past the middle, where
        // they meet in the neck.
        const int32_t bulbX = x + post + 1;
        const int32_t bulbWidth = w - 2 * (post + 1);
        const int32_t bulbHeight = h / 2 - plate + 3;
        for (const int32_t top : {y + plate - 1, y + h - plate + 1 - bulbHeight}) {
            canvas.ellipse(bulbX, top, bulbWidth, bulbHeight, kGlass);
            canvas.ring(bulbX, top, bulbWidth, bulbHeight, 2, kGlassRim);
        }
        canvas.rect(x, y + plate, post, h - 2 * plate, p.colour);
        canvas.rect(x + w - post, y + plate, post, h - 2 * plate, p.colour);
        canvas.rect(x, y, w, plate, p.colour);
        canvas.rect(x, y + h - plate, w, plate, p.colour);
        canvas.frame(x, y, w, plate, 1, edge);
        canvas.frame(x, y + h - plate, w, plate, 1, edge);
        return true;
    }
    return false;
}

// The largest square of an odd side about the cel's middle pixel (the lower or right one of the
// two middles of an even side): a token or a bust drawn in it has a middle pixel, which lies where
// the game centres the picture.
demogen::PixelBox middleSquare(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t reach = std::min({w / 2, w - 1 - w / 2, h / 2, h - 1 - h / 2});
    return demogen::PixelBox{x + w / 2 - reach, y + h / 2 - reach, 2 * reach + 1, 2 * reach + 1};
}

// The square with its corners rounded by a third of its side: wide enough inside for a mark as
// wide as W with a margin around it.
void roundedSquare(Canvas& canvas, const demogen::PixelBox& box, uint32_t colour) {
    const int32_t round = box.width / 3;
    const int32_t across = 2 * round;
    canvas.rect(box.x + round, box.y, box.width - across, box.height, colour);
    canvas.rect(box.x, box.y + round, box.width, box.height - across, colour);
    for (const int32_t cornerY : {box.y, box.y + box.height - across}) {
        for (const int32_t cornerX : {box.x, box.x + box.width - across}) {
            canvas.ellipse(cornerX, cornerY, across, across, colour);
        }
    }
}

// A panel's caption: 20 pixels, or half the panel's height on a low panel.
int32_t captionSize(int32_t height) {
    return std::clamp(height / 2, LabelPainter::kLeastSize, 20);
}

// One cel of a picture, in the picture's own kind; the labels it asks for are added to labels,
// each to be kept inside the cel clear of the frame a picture under the pointer gets.
void drawCel(Canvas& canvas, std::vector<LabelRequest>& labels, const Picture& p, int32_t x, int32_t y, int32_t w,
             int32_t h, int32_t index, int32_t count) {
    const uint32_t edge = darker(p.colour);
    const int32_t size = labelSize(w, h, p.label);
    const auto label = [&](const std::string& text, int32_t pixels, int32_t centreX, int32_t centreY) {
        if (!text.empty()) {
            const demogen::PixelBox area{x + kHoverFrameWidth, y + kHoverFrameWidth, w - 2 * kHoverFrameWidth,
                                         h - 2 * kHoverFrameWidth};
            labels.push_back(LabelRequest{text, pixels, centreX, centreY, area, p.colour | 0xFF000000u});
        }
    };
    if (p.kind == "marker") {
        return;
    }
    if (drawUnlabelled(canvas, p, x, y, w, h)) {
        return;
    }
    if (p.kind == "backdrop") {
        canvas.fill(x, y, w, h, p.colour);
        canvas.rect(x, y + h * 2 / 3, w, h / 3, edge);
        label(p.label, 24, x + 160, y + 30);
    } else if (p.kind == "title") {
        // A title card: the first part of the label large in the middle, the rest below it, on
        // a darker band.
        canvas.fill(x, y, w, h, p.colour);
        canvas.rect(x, y + h * 3 / 8, w, h / 4, edge);
        const std::vector<std::string> lines = demogen::splitText(p.label, '|');
        if (!lines.empty()) {
            label(lines[0], 48, x + w / 2, y + h / 2 - 20);
        }
        if (lines.size() > 1) {
            label(lines[1], 20, x + w / 2, y + h / 2 + 30);
        }
    } else if (p.kind == "checker") {
        Canvas cell(w, h);
        cell.checker(std::max(w / 8, 2), p.colour, 0xFF000000u);
        canvas.draw(cell, x, y);
        label(p.label, size, x + w / 2, y + h / 2);
    } else if (p.kind == "panel" || p.kind == "captioned") {
        const int32_t thickness = std::max(std::min({2, w / 4, h / 4}), 1);
        canvas.rect(x, y, w, h, p.colour);
        if (p.kind == "captioned") {
            // A dark band across the lower part, where the game writes a caption in white.
            const int32_t top = h * 7 / 10;
            canvas.rect(x, y + top, w, h - top, darker(darker(p.colour)));
        }
        canvas.frame(x, y, w, h, thickness, edge);
        label(p.label, captionSize(h), x + w / 2, y + 18);
    } else if (p.kind == "ring") {
        canvas.ring(x, y, w, h, std::max(w / 8, 2), p.colour);
        label(p.label, size, x + w / 2, y + h / 2);
    } else if (p.kind == "token") {
        const demogen::PixelBox token = middleSquare(x, y, w, h);
        roundedSquare(canvas, token, p.colour);
        if (!p.label.empty()) {
            labels.push_back(LabelRequest{p.label, token.width / 2, token.x + token.width / 2,
                                          token.y + token.height / 2, token, p.colour | 0xFF000000u, kTokenLabelMargin,
                                          true});
        }
    } else if (p.kind == "bust") {
        // A head over a pair of shoulders.
        const demogen::PixelBox square = middleSquare(x, y, w, h);
        Canvas bust(square.width, square.height);
        const int32_t head = square.height * 2 / 5;
        const int32_t shoulders = square.height * 3 / 4;
        bust.ellipse((square.width - head) / 2, 0, head, head, p.colour);
        bust.ellipse((square.width - shoulders) / 2, head + 1, shoulders, 2 * (square.height - head - 1), p.colour);
        canvas.draw(bust, square.x, square.y);
    } else if (p.kind == "cursor") {
        canvas.ellipse(x + 4, y + 4, w - 8, h - 8, p.colour);
        canvas.ring(x + 4, y + 4, w - 8, h - 8, 2, kOutline);
        canvas.triangle(x + w / 2 - 3, y + 1, x + w / 2 + 3, y + 1, x + w / 2, y + 6, kOutline);
        label(p.label, std::min(size, 12), x + w / 2, y + h / 2);
    } else if (p.kind == "sign") {
        // One mark set as large as the box holds it.
        canvas.rect(x, y, w, h, p.colour);
        canvas.frame(x, y, w, h, std::max(std::min({2, w / 6, h / 6}), 1), kOutline);
        label(p.label, h * 3 / 4, x + w / 2, y + h / 2);
    } else if (p.kind == "medal") {
        // A disc with a darker rim and one mark set as large as the rim holds it.
        canvas.ellipse(x, y, w, h, p.colour);
        canvas.ring(x, y, w, h, std::max(w / 16, 1), edge);
        label(p.label, h * 3 / 4, x + w / 2, y + h / 2);
    } else if (p.kind == "box" || p.kind == "place") {
        canvas.rect(x, y, w, h, p.kind == "place" ? (p.colour & 0x00FFFFFFu) | 0x80000000u : p.colour);
        canvas.frame(x, y, w, h, std::max(std::min({2, w / 6, h / 6}), 1), kOutline, p.kind == "place");
        label(p.label, size, x + w / 2, y + h / 2);
    } else {
        canvas.ellipse(x, y, w, h, p.colour);
        label(p.label, size, x + w / 2, y + h / 2);
    }
    // The frames of a sequence show their place: a row of pips, the current one white, and a
    // bob of two pixels every other frame.
    if (count > 1) {
        for (int32_t i = 0; i < count; ++i) {
            canvas.fill(x + 3 + i * 5, y + h - 6 - (index % 2) * 2, 3, 3, i == index ? kWhite : kOutline);
        }
    }
}

// A picture's face without its labels, and the labels set on it: each variant of the picture is
// made from the face and has the labels written on it afterwards, in the ink its own face asks for.
struct Face {
    Canvas canvas;
    std::vector<PlacedLabel> labels;
};

Face placeLabels(Canvas canvas, const std::vector<LabelRequest>& requests, LabelPainter& painter) {
    std::vector<PlacedLabel> labels;
    for (const LabelRequest& request : requests) {
        labels.push_back(painter.place(canvas, request));
    }
    return Face{std::move(canvas), std::move(labels)};
}

// The canvas with the labels written on it, moved right and down by the shift.
Canvas labelled(Canvas canvas, const std::vector<PlacedLabel>& labels, LabelPainter& painter, int32_t shift = 0) {
    for (const PlacedLabel& label : labels) {
        painter.paint(canvas, label, shift);
    }
    return canvas;
}

// A picture drawn with the labels it asks for not yet set: other pictures may still be drawn onto
// it (insets), and its labels are then placed on what it shows.
struct Sketch {
    Canvas canvas;
    std::vector<LabelRequest> requests;
};

Sketch sketchPicture(const Picture& p) {
    Sketch sketch{Canvas(p.width, p.height), {}};
    const Cels cels = p.cels.value_or(Cels{});
    const int32_t w = p.width / cels.columns;
    const int32_t h = p.height / cels.rows;
    for (int32_t i = 0; i < cels.columns * cels.rows; ++i) {
        drawCel(sketch.canvas, sketch.requests, p, (i % cels.columns) * w, (i / cels.columns) * h, w, h, i,
                cels.columns * cels.rows);
    }
    return sketch;
}

Face drawPicture(LabelPainter& painter, const Picture& p) {
    Sketch sketch = sketchPicture(p);
    return placeLabels(std::move(sketch.canvas), sketch.requests, painter);
}

// The direction a frame of a figure faces, from the last folder of its name ("walk_right_up",
// "right_down", "stay_up", "down" ...): dx and dy of -1, 0 or 1; (0, 0) for none.
std::pair<int32_t, int32_t> directionOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    const size_t start = slash == std::string::npos || slash == 0 ? std::string::npos : name.rfind('/', slash - 1);
    const std::string folder = slash == std::string::npos
                                       ? ""
                                       : name.substr(start == std::string::npos ? 0 : start + 1, slash - start - 1);
    const auto is = [&folder](const std::string& end) {
        return folder == end || endsWith(folder, "_" + end);
    };
    if (is("right_up")) {
        return {1, -1};
    }
    if (is("right_down")) {
        return {1, 1};
    }
    if (is("up")) {
        return {0, -1};
    }
    if (is("down")) {
        return {0, 1};
    }
    if (is("right")) {
        return {1, 0};
    }
    return {0, 0};
}

// One frame of a sequence, showing its place in the sequence. A figure's frame (showDirection)
// also shows an arrow, in its labels' ink, for the direction it faces, so that wrong mirroring or
// a wrong direction shows at a glance.
Canvas drawFrame(LabelPainter& painter, const Picture& p, int32_t index, int32_t count, bool showDirection) {
    Canvas frame(p.width, p.height);
    std::vector<LabelRequest> requests;
    drawCel(frame, requests, p, 0, 0, p.width, p.height, index, count);
    const auto [dx, dy] = showDirection ? directionOf(p.name) : std::pair<int32_t, int32_t>{0, 0};
    if (dx != 0 || dy != 0) {
        const uint32_t ink = LabelPainter::inkOn(p.colour | 0xFF000000u);
        const int32_t cx = p.width / 2;
        const int32_t cy = 10;
        const int32_t tipX = cx + dx * 7;
        const int32_t tipY = cy + dy * 7;
        // The base of the arrow's head is across the direction, behind the tip.
        frame.line(cx - dx * 5, cy - dy * 5, tipX, tipY, 2, ink);
        frame.triangle(tipX, tipY, cx - dy * 4, cy + dx * 4, cx + dy * 4, cy - dx * 4, ink);
    }
    const Face face = placeLabels(std::move(frame), requests, painter);
    return labelled(face.canvas, face.labels, painter);
}

std::optional<Canvas> variant(const Canvas& picture, const std::string& kind) {
    if (kind == "over") {
        // A light frame, the face as it is: a label written on the face reads the same under the
        // pointer.
        Canvas over = picture;
        over.frame(0, 0, picture.width(), picture.height(), kHoverFrameWidth, kHoverFrame);
        return over;
    }
    if (kind == "down") {
        return picture.darkened(75, kPressShift);
    }
    if (kind == "disabled") {
        return picture.greyed();
    }
    if (kind == "gold") {
        Canvas gold = picture;
        gold.rect(0, picture.height() - picture.height() / 6, picture.width(), picture.height() / 6, 0xFF20C8F0u);
        return gold;
    }
    return std::nullopt;
}

class Writer {
public:
    explicit Writer(std::filesystem::path root) : root(std::move(root)) {}

    bool write(const std::string& name, const std::string& extension, const std::vector<uint8_t>& bytes) const {
        return demogen::writeContent("make_images", (root / (name + extension)).string(), bytes);
    }
    bool write(const std::string& name, const std::string& extension, const std::string& text) const {
        return write(name, extension, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path root;
};

// A row named "<picture>@x,y" is no file of its own: it is drawn onto that picture, a row above
// it, with its top left at x, y, before the picture's labels are placed and its variants made.
struct Inset {
    std::string target;
    int32_t x = 0;
    int32_t y = 0;
};

std::optional<Inset> parseInset(const std::string& name) {
    const size_t at = name.find('@');
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::vector<std::string> place = demogen::splitText(name.substr(at + 1), ',');
    const std::optional<int32_t> x = place.size() == 2 ? demogen::parseInteger(place[0]) : std::nullopt;
    const std::optional<int32_t> y = place.size() == 2 ? demogen::parseInteger(place[1]) : std::nullopt;
    return Inset{name.substr(0, at), x.value_or(-1), y.value_or(-1)};
}

// The pictures of the rows, each with the insets drawn onto it; false with a message when a row is
// no picture or an inset has no picture above it to go on.
bool collectPictures(const std::vector<demogen::TableRow>& rows, LabelPainter& painter,
                     std::vector<std::pair<const demogen::TableRow*, Picture>>& pictures,
                     std::map<std::string, Sketch>& drawn) {
    for (const demogen::TableRow& row : rows) {
        const std::optional<Picture> picture = parsePicture(row.columns);
        if (!picture) {
            std::fprintf(stderr, "make_images: images line %d is not a picture\n", row.lineNumber);
            return false;
        }
        const std::optional<Inset> inset = parseInset(picture->name);
        if (!inset) {
            pictures.emplace_back(&row, *picture);
            if (picture->files == 0) {
                drawn.insert_or_assign(picture->name, sketchPicture(*picture));
            }
            continue;
        }
        const auto target = drawn.find(inset->target);
        if (target == drawn.end() || inset->x < 0 || inset->y < 0 || picture->cels || !picture->variants.empty()) {
            std::fprintf(stderr, "make_images: images line %d is no inset of a picture above it\n", row.lineNumber);
            return false;
        }
        const Face face = drawPicture(painter, *picture);
        target->second.canvas.draw(labelled(face.canvas, face.labels, painter), inset->x, inset->y);
    }
    return true;
}

bool makePictures(const std::vector<demogen::TableRow>& rows, LabelPainter& painter, const Writer& out) {
    std::vector<std::pair<const demogen::TableRow*, Picture>> pictures;
    std::map<std::string, Sketch> drawn;
    if (!collectPictures(rows, painter, pictures, drawn)) {
        return false;
    }
    for (const auto& [line, parsed] : pictures) {
        const demogen::TableRow& row = *line;
        const Picture* const picture = &parsed;
        if (picture->files > 0) {
            // Each file is one frame of the sequence, showing its place in it.
            const std::string stem = picture->name.substr(0, picture->name.size() - 4);
            for (int32_t index = 0; index < picture->files; ++index) {
                const Canvas frame = drawFrame(painter, *picture, index, picture->files, false);
                char number[16];
                std::snprintf(number, sizeof number, "%04d", static_cast<int>(index));
                if (!out.write(stem + number, ".png", frame.png())) {
                    return false;
                }
            }
            continue;
        }
        Sketch& sketch = drawn.at(picture->name);
        const Face face = placeLabels(std::move(sketch.canvas), sketch.requests, painter);
        if (!out.write(picture->name, ".png", labelled(face.canvas, face.labels, painter).png())) {
            return false;
        }
        for (const std::string& kind : picture->variants) {
            const std::optional<Canvas> other = variant(face.canvas, kind);
            if (!other) {
                std::fprintf(stderr, "make_images: images line %d: no variant %s\n", row.lineNumber, kind.c_str());
                return false;
            }
            const int32_t shift = kind == "down" ? kPressShift : 0;
            if (!out.write(picture->name + "_" + kind, ".png", labelled(*other, face.labels, painter, shift).png())) {
                return false;
            }
        }
        if (picture->cels && !out.write(picture->name, ".xml",
                                        "<image cols=\"" + std::to_string(picture->cels->columns) + "\" rows=\"" +
                                                std::to_string(picture->cels->rows) + "\" frame_delay=\"" +
                                                picture->cels->delay + "\"/>\n")) {
            return false;
        }
    }
    return true;
}

// The atlas entries, grouped by atlas in the order the table first names them: the rows of an
// atlas are gathered wherever they stand, since each atlas's sheet is written once.
bool makeAtlases(const std::vector<demogen::TableRow>& rows, LabelPainter& painter, const Writer& out) {
    std::vector<std::pair<std::string, std::vector<Picture>>> atlases;
    std::map<std::string, size_t> atlasIndex;
    for (const demogen::TableRow& row : rows) {
        // An entry is a picture without variants: atlas, name, size, kind, colour, label, cels.
        const std::vector<std::string>& c = row.columns;
        const std::optional<Picture> entry =
                c.size() == 7 ? parsePicture({c[1], c[2], c[3], c[4], c[5], "-", c[6]}) : std::nullopt;
        if (!entry) {
            std::fprintf(stderr, "make_images: atlases line %d is not an atlas entry\n", row.lineNumber);
            return false;
        }
        const auto [known, added] = atlasIndex.try_emplace(row.columns[0], atlases.size());
        if (added) {
            atlases.emplace_back(row.columns[0], std::vector<Picture>{});
        }
        atlases[known->second].second.push_back(*entry);
    }
    // A sequence becomes one entry per frame, _0000 on, each showing its place in the sequence.
    for (auto& [atlas, entries] : atlases) {
        std::vector<Picture> frames;
        for (const Picture& entry : entries) {
            if (entry.files == 0) {
                frames.push_back(entry);
                continue;
            }
            const std::string stem = entry.name.substr(0, entry.name.size() - 4);
            for (int32_t index = 0; index < entry.files; ++index) {
                char number[16];
                std::snprintf(number, sizeof number, "%04d", static_cast<int>(index));
                Picture frame = entry;
                frame.name = stem + number;
                frame.frameIndex = index;
                frames.push_back(frame);
            }
        }
        entries = std::move(frames);
    }
    for (const auto& [atlas, entries] : atlases) {
        std::vector<std::pair<int32_t, int32_t>> sizes;
        for (const Picture& entry : entries) {
            sizes.emplace_back(entry.width, entry.height);
        }
        demogen::AtlasPacker packer(1024);
        if (!packer.pack(sizes)) {
            std::fprintf(stderr, "make_images: the entries of %s do not fit a sheet\n", atlas.c_str());
            return false;
        }
        Canvas sheet(packer.width(), packer.height());
        std::string description = "<atlas>\n";
        for (size_t i = 0; i < entries.size(); ++i) {
            const demogen::AtlasPacker::Place& place = packer.places()[i];
            const Picture& entry = entries[i];
            if (entry.files > 0) {
                sheet.draw(drawFrame(painter, entry, entry.frameIndex, entry.files, true), place.x, place.y);
            } else {
                const Face face = drawPicture(painter, entry);
                sheet.draw(labelled(face.canvas, face.labels, painter), place.x, place.y);
            }
            description += "  <inf n=\"" + entries[i].name + "\" r=\"" + std::to_string(place.x) + " " +
                           std::to_string(place.y) + " " + std::to_string(place.width) + " " +
                           std::to_string(place.height) + "\"";
            if (const std::optional<Cels>& cels = entries[i].cels) {
                description += " numb_cols=\"" + std::to_string(cels->columns) + "\" numb_rows=\"" +
                               std::to_string(cels->rows) + "\" frame_delay=\"" + cels->delay + "\"";
            }
            description += "/>\n";
        }
        if (!out.write(atlas, ".png", sheet.png()) || !out.write(atlas, ".xml", description + "</atlas>\n")) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_images <images table> <atlases table> <program folder>\n");
        return 2;
    }
    const std::optional<std::vector<demogen::TableRow>> images = demogen::readTable(argv[1]);
    const std::optional<std::vector<demogen::TableRow>> atlases = demogen::readTable(argv[2]);
    if (!images || !atlases) {
        std::fprintf(stderr, "make_images: cannot read the tables\n");
        return 1;
    }
    const std::string face = demogen::findFontFile("DejaVuSans-Bold.ttf");
    if (face.empty()) {
        std::fprintf(stderr, "make_images: DejaVuSans-Bold.ttf is not installed (fonts-dejavu-core)\n");
        return 1;
    }
    LabelPainter painter(face);
    const Writer out(argv[3]);
    return makePictures(*images, painter, out) && makeAtlases(*atlases, painter, out) ? 0 : 1;
}
