#pragma once

#include <cstdint>
#include <string>

#include "framework/core/LarkFormat.h"

// The benchmarks' stress level: a camp in the top left corner and a grid of kGridSide x
// kGridSide path objects 50 x 36 pixels apart, each linked right, down and on every other point
// diagonally.
namespace bench {

constexpr int32_t kGridSide = 20;

// Grid point (column, row) has the id row * kGridSide + column + 1.
inline int32_t GridId(int32_t column, int32_t row) {
    return row * kGridSide + column + 1;
}

inline std::string GridObjects() {
    std::string objects = "<Object image=\"images/buildings/camp/stay/camp\" center_pos=\"40 20\"/>";
    for (int32_t row = 0; row < kGridSide; ++row) {
        for (int32_t column = 0; column < kGridSide; ++column) {
            std::string links;
            const auto link = [&links](int32_t id) {
                if (!links.empty()) {
                    links += ' ';
                }
                links += std::to_string(id);
            };
            if (column + 1 < kGridSide) {
                link(GridId(column + 1, row));
            }
            if (row + 1 < kGridSide) {
                link(GridId(column, row + 1));
            }
            if (column + 1 < kGridSide && row + 1 < kGridSide && (row + column) % 2 == 0) {
                link(GridId(column + 1, row + 1));
            }
            if (links.empty()) {
                link(GridId(column - 1, row));
            }
            objects += Lark::Format(
                    "<Object image=\"images/markers/path\" center_pos=\"%d %d\" id=\"%d\" "
                    "linked_to_id=\"%s\"/>",
                    40 + column * 50, 60 + row * 36, GridId(column, row), links.c_str());
        }
    }
    return objects;
}

// The grid's map file, as the level below names it.
constexpr const char* kGridMapPath = "data/levels/bench_grid.xml";

inline std::string GridMap() {
    return "<objects bounds=\"0 0 1024 768\">" + GridObjects() + "</objects>";
}

// A level on the grid's map; the goals element, when given, is its goals.
inline std::string GridLevel(const std::string& goals = "") {
    return std::string("<level level_type=\"game_board\" background=\"") + kGridMapPath + "\">" + goals + "</level>";
}

}  // namespace bench
