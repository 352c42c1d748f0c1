#include "e2e/NewPlayerRun.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "e2e/DialogColours.h"
#include "e2e/LevelWinSteps.h"
#include "e2e/LevelZeroPlay.h"
#include "e2e/ReturningPlayer.h"
#include "e2e/ToolRun.h"

namespace e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The picture of the dialog that asks for a name (360 x 300, centred 30 pixels above the
// middle), and the level-won dialog's (600 x 520, centred), which share a colour.
constexpr uint32_t kUserDialog = e2e::kDialogPanel;
// The name dialog's place on the screen.
constexpr int32_t kNameDialogLeft = 332;
constexpr int32_t kNameDialogTop = 204;
constexpr int32_t kNameDialogWidth = 360;

// A thing of the mini-game: its colour, and the middle of the suitcase that holds it.
struct Thing {
    const char* name;
    uint32_t colour;
    int32_t luggageX;
    int32_t luggageY;
};
constexpr Thing kThings[] = {
        {"hat", 0x404040, 300, 420}, {"umbrella", 0xc03060, 460, 450}, {"teddy", 0xa07040, 620, 420}};
// Sizes: a wish icon on a panel is a disc of 56 pixels, a dropped thing one of 40, the thing
// lying in its suitcase one of 32.
constexpr int32_t kIconSize = 56;
constexpr int32_t kDropSize = 40;
constexpr int32_t kSizeSlack = 6;
// A panel stands at the left edge once it has slid in; its icon's middle is 150 pixels in.
constexpr int32_t kWishIconX = 150;
// The platform the things drop on, above the HUD.
constexpr int32_t kFieldTop = 80;
constexpr int32_t kFieldBottom = 655;
// Where the pointer rests between presses: the platform right of the travellers, clear of
// everything pressed or picked up; and where a click reaches the board's dialog and nothing else.
constexpr int32_t kRestX = 990;
constexpr int32_t kRestY = 400;
constexpr int32_t kBoardDialogClickX = 960;
constexpr int32_t kBoardDialogClickY = 250;
// A suitcase is pressed again when the wish for its thing stays this long (its worker may have
// walked to it while another thing was wished).
constexpr auto kPressAgain = 8s;

bool Sized(const Blob& blob, int32_t size) {
    return std::abs(blob.Width() - size) <= kSizeSlack && std::abs(blob.Height() - size) <= kSizeSlack;
}

// The glyphs of an image font as tools/demo/make_fonts describes them: each character's place on
// the glyph sheet, its advance and drawing offset, and the kerning of pairs.
struct Glyph {
    int32_t sheetX = 0;
    int32_t sheetY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

struct FontSheet {
    int32_t ascent = 0;
    std::map<char, Glyph> glyphs;
    std::map<std::string, int32_t> kerning;
    std::optional<Screenshot> alpha;  // the sheet's alpha in the red channel
};

// The numbers of a list "(1, -2, (3, 4))", flattened, from the bracket at or after from.
std::vector<int32_t> Numbers(const std::string& text, size_t from, size_t* end) {
    std::vector<int32_t> numbers;
    size_t at = text.find('(', from);
    int32_t depth = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                break;
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            char* after = nullptr;
            numbers.push_back(static_cast<int32_t>(std::strtol(text.c_str() + at, &after, 10)));
            at = static_cast<size_t>(after - text.c_str()) - 1;
        }
    }
    if (end != nullptr) {
        *end = at;
    }
    return numbers;
}

