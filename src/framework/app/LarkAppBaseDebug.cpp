/*
 * Handles the debug keys, draws two text panels over the frame and saves numbered screenshots.
 * HandleDebugKey creates the shared font and graphics and changes the flags that DrawRateCounters
 * and DrawDebugOverlay read when they run; both draw nothing until font and graphics exist. A
 * screenshot first scans its folder through ScreenshotNumberCallback to find the next number, so
 * existing pictures are kept.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <string_view>

#include "engine/core/KEngineSystem.h"
#include "engine/render/KWindow.h"
#include "framework/app/LarkAppBase.h"
#include "framework/app/Profiler.h"
#include "framework/app/RateCounter.h"
#include "framework/core/Color.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/UserDataFolder.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/WidgetManager.h"

namespace Lark {

namespace {

// Engine key codes of the debug keys.
constexpr int32_t kKeyF1 = 10;
constexpr int32_t kKeyF2 = 11;
constexpr int32_t kKeyF3 = 12;
constexpr int32_t kKeyF11 = 20;

constexpr int32_t kDebugFontSize = 8;
constexpr int32_t kOverlayModes = 3;
// The image type of a PNG for KWindow::saveBackBuffer.
constexpr int32_t kImageTypePng = 3;

// The font the debug overlays are written in: Arial where it is installed, else DejaVu Sans.
std::u16string DebugFontPath() {
    const std::u16string fonts = GetFontsFolder();
    const std::u16string arial = fonts + u"arial.ttf";
    // The folder and the file name are joined as they are, so the folder text has to end with its
    // separator.
    return PathExists(arial) ? arial : fonts + u"dejavu/DejaVuSans.ttf";
}

// The local time as ctime writes it, without the line feed: "Wed Jun  9 04:26:40 2010".
std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one; when it fails the text
    // is left empty.
    if (localtime_r(&now, &local) == nullptr) {
        return {};
    }
    std::array<char, 64> text{};
    // The %e pads a one-digit day with a space, as ctime does. strftime returns 0 if the text does
    // not fit, which gives an empty string.
    const size_t length = std::strftime(text.data(), text.size(), "%a %b %e %H:%M:%S %Y", &local);
    return std::string(text.data(), length);
}

const char* RendererLabel(int32_t rendererType) {
    switch (rendererType) {
        case 3:
            return "DX9";
        case 0:
            return "DX8";
        case 1:
            return "OpenGL";
        default:
            return "";
    }
}

}  // namespace

// Returns true when the key is used up, and DispatchEvent then keeps it from the widgets.
bool LarkAppBase::HandleDebugKey(int32_t engineKey) {
    if (!debugKeysEnabled) {
        return false;
    }
    // Runs for any key while debug keys are enabled, so the font and graphics exist before a flag
    // below can ask for them.
    MakeDebugTools();
    switch (engineKey) {
        case kKeyF1:
            // Steps through 0 (off), 1 (bottom of the screen) and 2 (top), then back: (2 + 1) % 3
            // is 0.
            debugOverlayMode = (debugOverlayMode + 1) % kOverlayModes;
            return true;
        case kKeyF2:
            // The same key starts and stops the profiler; it is stopped before the report is read
            // and shown.
            if (IsProfilerEnabled()) {
                StopProfiler();
                KEngineSystem::showMessageBox("Perf Results", GetProfilerReport().c_str());
            } else {
                StartProfiler();
            }
            return true;
        case kKeyF3:
            showRateCounters = !showRateCounters;
            return true;
        case kKeyF11:
            SaveScreenshot();
            // Returning false lets the key travel on to the widgets after the picture is taken.
            return false;
        default:
            return false;
    }
}

bool LarkAppBase::MakeDebugTools() {
    // The font is made first because the graphics object is given it below. Both are kept in
    // globals, so later calls find them and create nothing.
    if (gDebugFont == nullptr) {
        gDebugFont = new LarkFont(DebugFontPath());
        gDebugFont->SetSize(kDebugFontSize);
    }
    if (gDebugGraphics == nullptr) {
        gDebugGraphics = new Graphics(nullptr);
        gDebugGraphics->SetFont(gDebugFont);
    }
    return true;
}

void LarkAppBase::DrawRateCounters() {
    if (!showRateCounters || gDebugFont == nullptr || gDebugGraphics == nullptr) {
        return;
    }
    WidgetManager* const manager = GetWidgetManager();
    // Without a widget manager the position is written as 0 0.
    const int32_t mouseX = manager != nullptr ? manager->GetLastMouseX() : 0;
    const int32_t mouseY = manager != nullptr ? manager->GetLastMouseY() : 0;
    // Four counters and the mouse position make five lines, which the 5 in boxHeight has to match
    // when a line is added or removed.
    const std::u16string text = gDrawCounter.Describe() + u"\n" + gDirtyDrawCounter.Describe() + u"\n" +
                                gUpdateCounter.Describe() + u"\n" + gFrameUpdateCounter.Describe() + u"\n" +
                                Format(u"%i %i", mouseX, mouseY);
    // The width comes from the frame update counter's line plus three spaces as a margin, not from
    // the longest of the five lines.
    const int32_t boxWidth = gDebugFont->StringWidth(gFrameUpdateCounter.Describe() + u"   ");
    const int32_t boxHeight = 5 * gDebugFont->GetLineSpacing();
    // Puts the box in the bottom right corner: with a width of 800 and a box 120 wide it starts at
    // x 680.
    const Rect box{width - boxWidth, height - boxHeight, boxWidth, boxHeight};
    gDebugGraphics->SetColor(Color::Black);
    gDebugGraphics->FillRectR(box);
    gDebugGraphics->SetColor(Color::White);
    gDebugGraphics->SetFont(gDebugFont);
    gDebugGraphics->DrawWrappedTextFit(box, text, -1, -1, true);
}

std::vector<std::u16string> LarkAppBase::GetDebugOverlayLines() {
    KWindow* const gameWindow = GetWindow();
    // Zero-filled, so that without a window it still reads as an empty string; the numbers below
    // likewise stay 0.
    std::array<char, 256> rendererName{};
    int32_t backWidth = 0;
    int32_t backHeight = 0;
    int32_t depth = 0;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    int32_t frequency = 0;
    int32_t totalMemory = 0;
    int32_t availableMemory = 0;
    if (gameWindow != nullptr) {
        backWidth = gameWindow->getWidth();
        backHeight = gameWindow->getHeight();
        depth = gameWindow->getDepth();
        desktopWidth = gameWindow->getDesktopWidth();
        desktopHeight = gameWindow->getDesktopHeight();
        frequency = gameWindow->getDisplayFrequency();
        gameWindow->getRendererName(rendererName.data(), static_cast<int32_t>(rendererName.size()));
        totalMemory = gameWindow->getTotalVideoMemory();
        availableMemory = gameWindow->getAvailableVideoMemory();
    }
    // The six hex digits between carets are colour markup for DrawColorMarkupString. In the last
    // line the total is widened to 64 bits before the subtraction, so the difference cannot
    // overflow even if the window reports odd values.
    return {
            Format(u"^FFFFFF^Game Version: %s, Current Time: %s", version, LocalTimeText()),
            Format(u"^FFFF00^%s %s", isWindowed ? "Windowed" : "Fullscreen", RendererLabel(rendererType)),
            Format(u"^FFFF00^BackBuffer: %dx%dx%d  DisplayMode: %dx%d @ %dHz", backWidth, backHeight, depth,
                   desktopWidth, desktopHeight, frequency),
            Format(u"^FF8000^%s", rendererName.data()),
            Format(u"^FF00FF^%s", KEngineSystem::getOsDescription()),
            Format(u"^00FF80^Video Memory: [%d Kb] Used / [%d Kb] Availiable",
                   static_cast<int64_t>(totalMemory) - availableMemory, availableMemory),
    };
}

void LarkAppBase::DrawDebugOverlay() {
    if (debugOverlayMode == 0 || gDebugFont == nullptr || gDebugGraphics == nullptr) {
        return;
    }
    const std::vector<std::u16string> lines = GetDebugOverlayLines();
    const int32_t lineSpacing = gDebugFont->GetLineSpacing();
    const int32_t panelHeight = static_cast<int32_t>(lines.size()) * lineSpacing;
    // Mode 1 sits at the bottom: with a height of 600 and six lines of 10 the panel starts at y
    // 540. The other mode starts at 0.
    int32_t y = debugOverlayMode == 1 ? height - panelHeight : 0;
    int32_t panelWidth = 0;
    // The widest line has to be known before the background is filled, and the background has to
    // be filled before the text, hence two passes over the lines.
    for (const std::u16string& line : lines) {
        panelWidth = std::max(panelWidth, gDebugFont->StringWidth(line));
    }
    gDebugGraphics->SetColor(Color(0, 0, 0, 128));
    gDebugGraphics->FillRect(0, y, panelWidth, panelHeight);
    gDebugGraphics->SetColor(Color::White);
    gDebugGraphics->SetFont(gDebugFont);
    for (const std::u16string& line : lines) {
        gDebugGraphics->DrawColorMarkupString(line, 0, y, Graphics::kCurrentColor);
        y += lineSpacing;
    }
}

bool ScreenshotNumberCallback(const char* name, bool isFolder, void* next) {
    constexpr std::string_view kPrefix = "image";
    int32_t* const nextNumber = static_cast<int32_t*>(next);
    if (isFolder || nextNumber == nullptr || name == nullptr || std::strncmp(name, "image", kPrefix.size()) != 0) {
        return true;
    }
    // As scanf's "%d" reads it: white space, a sign, digits. A number that does not fit, or that
    // leaves no number after it, is not counted.
    const char* digits = name + kPrefix.size();
    while (*digits == ' ' || (*digits >= '\t' && *digits <= '\r')) {
        ++digits;
    }
    // from_chars accepts a minus but not a plus, so a plus is stepped over by hand.
    if (*digits == '+') {
        ++digits;
    }
    int32_t number = 0;
    const char* const end = digits + std::strlen(digits);
    // Reading stops at the first character that is not a digit, so "12.png" gives 12. Missing
    // digits or a number too large for int32_t set an error code, and the entry is then ignored.
    const std::from_chars_result read = std::from_chars(digits, end, number);
    // INT_MAX is left out so that adding 1 cannot overflow; negative numbers fail the last test
    // because the count starts at 0.
    if (read.ec == std::errc() && number < INT_MAX && number >= *nextNumber) {
        *nextNumber = number + 1;
    }
    return true;
}

void LarkAppBase::SaveScreenshot() {
    const std::string folder = NarrowString(GetUserDataFolder()) + "_screenshots";
    // The folder has to be there before it is scanned and written to.
    MakeDirs(folder);
    SaveScreenshotIn(folder);
}

void LarkAppBase::SaveScreenshotIn(const std::string& folder) {
    KWindow* const gameWindow = GetWindow();
    if (gameWindow == nullptr) {
        return;
    }
    int32_t next = 0;
    KEngineSystem::enumerateFolder(folder.c_str(), ScreenshotNumberCallback, &next);
    // Names the scan does not read as numbers may still be taken.
    std::string path = folder + Format("/image%i.png", next);
    // Moves up one number at a time past names already in use. The bound keeps ++next from
    // overflowing, and the check after the loop keeps a picture from being overwritten if the
    // bound is reached.
    while (PathExists(path) && next < INT_MAX) {
        path = folder + Format("/image%i.png", ++next);
    }
    if (!PathExists(path)) {
        gameWindow->saveBackBuffer(path.c_str(), kImageTypePng, 0, 0);
    }
}

}  // namespace Lark
