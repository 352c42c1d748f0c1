// The widget tree against Dear ImGui, on the same layout: N containers of 100 buttons side by
// side, 1,000 buttons for N = 10 (a grid of 4 x 25 buttons per container, 25 x 30 pixels each at
// N = 10, narrower as N grows), each labelled "B<index>".
//
// "Frame" is one update and one draw of the whole tree through the widget manager: every
// container marks itself dirty at every update, so every button is drawn (a bevelled face and its
// label in the default font) through the drawing context onto the recording back end with its
// logs muted, so that nothing below the engine's interfaces is timed ("engine_calls" is the number
// of engine calls one frame makes). "Walk" is the same tree of plain widgets that draw nothing:
// the traversals' own cost. "Mouse moves" is 10,000 mouse moves through the manager's hit test
// and over-widget handling. "ImGui frame" is Dear ImGui building and hovering the same buttons in
// one frame, with no renderer (NewFrame, Button and IsItemHovered for each, Render): ImGui finds
// the hovered button once per frame, so one of its frames stands against one frame and one mouse
// move of the tree.
//
// Run at N = 10, 20 and 40, each prints its growth against the button count; the aim is the same
// order of magnitude as ImGui and no quadratic growth. "matches" is 1 when, for 1,000 mouse
// positions, the widget the manager finds is the button ImGui reports hovered (or both none).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "BenchRatio.h"
#include "BenchTextState.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/widgets/ButtonWidget.h"
#include "framework/ui/widgets/WidgetManager.h"
#include "support/CallLog.h"
#include "support/FakeWindow.h"
#include "support/RecordingApp.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"

namespace {

constexpr int32_t kPerContainer = 100;
constexpr int32_t kColumnsPerContainer = 4;
constexpr int32_t kRows = 25;
constexpr int32_t kButtonHeight = 30;
constexpr int32_t kGridWidth = 1000;
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr int32_t kMouseMoves = 10000;
constexpr int32_t kCheckedPositions = 1000;

// Where button i of the whole grid lies on the screen, and its place in its container.
struct Layout {
    explicit Layout(int32_t containers)
        : containers(containers), buttonWidth(kGridWidth / (containers * kColumnsPerContainer)) {}

    int32_t Count() const { return containers * kPerContainer; }
    int32_t ContainerWidth() const { return kColumnsPerContainer * buttonWidth; }
    // Within its container.
    Lark::Rect Local(int32_t index) const {
        const int32_t inContainer = index % kPerContainer;
        return Lark::Rect{inContainer % kColumnsPerContainer * buttonWidth,
                          inContainer / kColumnsPerContainer * kButtonHeight, buttonWidth, kButtonHeight};
    }
    Lark::Rect Screen(int32_t index) const {
        const Lark::Rect local = Local(index);
        return Lark::Rect{index / kPerContainer * ContainerWidth() + local.x, local.y, local.width, local.height};
    }

    int32_t containers;
    int32_t buttonWidth;
};

std::string labelOf(int32_t index) {
    std::string label = "B";
    label += std::to_string(index);
    return label;
}

// Mouse positions over the screen, the same on every run.
std::vector<Lark::Point> mousePositions(int32_t count) {
    std::vector<Lark::Point> positions;
    uint32_t state = 2024;
    for (int32_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const auto x = static_cast<int32_t>((state >> 8) % kScreenWidth);
        state = state * 1664525u + 1013904223u;
        const auto y = static_cast<int32_t>((state >> 8) % kScreenHeight);
        positions.push_back(Lark::Point{x, y});
    }
    return positions;
}

// The tree: a manager of the recording application with N containers (dirty at every update) of
// 100 buttons, or of 100 plain widgets.
struct TreeScene {
    TreeScene(int32_t containers, bool buttons) : layout(containers) {
        manager.Resize(Lark::Rect{0, 0, kScreenWidth, kScreenHeight}, Lark::Rect{0, 0, kScreenWidth, kScreenHeight});
        for (int32_t c = 0; c < containers; ++c) {
            auto container = std::make_unique<Lark::Widget>();
            container->Resize(c * layout.ContainerWidth(), 0, layout.ContainerWidth(), kRows * kButtonHeight);
            container->SetFlagModifiers(Lark::FlagModifiers{Lark::WidgetFlags::DirtyEveryUpdate, 0});
            manager.AddWidget(container.get());
            for (int32_t i = c * kPerContainer; i < (c + 1) * kPerContainer; ++i) {
                std::unique_ptr<Lark::Widget> widget;
                if (buttons) {
                    auto button = std::make_unique<Lark::ButtonWidget>(i, nullptr);
                    button->SetLabel(Lark::WidenString(labelOf(i)));
                    widget = std::move(button);
                } else {
                    widget = std::make_unique<Lark::Widget>();
                }
                widget->ResizeToRect(layout.Local(i));
                container->AddWidget(widget.get());
                widgets.push_back(std::move(widget));
            }
            containersMade.push_back(std::move(container));
        }
    }
    ~TreeScene() {
        manager.RemoveAllWidgets(false, true);
        widgets.clear();
        containersMade.clear();
    }
    TreeScene(const TreeScene&) = delete;
    TreeScene& operator=(const TreeScene&) = delete;

