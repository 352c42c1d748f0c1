#include <algorithm>
#include <cmath>

#include "platform/d3d/AreaCopy.h"
#include "platform/d3d/Surface.h"
#include "platform/d3d/Texture.h"
#include "platform/d3d/raster/BilinearRows.h"
#include "platform/d3d/raster/FixedPoint.h"
#include "platform/d3d/raster/PixelPipeline.h"
#include "platform/d3d/raster/TexelView.h"

namespace platform::d3d {

namespace {

// Asks for the cache line that holds the byte. GCC drops a __builtin_prefetch whose address it can
// see through as code without effect, so on x86-64 the instruction is written out.
inline void prefetchLine(const uint8_t* byte) {
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*byte));
#else
    __builtin_prefetch(byte);
#endif
}

struct Corner {
    int64_t x = 0;  // snapped
    int64_t y = 0;
    double u = 0;
    double v = 0;
};

bool sameColor(const std::array<ScreenVertex, 4>& corners) {
    for (size_t i = 1; i < corners.size(); ++i) {
        for (int32_t c = 0; c < 4; ++c) {
            if (corners[i].v[static_cast<size_t>(kColorVarying + c)] !=
                corners[0].v[static_cast<size_t>(kColorVarying + c)]) {
                return false;
            }
        }
    }
    return true;
}

// Texel coordinates along one axis of the rectangle: at the centre of its first pixel, and their
// change from one pixel to the next.
struct AxisMapping {
    double first = 0;
    double step = 0;

    AxisMapping(int32_t firstPixel, int64_t from, int64_t to, double valueFrom, double valueTo, int32_t texels) {
        const double start = static_cast<double>(from) / kSubpixels;
        step = (valueTo - valueFrom) * texels / (static_cast<double>(to - from) / kSubpixels);
        first = valueFrom * texels + (firstPixel - start) * step;
    }
    AxisMapping(double firstTexel, double texelStep) : first(firstTexel), step(texelStep) {}
    double at(int32_t offset) const { return first + offset * step; }
};

}  // namespace

bool PixelPipeline::drawAxisAlignedQuad(const std::array<ScreenVertex, 4>& corners) {
    if (target == nullptr || depthTest || combiner.getActiveStages() > 1 || !sameColor(corners)) {
        return false;
    }
    std::array<Corner, 4> snapped{};
    for (size_t i = 0; i < corners.size(); ++i) {
        const ScreenVertex& vertex = corners[i];
        if (vertex.rhw != corners[0].rhw || !(std::abs(vertex.x) < kGuardBand) || !(std::abs(vertex.y) < kGuardBand)) {
            return false;
        }
        snapped[i] = Corner{snapToSubpixel(vertex.x), snapToSubpixel(vertex.y), vertex.v[kTexVarying],
                            vertex.v[kTexVarying + 1]};
    }
    // Two distinct columns and two distinct rows, each pairing present once.
    const auto [minX, maxX] = std::minmax({snapped[0].x, snapped[1].x, snapped[2].x, snapped[3].x});
    const auto [minY, maxY] = std::minmax({snapped[0].y, snapped[1].y, snapped[2].y, snapped[3].y});
    const Corner* topLeft = nullptr;
    const Corner* bottomRight = nullptr;
    int32_t found = 0;
    for (const Corner& corner : snapped) {
        if ((corner.x != minX && corner.x != maxX) || (corner.y != minY && corner.y != maxY)) {
            return false;
        }
        found |= 1 << ((corner.x == maxX ? 1 : 0) + (corner.y == maxY ? 2 : 0));
        topLeft = corner.x == minX && corner.y == minY ? &corner : topLeft;
        bottomRight = corner.x == maxX && corner.y == maxY ? &corner : bottomRight;
    }
    if (found != 15 || minX == maxX || minY == maxY) {
        return false;
    }
    const bool textured = stageReads[0];
    if (textured) {
        for (const Corner& corner : snapped) {
            const double u = corner.x == minX ? topLeft->u : bottomRight->u;
            const double v = corner.y == minY ? topLeft->v : bottomRight->v;
            if (corner.u != u || corner.v != v) {
                return false;
            }
        }
    }

    const auto x0 = static_cast<int32_t>(std::max<int64_t>(firstPixelAtOrAfter(minX), clip.left));
    const auto x1 = static_cast<int32_t>(std::min<int64_t>(firstPixelAtOrAfter(maxX), clip.right));
    const auto y0 = static_cast<int32_t>(std::max<int64_t>(firstPixelAtOrAfter(minY), clip.top));
    const auto y1 = static_cast<int32_t>(std::min<int64_t>(firstPixelAtOrAfter(maxY), clip.bottom));
    if (x0 >= x1 || y0 >= y1) {
        return true;
    }
    const int32_t count = x1 - x0;
    const uint32_t color = packVaryingColor(corners[0].v.data() + kColorVarying);
    if ((color >> 24) == 0 && combiner.keepsZeroAlpha() && writer.keepsUnderTransparent()) {
        // Blended at alpha 0 everywhere: every pixel stays as it is (a faded-out picture).
        return true;
    }
    rowColors.resize(static_cast<size_t>(count));
    if (!textured) {
        std::fill(rowColors.begin(), rowColors.end(), color);
        combiner.combine(rowColors.data(), {}, count, rowColors.data());
        for (int32_t y = y0; y < y1; ++y) {
            uint8_t* const row = writer.copies() ? targetRowReplacing(y, x0, x1) : targetRow(y);
            writer.write(rowColors.data(), nullptr, count, row + x0 * targetBytes);
        }
        return true;
    }
    drawTexturedRows(x0, x1, y0, y1, color, AxisMappingPair{topLeft->u, bottomRight->u, minX, maxX},
                     AxisMappingPair{topLeft->v, bottomRight->v, minY, maxY});
    return true;
}