// The quoted words of a list "('a', 'bc', '')": a word of two quotes alone is the quote itself.
std::vector<std::string> Quoted(const std::string& text, size_t from, size_t* end) {
    std::vector<std::string> words;
    const size_t open = text.find('(', from);
    if (open == std::string::npos) {
        return words;
    }
    size_t at = open + 1;
    while (at < text.size() && text[at] != ')') {
        if (text[at] != '\'') {
            ++at;
            continue;
        }
        if (text.compare(at, 2, "''") == 0 && (text[at + 2] == ',' || text[at + 2] == ')')) {
            words.emplace_back("'");
            at += 2;
            continue;
        }
        const size_t close = text.find('\'', at + 2);
        if (close == std::string::npos) {
            break;
        }
        words.push_back(text.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    if (end != nullptr) {
        *end = at;
    }
    return words;
}

// The list defined under the name ("Define Widths0 (...)").
size_t Definition(const std::string& text, const std::string& name) {
    const size_t at = text.find(name + " (");
    return at == std::string::npos ? std::string::npos : at + name.size();
}

std::optional<FontSheet> ReadFontSheet(const std::filesystem::path& descriptor, const std::filesystem::path& sheet) {
    const std::string text = ReadFile(descriptor);
    FontSheet font;
    const size_t ascent = text.find("LayerSetAscent Main ");
    if (ascent == std::string::npos) {
        return std::nullopt;
    }
    font.ascent = std::atoi(text.c_str() + ascent + std::string("LayerSetAscent Main ").size());
    for (int32_t block = 0;; ++block) {
        const std::string number = std::to_string(block);
        const size_t chars = Definition(text, "Define Chars" + number);
        const size_t rects = Definition(text, "CreateHorzSpanRectList Rects" + number);
        const size_t widths = Definition(text, "Define Widths" + number);
        const size_t offsets = Definition(text, "Define Offsets" + number);
        if (chars == std::string::npos || rects == std::string::npos || widths == std::string::npos ||
            offsets == std::string::npos) {
            break;
        }
        const std::vector<std::string> names = Quoted(text, chars, nullptr);
        size_t startEnd = 0;
        const std::vector<int32_t> start = Numbers(text, rects, &startEnd);
        const std::vector<int32_t> spans = Numbers(text, startEnd + 1, nullptr);
        const std::vector<int32_t> advances = Numbers(text, widths, nullptr);
        const std::vector<int32_t> shifts = Numbers(text, offsets, nullptr);
        if (start.size() != 4 || spans.size() != names.size() || advances.size() != names.size() ||
            shifts.size() != 2 * names.size()) {
            return std::nullopt;
        }
        int32_t x = start[0];
        for (size_t index = 0; index < names.size(); ++index) {
            if (names[index].size() != 1) {
                return std::nullopt;
            }
            font.glyphs[names[index][0]] = Glyph{
                    x, start[1], spans[index], start[3], advances[index], shifts[2 * index], shifts[2 * index + 1]};
            x += spans[index];
        }
    }
    for (size_t at = text.find("LayerSetKerningPairs Main"); at != std::string::npos;
         at = text.find("LayerSetKerningPairs Main", at + 1)) {
        size_t pairsEnd = 0;
        const std::vector<std::string> pairs = Quoted(text, at, &pairsEnd);
        const std::vector<int32_t> amounts = Numbers(text, pairsEnd + 1, nullptr);
        for (size_t index = 0; index < pairs.size() && index < amounts.size(); ++index) {
            font.kerning[pairs[index]] = amounts[index];
        }
    }
    const ToolResult alpha = RunTool({"convert", "-quiet", sheet.string(), "-alpha", "extract", "ppm:-"});
    if (alpha.status != 0 || font.glyphs.empty()) {
        return std::nullopt;
    }
    font.alpha = Screenshot::ReadPpm(alpha.output);
    return font.alpha.has_value() ? std::optional<FontSheet>(std::move(font)) : std::nullopt;
}

// A line written with the font: which pixels of a box as high as the font's glyphs are mostly
// covered, row by row, and the line's advance.
struct LineMask {
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;
    std::vector<bool> lit;
    size_t count = 0;
    // The columns of each character drawn: from, past the last.
    std::vector<std::pair<int32_t, int32_t>> characters;
};

LineMask Render(const FontSheet& font, const std::string& line) {
    LineMask mask;
    int32_t pen = 0;
    int32_t height = 0;
    std::vector<std::pair<int32_t, const Glyph*>> placed;
    for (size_t index = 0; index < line.size(); ++index) {
        const auto glyph = font.glyphs.find(line[index]);
        if (glyph == font.glyphs.end()) {
            continue;
        }
        placed.emplace_back(pen + glyph->second.offsetX, &glyph->second);
        height = std::max(height, glyph->second.height + glyph->second.offsetY);
        pen += glyph->second.advance;
        if (index + 1 < line.size()) {
            const auto kern = font.kerning.find(line.substr(index, 2));
            pen += kern != font.kerning.end() ? kern->second : 0;
        }
    }
    mask.advance = pen;
    // One pixel of room on the left for the glyphs drawn a pixel before their pen.
    mask.width = pen + 2;
    mask.height = height;
    mask.lit.assign(static_cast<size_t>(mask.width * mask.height), false);
    for (const auto& [left, glyph] : placed) {
        // A glyph drawn before the pen's start or past the line's advance is cut at the box.
        mask.characters.emplace_back(std::clamp(left + 1, 0, mask.width),
                                     std::clamp(left + 1 + glyph->width, 0, mask.width));
        for (int32_t y = 0; y < glyph->height; ++y) {
            for (int32_t x = 0; x < glyph->width; ++x) {
                const int32_t column = left + 1 + x;
                const int32_t row = y + glyph->offsetY;
                if (column < 0 || column >= mask.width || row < 0 || row >= mask.height) {
                    continue;
                }
                if (((font.alpha->Pixel(glyph->sheetX + x, glyph->sheetY + y) >> 16) & 0xffu) > 127) {
                    mask.lit[static_cast<size_t>(row * mask.width + column)] = true;
                }
            }
        }
    }
    mask.count = static_cast<size_t>(std::count(mask.lit.begin(), mask.lit.end(), true));
    return mask;
}

// White writing over the dark band: bright and without the yellow of the dialog's picture.
bool Written(uint32_t pixel) {
    constexpr int32_t kBright = 0xa0;
    constexpr int32_t kGrey = 0x20;
    const int32_t red = static_cast<int32_t>((pixel >> 16) & 0xffu);
    const int32_t green = static_cast<int32_t>((pixel >> 8) & 0xffu);
    const int32_t blue = static_cast<int32_t>(pixel & 0xffu);
    return std::min({red, green, blue}) >= kBright && red - blue < kGrey;
}

// The pixels that differ between the line and the screen with the line's box at (left, top), in
// the columns from and past the last given, stopping past enough.
size_t Mismatch(const Screenshot& shot, const LineMask& mask, int32_t left, int32_t top, int32_t from, int32_t to,
                size_t enough) {
    size_t mismatch = 0;
    for (int32_t y = 0; y < mask.height && mismatch <= enough; ++y) {
        for (int32_t x = from; x < to; ++x) {
            if (mask.lit[static_cast<size_t>(y * mask.width + x)] != Written(shot.Pixel(left + x, top + y))) {
                ++mismatch;
            }
        }
    }
    return mismatch;
}

// Where the line's box fits the screen best, among the places it may start at; and how many
// pixels differ there.
struct Fit {
    int32_t left = 0;
    int32_t top = 0;
    size_t mismatch = 0;
};

Fit BestFit(const Screenshot& shot, const LineMask& mask, int32_t fromX, int32_t toX, int32_t fromY, int32_t toY) {
    Fit best{fromX, fromY, static_cast<size_t>(mask.width * mask.height) + 1};
    for (int32_t top = fromY; top <= toY; ++top) {
        for (int32_t left = fromX; left <= toX; ++left) {
            const size_t mismatch = Mismatch(shot, mask, left, top, 0, mask.width, best.mismatch);
            if (mismatch < best.mismatch) {
                best = Fit{left, top, mismatch};
            }
        }
    }
    return best;
}

}  // namespace

std::vector<Blob> FindBlobs(const Screenshot& shot, uint32_t colour) {
    constexpr int32_t kTolerance = 6;
    constexpr size_t kFewestPixels = 12;
    const int32_t width = shot.width();
    const int32_t height = shot.height();
    std::vector<bool> seen(static_cast<size_t>(width * height), false);
    std::vector<Blob> blobs;
    std::vector<std::pair<int32_t, int32_t>> stack;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (seen[static_cast<size_t>(y * width + x)] || !shot.Shows(x, y, colour, kTolerance)) {
                continue;
            }
            Blob blob{x, y, x, y};
            size_t pixels = 0;
            stack.assign(1, {x, y});
            seen[static_cast<size_t>(y * width + x)] = true;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++pixels;
                blob = Blob{std::min(blob.left, px), std::min(blob.top, py), std::max(blob.right, px),
                            std::max(blob.bottom, py)};
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int32_t nx = px + dx;
                    const int32_t ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[static_cast<size_t>(ny * width + nx)] ||
                        !shot.Shows(nx, ny, colour, kTolerance)) {
                        continue;
                    }
                    seen[static_cast<size_t>(ny * width + nx)] = true;
                    stack.emplace_back(nx, ny);
                }
            }
            if (pixels >= kFewestPixels) {
                blobs.push_back(blob);
            }
        }
    }
    return blobs;
}