    void Frame() {
        manager.UpdateWidgets();
        manager.DrawWidgets(&g);
    }

    // The engine calls logged since the logs were last emptied.
    size_t LoggedCalls() {
        size_t count = app.fakeWindow().calls.calls().size();
        for (RecordingGraphic* const graphic : RecordingGraphic::live()) {
            count += graphic->calls.calls().size();
        }
        for (RecordingBatch* const batch : RecordingBatch::live()) {
            count += batch->calls.calls().size();
        }
        return count;
    }

    void ClearLogs() {
        app.fakeWindow().calls.clear();
        for (RecordingGraphic* const graphic : RecordingGraphic::live()) {
            graphic->calls.clear();
        }
        for (RecordingBatch* const batch : RecordingBatch::live()) {
            batch->calls.clear();
        }
    }

    // The index of the button under each position, -1 for none.
    std::vector<int32_t> Hits(const std::vector<Lark::Point>& positions) {
        std::vector<int32_t> hits;
        for (const Lark::Point& position : positions) {
            int32_t localX = 0;
            int32_t localY = 0;
            const auto* const found =
                    dynamic_cast<Lark::ButtonWidget*>(manager.FindWidgetAt(position.x, position.y, localX, localY));
            hits.push_back(found != nullptr ? found->GetId() : -1);
        }
        return hits;
    }

    Layout layout;
    RecordingApp app;
    BenchTextState text;
    Lark::WidgetManager manager{&app};
    Lark::Graphics g{nullptr};
    std::vector<std::unique_ptr<Lark::Widget>> containersMade;
    std::vector<std::unique_ptr<Lark::Widget>> widgets;
};

// Dear ImGui with its default font built and no renderer; one borderless window over the screen.
struct ImGuiScene {
    explicit ImGuiScene(int32_t containers) : layout(containers) {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kScreenWidth, kScreenHeight);
        io.DeltaTime = 1.0f / 100;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGuiStyle& style = ImGui::GetStyle();
        style.WindowPadding = ImVec2(0, 0);
        style.WindowBorderSize = 0;
        for (int32_t i = 0; i < layout.Count(); ++i) {
            labels.push_back(labelOf(i));
        }
    }
    ~ImGuiScene() { ImGui::DestroyContext(context); }
    ImGuiScene(const ImGuiScene&) = delete;
    ImGuiScene& operator=(const ImGuiScene&) = delete;

    // One frame with the mouse at the position: the index of the hovered button, -1 for none.
    int32_t Frame(const Lark::Point& mouse) {
        ImGui::GetIO().MousePos = ImVec2(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kScreenWidth, kScreenHeight));
        ImGui::Begin("buttons", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoBackground);
        int32_t hovered = -1;
        for (int32_t i = 0; i < layout.Count(); ++i) {
            const Lark::Rect place = layout.Screen(i);
            ImGui::SetCursorPos(ImVec2(static_cast<float>(place.x), static_cast<float>(place.y)));
            ImGui::Button(labels[static_cast<size_t>(i)].c_str(),
                          ImVec2(static_cast<float>(place.width), static_cast<float>(place.height)));
            if (ImGui::IsItemHovered()) {
                hovered = i;
            }
        }
        ImGui::End();
        ImGui::Render();
        return hovered;
    }

    std::vector<int32_t> Hits(const std::vector<Lark::Point>& positions) {
        std::vector<int32_t> hits;
        for (const Lark::Point& position : positions) {
            // The window under the mouse is found from the frame before: settle on it first.
            Frame(position);
            hits.push_back(Frame(position));
        }
        return hits;
    }

    Layout layout;
    ImGuiContext* context = nullptr;
    std::vector<std::string> labels;
};