void PixelPipeline::planColumns(double first, double step, int32_t count, double columnGrid) {
    const TexelView& view = samplers[0].getView();
    const TextureSampler& sampler = samplers[0];
    const bool linear = sampler.getFilter() == TextureFilter::linear;
    const AxisMapping columns{first, step};
    int32_t firstColumn = -1;
    if (columns.step == 1.0) {
        const int64_t fixed = linear ? TextureSampler::linearFixed(columns.first, columnGrid)
                                     : TextureSampler::pointIndex(columns.first, columnGrid) << 8;
        if ((fixed & 255) == 0 && fixed >= 0 && (fixed >> 8) + count <= view.width) {
            firstColumn = static_cast<int32_t>(fixed >> 8);
        }
    }
    // Linear filtering through the column tables blends the two texel rows down first, over the
    // texels the row reads, unless that span is much wider than the row (a picture shrunk far).
    int32_t downFrom = 0;
    int32_t downCount = 0;
    if (firstColumn < 0) {
        columnFirst.resize(static_cast<size_t>(count));
        columnSecond.resize(static_cast<size_t>(count));
        columnWeight.resize(static_cast<size_t>(count));
        int32_t lowest = view.width;
        int32_t highest = -1;
        for (int32_t i = 0; i < count; ++i) {
            const auto slot = static_cast<size_t>(i);
            const int64_t fixed = linear ? TextureSampler::linearFixed(columns.at(i), columnGrid)
                                         : TextureSampler::pointIndex(columns.at(i), columnGrid) << 8;
            columnFirst[slot] = TextureSampler::address(fixed >> 8, view.width, sampler.getAddressU());
            columnSecond[slot] = TextureSampler::address((fixed >> 8) + 1, view.width, sampler.getAddressU());
            columnWeight[slot] = static_cast<uint8_t>(fixed & 255);
            lowest = std::min({lowest, columnFirst[slot], columnSecond[slot]});
            highest = std::max({highest, columnFirst[slot], columnSecond[slot]});
        }
        if (linear && highest - lowest < 2 * count + 16) {
            downFrom = lowest;
            downCount = highest - lowest + 1;
            // Pixels that read neighbouring columns k and k + 1 take pair k; the others, at the
            // texture's edges, take pairs of their own after those.
            pairFirst.clear();
            pairSecond.clear();
            pairOf.resize(static_cast<size_t>(count));
            pairWeight.resize(static_cast<size_t>(count));
            const int32_t neighbourPairs = std::max(downCount - 1, 0);
            for (int32_t i = 0; i < count; ++i) {
                const auto slot = static_cast<size_t>(i);
                const int32_t firstOfPixel = columnFirst[slot] - downFrom;
                const int32_t secondOfPixel = columnSecond[slot] - downFrom;
                if (secondOfPixel == firstOfPixel + 1) {
                    pairOf[slot] = firstOfPixel;
                } else {
                    if (pairFirst.empty() || pairFirst.back() != firstOfPixel || pairSecond.back() != secondOfPixel) {
                        pairFirst.push_back(firstOfPixel);
                        pairSecond.push_back(secondOfPixel);
                    }
                    pairOf[slot] = neighbourPairs + static_cast<int32_t>(pairFirst.size()) - 1;
                }
                pairWeight[slot] = pairWeights(columnWeight[slot]);
            }
            downTexels.resize(static_cast<size_t>(downCount) * 4);
            pairTexels.resize((static_cast<size_t>(neighbourPairs) + pairFirst.size()) * 8);
        }
    }

    columnPlan = ColumnPlan{firstColumn, downFrom, downCount};
}