bool ShowsTheNameDialog(const Screenshot& shot) {
    // Left of it and above it the larger difficulty dialog would show.
    return ShowsAt(shot, 345, 220, kUserDialog) && ShowsAt(shot, 680, 490, kUserDialog) &&
           !ShowsAt(shot, 230, 140, kUserDialog) && !ShowsAt(shot, 290, 120, kUserDialog) && !ShowsTheMayorsWords(shot);
}

std::string CompareTheNamePrompt(const Screenshot& shot, const std::filesystem::path& program) {
    // Centred on the dialog's line 57: its top lies well inside the band below the dialog's title.
    return CompareCentredLine(shot, program, "mainmenufont", kNameDialogLeft + kNameDialogWidth / 2,
                              kNameDialogTop + 30, kNameDialogTop + 80, "Enter your name", true);
}

std::string CompareTheTypedName(const Screenshot& shot, const std::filesystem::path& program, const std::string& name) {
    // The box's text starts 4 pixels inside it, at the dialog's line 102.
    return CompareCentredLine(shot, program, "simplefont", kNameDialogLeft + kNameDialogWidth / 2 + 4,
                              kNameDialogTop + 95, kNameDialogTop + 130, name);
}

bool ShowsTheCancelDisabled(const Screenshot& shot) {
    // The button's grey picture, half clear, over the dialog; inside its frame, left of its label.
    constexpr uint32_t kGreyedButton = 0x4f4840;
    constexpr int32_t kCancelLeft = kNameDialogLeft + kNameDialogWidth / 2 - 80;
    constexpr int32_t kCancelTop = kNameDialogTop + 300 - 96;
    return ShowsAt(shot, kCancelLeft + 6, kCancelTop + 10, kGreyedButton) &&
           ShowsAt(shot, kCancelLeft + 12, kCancelTop + 34, kGreyedButton);
}