// Whether the manager and ImGui find the same button under the same positions; worked out once
// per size, before a benchmark makes its own scene.
bool Agrees(int32_t containers) {
    static std::map<int32_t, bool> known;
    if (const auto found = known.find(containers); found != known.end()) {
        return found->second;
    }
    const std::vector<Lark::Point> positions = mousePositions(kCheckedPositions);
    std::vector<int32_t> ours;
    {
        TreeScene tree(containers, true);
        ours = tree.Hits(positions);
    }
    ImGuiScene imgui(containers);
    const bool agrees = ours == imgui.Hits(positions);
    known[containers] = agrees;
    return agrees;
}

void Report(benchmark::State& state, int32_t containers, int64_t perIteration, bool matches) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.SetComplexityN(containers * kPerContainer);
    state.counters["buttons"] = containers * kPerContainer;
    state.counters["matches"] = matches ? 1 : 0;
    state.SetLabel("against Dear ImGui, which draws nothing: other work");
}

void BM_WidgetTreeFrame(benchmark::State& state) {
    const auto containers = static_cast<int32_t>(state.range(0));
    const bool matches = Agrees(containers);
    TreeScene tree(containers, true);
    tree.Frame();
    tree.ClearLogs();
    tree.Frame();
    state.counters["engine_calls"] = static_cast<double>(tree.LoggedCalls());
    tree.ClearLogs();
    {
        const CallLogMute mute;
        for (auto _ : state) {
            tree.Frame();
        }
    }
    Report(state, containers, containers * kPerContainer, matches);
}

void BM_WidgetTreeWalk(benchmark::State& state) {
    const auto containers = static_cast<int32_t>(state.range(0));
    const bool matches = Agrees(containers);
    TreeScene tree(containers, false);
    const CallLogMute mute;
    for (auto _ : state) {
        tree.Frame();
    }
    Report(state, containers, containers * kPerContainer, matches);
}

void BM_WidgetTreeMouseMoves(benchmark::State& state) {
    const auto containers = static_cast<int32_t>(state.range(0));
    const bool matches = Agrees(containers);
    TreeScene tree(containers, true);
    const std::vector<Lark::Point> positions = mousePositions(kMouseMoves);
    for (auto _ : state) {
        for (const Lark::Point& position : positions) {
            tree.manager.MouseMove(position.x, position.y);
        }
        benchmark::DoNotOptimize(tree.manager.GetOverWidget());
    }
    Report(state, containers, kMouseMoves, matches);
}

void BM_ImGuiFrame(benchmark::State& state) {
    const auto containers = static_cast<int32_t>(state.range(0));
    const bool matches = Agrees(containers);
    ImGuiScene imgui(containers);
    const std::vector<Lark::Point> positions = mousePositions(kMouseMoves);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(imgui.Frame(positions[next]));
        next = (next + 1) % positions.size();
    }
    Report(state, containers, containers * kPerContainer, matches);
}

}  // namespace

BENCHMARK(BM_WidgetTreeFrame)->Arg(10)->Arg(20)->Arg(40)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidgetTreeWalk)->Arg(10)->Arg(20)->Arg(40)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidgetTreeMouseMoves)->Arg(10)->Arg(20)->Arg(40)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImGuiFrame)->Arg(10)->Arg(20)->Arg(40)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
VELLMARSH_BENCH_MAIN(
        {"BM_WidgetTreeFrame/10", "BM_ImGuiFrame/10", 10.0, "Dear ImGui, which draws nothing: does other work"},
        {"BM_WidgetTreeFrame/20", "BM_ImGuiFrame/20", 10.0, "Dear ImGui, which draws nothing: does other work"},
        {"BM_WidgetTreeFrame/40", "BM_ImGuiFrame/40", 10.0, "Dear ImGui, which draws nothing: does other work"})
