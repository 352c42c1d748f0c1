// The set-up of the software device's presenter on a 1024 x 768 window, to its first frame shown:
// making the SDL presenter and presenting one frame (under Xvfb, whose OpenGL draws in software,
// through the window's own surface), against a plain SDL2 program doing the same with
// SDL_GetWindowSurface, SDL_ConvertPixels and SDL_UpdateWindowSurface, in one run. The window is
// made and destroyed outside the timed part on both sides. Beside them, for the record, the
// presenter forced the other way, through an accelerated SDL renderer (llvmpipe here), which is
// our own code and no peer. "matches" is 1 when the pixel read back from the window is the
// frame's. Needs a display (run it under xvfb-run).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "platform/d3d/SdlPresenter.h"
#include "platform/window/OpenGLDriverQuery.h"
#include "platform/window/SdlWindowBackend.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

namespace {

using namespace platform;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr char16_t kClass[] = u"presenter set-up bench";
constexpr uint32_t kColor = 0x00336699u;

const std::vector<uint32_t>& frame() {
    static const std::vector<uint32_t> words(static_cast<size_t>(kWidth) * kHeight, kColor);
    return words;
}

d3d::FrameView frameView() {
    d3d::FrameView view;
    view.format = d3d::Format::x8r8g8b8;
    view.width = kWidth;
    view.height = kHeight;
    view.pitch = kWidth * 4;
    view.bits = reinterpret_cast<const uint8_t*>(frame().data());
    return view;
}

LResult ignoreMessages(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    return WindowSystem::current().defWindowProc(window, message, wParam, lParam);
}

WindowHandle makeWindow() {
    WindowCreation creation;
    creation.className = kClass;
    creation.title = u"presenter set-up";
    creation.style = WS_POPUP | WS_VISIBLE;
    creation.width = kWidth;
    creation.height = kHeight;
    creation.surface = SurfaceKind::presenter;
    return WindowSystem::current().createWindow(creation);
}

uint32_t shownPixel(SDL_Surface* shown) {
    uint32_t pixel = 0;
    if (shown != nullptr) {
        SDL_ConvertPixels(1, 1, shown->format->format, shown->pixels, shown->pitch, SDL_PIXELFORMAT_ARGB8888, &pixel,
                          4);
    }
    return pixel & 0x00FFFFFFu;
}

double secondsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void ours(benchmark::State& state, bool windowSurface) {
    const std::optional<bool> previous = forceWindowSurfacePresenting(windowSurface);
    bool matches = true;
    for (auto _ : state) {
        const WindowHandle window = makeWindow();
        if (window == nullptr) {
            state.SkipWithError("no window (run under xvfb-run)");
            break;
        }
        const auto begin = std::chrono::steady_clock::now();
        std::unique_ptr<d3d::Presenter> presenter = d3d::makeSdlPresenter(window);
        const bool shown = presenter != nullptr && presenter->present(frameView(), false);
        state.SetIterationTime(secondsSince(begin));
        if (windowSurface) {
            matches = matches && shown &&
                      shownPixel(static_cast<d3d::SdlPresenter&>(*presenter).getWindowSurface()) == kColor;
        } else {
            matches = matches && shown;
        }
        presenter.reset();
        WindowSystem::current().destroyWindow(window);
    }
    forceWindowSurfacePresenting(previous);
    state.counters["matches"] = matches ? 1 : 0;
}

void oursWindowSurface(benchmark::State& state) {
    ours(state, true);
}

void oursAcceleratedRenderer(benchmark::State& state) {
    ours(state, false);
}

void peerWindowSurface(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool matches = true;
    for (auto _ : state) {
        SDL_Window* const window =
                SDL_CreateWindow("presenter set-up peer", 0, 0, kWidth, kHeight, SDL_WINDOW_BORDERLESS);
        if (window == nullptr) {
            state.SkipWithError("no window (run under xvfb-run)");
            break;
        }
        const auto begin = std::chrono::steady_clock::now();
        SDL_Surface* const shown = SDL_GetWindowSurface(window);
        bool done = shown != nullptr &&
                    SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_RGB888, frame().data(), kWidth * 4,
                                      shown->format->format, shown->pixels, shown->pitch) == 0;
        done = done && SDL_UpdateWindowSurface(window) == 0;
        state.SetIterationTime(secondsSince(begin));
        matches = matches && done && shownPixel(shown) == kColor;
        SDL_DestroyWindow(window);
    }
    state.counters["matches"] = matches ? 1 : 0;
}

}  // namespace

BENCHMARK(oursWindowSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(peerWindowSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(oursAcceleratedRenderer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        std::printf("PresenterSetUpBench: no display here (run it under xvfb-run); skipped\n");
        return 0;
    }
    WindowSystem& system = WindowSystem::current();
    if (!system.registerClass(WindowClass{kClass, 0, ignoreMessages})) {
        std::printf("PresenterSetUpBench: the window class was refused; skipped\n");
        return 0;
    }
    const int status = bench::runWithRatios(
            argc, argv,
            {{"oursWindowSurface/iterations:20/manual_time", "peerWindowSurface/iterations:20/manual_time", 1.2,
              "SDL_GetWindowSurface, SDL_ConvertPixels and SDL_UpdateWindowSurface"},
             {"oursAcceleratedRenderer/iterations:5/manual_time", "peerWindowSurface/iterations:20/manual_time", 0,
              "our presenter through an accelerated SDL renderer, not a peer"}});
    system.unregisterClass(kClass);
    return status;
}