bool ShowsTheDifficultyDialog(const Screenshot& shot) {
    // The dialog left of and above the name dialog's place, its far corner, and the normal
    // choice's own colour at its left, clear of its description.
    constexpr uint32_t kChoice = 0xd8c898;
    return ShowsAt(shot, 290, 120, kUserDialog) && ShowsAt(shot, 740, 590, kUserDialog) &&
           ShowsAt(shot, 316, 360, kChoice) && ShowsAt(shot, 316, 480, kChoice);
}

bool PlayLevelZeroUntilTheMayor(const GameProcess& game, std::chrono::seconds limit, const std::string& failureShot) {
    const GameDeadline deadline(game, limit);
    std::map<std::string, Clock::time_point> pressed;
    Clock::time_point introductionPressed{};
    game.MovePointer(kRestX, kRestY);
    while (!deadline.Passed()) {
        const std::optional<Screenshot> shot = game.TakeScreenshot();
        if (!shot.has_value()) {
            std::this_thread::sleep_for(200ms);
            continue;
        }
        if (ShowsTheMayorsWords(*shot)) {
            return true;
        }
        // The introduction's arrow points at the first suitcase, which holds the first wish: a
        // press there first shows the phrase whole and ends it, then ends the phrase that waits
        // for it and reaches the suitcase.
        if (ShowsTheIntroduction(*shot)) {
            if (Clock::now() - introductionPressed > 1500ms) {
                ClickAndLeave(game, kThings[0].luggageX, kThings[0].luggageY, kRestX, kRestY);
                introductionPressed = Clock::now();
                pressed[kThings[0].name] = introductionPressed;
            } else {
                std::this_thread::sleep_for(200ms);
            }
            continue;
        }
        bool acted = false;
        for (const Thing& thing : kThings) {
            const std::vector<Blob> blobs = FindBlobs(*shot, thing.colour);
            for (const Blob& blob : blobs) {
                if (Sized(blob, kDropSize) && blob.CentreY() > kFieldTop && blob.CentreY() < kFieldBottom) {
                    game.MovePointer(kRestX, kRestY);
                    game.MovePointer(blob.CentreX(), blob.CentreY());
                    std::this_thread::sleep_for(100ms);
                    acted = true;
                }
            }
            const bool wished = std::any_of(blobs.begin(), blobs.end(), [](const Blob& blob) {
                return Sized(blob, kIconSize) && std::abs(blob.CentreX() - kWishIconX) <= kSizeSlack;
            });
            const auto last = pressed.find(thing.name);
            if (wished && (last == pressed.end() || Clock::now() - last->second > kPressAgain)) {
                ClickAndLeave(game, thing.luggageX, thing.luggageY, kRestX, kRestY);
                pressed[thing.name] = Clock::now();
                acted = true;
            }
        }
        if (!acted) {
            std::this_thread::sleep_for(200ms);
        }
    }
    Keep(game, failureShot);
    return false;
}