void PixelPipeline::drawTexturedRows(int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint32_t color,
                                     const AxisMappingPair& across, const AxisMappingPair& down) {
    const TextureSampler& sampler = samplers[0];
    const TexelView& view = sampler.getView();
    const bool linear = sampler.getFilter() == TextureFilter::linear;
    const int32_t count = x1 - x0;
    const AxisMapping columns(x0, across.from, across.to, across.valueFrom, across.valueTo, view.width);
    const AxisMapping rows(y0, down.from, down.to, down.valueFrom, down.valueTo, view.height);

    // Columns one texel apart that land on texel centres (or anywhere, for point sampling) read a
    // run of texels straight from the row; others go through a table of texels and weights.
    const double columnGrid = TextureSampler::gridFor(std::abs(columns.step));
    const double rowGrid = TextureSampler::gridFor(std::abs(rows.step));
    // The column tables depend only on where the row's pixels fall in the texture: pictures of
    // one size drawn at whole pixels share them, and keep the last quad's.
    const ColumnKey key{columns.first, columns.step, count, view.width, sampler.getAddressU(), linear};
    if (!(key == columnKey)) {
        columnKey = key;
        planColumns(columns.first, columns.step, count, columnGrid);
    }
    const int32_t firstColumn = columnPlan.firstColumn;
    const int32_t downFrom = columnPlan.downFrom;
    const int32_t downCount = columnPlan.downCount;

    rowTexels.resize(static_cast<size_t>(count));
    const bool modulate = combiner.isModulateOnly() && color != 0xFFFFFFFFu;
    const bool combined = !combiner.isModulateOnly();
    // Texels that land unchanged: copied, or blended over the target where every texel of the
    // row is opaque, which replaces the pixel with the texel all the same.
    const bool unchanged = !modulate && !combined;
    const bool copies = unchanged && writer.copies();
    const bool replacesUnderOpaque = unchanged && writer.replacesUnderOpaque();
    // A picture laid straight over an area (a full-screen background, a finished frame drawn onto
    // the back buffer): where the target still holds what the same picture, unchanged, laid the
    // same way there before, its pixels are already those the rows would write.
    AreaCopy areaCopy;
    if (replacesUnderOpaque && firstColumn >= 0 && rows.step == 1.0) {
        const Surface& level = textures[0]->level(0);
        areaCopy =
                AreaCopy{level.getSerial(),   level.getContentStamp(), columns.first,         columns.step, rows.first,
                         rows.step,           sampler.getAddressU(),   sampler.getAddressV(), linear,       !copies,
                         Rect{x0, y0, x1, y1}};
    }
    const bool laidAlready = target->holdsAreaCopy(areaCopy);
    if (laidAlready && target->keepAreaAsDrawn(Rect{x0, y0, x1, y1})) {
        // Every row already holds what it would be given, and nothing deferred reaches into them.
        return;
    }
    bool copiedStraight = areaCopy.source != 0;
    // Each row of the target is asked for a row ahead, so that its lines are on their way while
    // the row before is filtered, and do not stall the blend that reads them.
    const int32_t rowBytes = count * targetBytes;
    const auto prefetchRow = [&](int32_t y) {
        const uint8_t* const start = target->rowAddress(static_cast<uint32_t>(y)) + x0 * targetBytes;
        for (int32_t offset = 0; offset < rowBytes; offset += 64) {
            prefetchLine(start + offset);
        }
        prefetchLine(start + rowBytes - 1);
    };
    if (!laidAlready) {
        prefetchRow(y0);
    }
    for (int32_t y = y0; y < y1; ++y) {
        if (y + 1 < y1 && !laidAlready) {
            prefetchRow(y + 1);
        }
        const double t = rows.at(y - y0);
        const int64_t fixed =
                linear ? TextureSampler::linearFixed(t, rowGrid) : TextureSampler::pointIndex(t, rowGrid) << 8;
        const int32_t row0 = TextureSampler::address(fixed >> 8, view.height, sampler.getAddressV());
        const int32_t row1 = TextureSampler::address((fixed >> 8) + 1, view.height, sampler.getAddressV());
        const auto rowWeight = static_cast<uint32_t>(fixed & 255);
        const uint32_t* const first = view.texels + static_cast<size_t>(row0) * static_cast<size_t>(view.pitch);
        const uint32_t* const second = view.texels + static_cast<size_t>(row1) * static_cast<size_t>(view.pitch);
        const uint32_t* texels = rowTexels.data();
        if (laidAlready && target->keepRowAsDrawn(static_cast<uint32_t>(y), x0, x1)) {
            continue;
        }
        if (firstColumn >= 0 && rowWeight == 0 &&
            (copies || laidAlready ||
             (replacesUnderOpaque && texelsAreOpaque(first + firstColumn, count, view.alphaOr)))) {
            // Texels straight onto the target, as an opaque picture at whole pixels lands.
            writer.copyTexels(first + firstColumn, view.alphaOr, count,
                              targetRowReplacing(y, x0, x1) + x0 * targetBytes);
            continue;
        }
        copiedStraight = false;
        if (firstColumn >= 0 && rowWeight == 0) {
            if (view.alphaOr == 0) {
                texels = first + firstColumn;
            } else {
                for (int32_t i = 0; i < count; ++i) {
                    rowTexels[static_cast<size_t>(i)] = first[firstColumn + i] | view.alphaOr;
                }
            }
        } else if (firstColumn >= 0) {
            for (int32_t i = 0; i < count; ++i) {
                rowTexels[static_cast<size_t>(i)] =
                        bilinear(first[firstColumn + i], first[firstColumn + i], second[firstColumn + i],
                                 second[firstColumn + i], 0, rowWeight) |
                        view.alphaOr;
            }
        } else if (!linear) {
            for (int32_t i = 0; i < count; ++i) {
                rowTexels[static_cast<size_t>(i)] = first[columnFirst[static_cast<size_t>(i)]] | view.alphaOr;
            }
        } else if (downCount > 0) {
            blendRowsDown(first + downFrom, second + downFrom, downCount, rowWeight, downTexels.data(),
                          pairTexels.data());
            pairColumns(downTexels.data(), pairFirst.data(), pairSecond.data(), static_cast<int32_t>(pairFirst.size()),
                        pairTexels.data() + static_cast<size_t>(downCount - 1) * 8);
            blendPairsAcross(pairTexels.data(), pairOf.data(), pairWeight.data(), count, view.alphaOr,
                             rowTexels.data());
        } else {
            for (int32_t i = 0; i < count; ++i) {
                const auto slot = static_cast<size_t>(i);
                rowTexels[slot] =
                        bilinear(first[columnFirst[slot]], first[columnSecond[slot]], second[columnFirst[slot]],
                                 second[columnSecond[slot]], columnWeight[slot], rowWeight) |
                        view.alphaOr;
            }
        }
        const uint32_t* colors = texels;
        if (modulate || combined) {
            combiner.combineFlat(color, texels, count, rowColors.data());
            colors = rowColors.data();
        }
        writer.write(colors, nullptr, count, targetRow(y) + x0 * targetBytes);
    }
    if (copiedStraight) {
        target->recordAreaCopy(areaCopy);
    }
}

}  // namespace platform::d3d