bool ListenToTheMayorUntilTheNameDialog(const GameProcess& game, std::chrono::seconds limit) {
    const GameDeadline deadline(game, limit);
    Clock::time_point clicked{};
    int32_t clicks = 0;
    while (!deadline.Passed()) {
        const std::optional<Screenshot> shot = game.TakeScreenshot();
        if (shot.has_value() && ShowsTheNameDialog(*shot)) {
            return true;
        }
        // Each click shows the phrase whole or ends it; the clicks alternate between two points
        // clear of the name dialog, so that each comes with a motion of the pointer.
        if (shot.has_value() && ShowsTheMayorsWords(*shot) && Clock::now() - clicked > 1s) {
            game.Click(kBoardDialogClickX + (clicks % 2) * 20, kBoardDialogClickY);
            ++clicks;
            clicked = Clock::now();
        }
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

std::string CompareCaption(const Screenshot& shot, const std::filesystem::path& program, int32_t dialogLeft,
                           int32_t dialogTop, int32_t dialogWidth, int32_t dialogHeight,
                           const std::vector<std::string>& lines) {
    std::string differences;
    for (const std::string& line : lines) {
        differences += CompareCentredLine(shot, program, "simplefont", dialogLeft + dialogWidth / 2, dialogTop,
                                          dialogTop + dialogHeight, line);
    }
    return differences;
}

std::string CompareCentredLine(const Screenshot& shot, const std::filesystem::path& program, const std::string& font,
                               int32_t centreX, int32_t top, int32_t bottom, const std::string& line,
                               bool wordWrapped) {
    const std::optional<FontSheet> sheet =
            ReadFontSheet(program / ("fonts/" + font + ".txt"), program / ("fonts/" + font + ".png"));
    if (!sheet.has_value()) {
        return "the font " + font + " cannot be read from " + program.string() + "\n";
    }
    const LineMask mask = Render(*sheet, line);
    if (mask.count == 0) {
        return "\"" + line + "\": nothing to write\n";
    }
    // Centred within a few pixels; its top anywhere in the band.
    const int32_t left = centreX - mask.advance / 2 - 1;
    const Fit fit = BestFit(shot, mask, left - 3, left + 3, top, std::max(top, bottom - mask.height));
    // Pixels half covered by a glyph may round either way, but each character has to show its own
    // shape.
    std::string wrong;
    for (size_t index = 0; index < mask.characters.size(); ++index) {
        const auto [from, to] = mask.characters[index];
        if (wordWrapped && index + 1 < line.size() && line[index + 1] == ' ') {
            continue;
        }
        size_t written = 0;
        for (int32_t y = 0; y < mask.height; ++y) {
            for (int32_t x = from; x < to; ++x) {
                written += mask.lit[static_cast<size_t>(y * mask.width + x)] ? 1 : 0;
            }
        }
        const size_t allowed = std::max<size_t>(written / 4, 3);
        if (Mismatch(shot, mask, fit.left, fit.top, from, to, allowed) > allowed) {
            wrong += " " + std::to_string(index);
        }
    }
    if (wrong.empty()) {
        return "";
    }
    return "\"" + line + "\" at (" + std::to_string(fit.left) + ", " + std::to_string(fit.top) + "): the characters" +
           wrong + " differ (" + std::to_string(fit.mismatch) + " of " + std::to_string(mask.count) + " pixels)\n";
}

}  // namespace e2e
