#include "engine/core/video/VideoColourTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace video {

namespace {

constexpr int64_t kOne = int64_t{1} << VideoColourTables::kFractionBits;
constexpr int64_t kFractionMask = kOne - 1;
// 255 / 219 = 85 / 73: the fractional parts of the luma term repeat every 73 luma values.
constexpr int32_t kLumaPeriod = 73;
// Passes that settle green's Cb and Cr parts into their pairs' ranges (two do today).
constexpr int32_t kSettlePasses = 16;

// The formulas' terms for every byte value, in the precision each formula uses.
struct FormulaTerms {
    FormulaTerms() {
        for (int32_t i = 0; i < 256; ++i) {
            const float luma = static_cast<float>(i - 16) / 219.0f;
            const float chroma = static_cast<float>(i - 128) / 224.0f;
            y[i] = luma;
            redFromCr[i] = 1.402f * chroma;
            blueFromCb[i] = 1.772f * chroma;
            greenFromCb[i] = 0.3441362834574507 * chroma;
            greenFromCr[i] = 0.714136273324661 * chroma;
        }
    }

    std::array<float, 256> y{};
    std::array<float, 256> redFromCr{};
    std::array<float, 256> blueFromCb{};
    std::array<double, 256> greenFromCb{};
    std::array<double, 256> greenFromCr{};
};

const FormulaTerms& formulaTerms() {
    static const FormulaTerms instance;
    return instance;
}

uint8_t clampByte(float value) {
    return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(value), 0, 255));
}

uint8_t clampByte(double value) {
    return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(value), 0, 255));
}

uint8_t formulaRed(uint8_t y, uint8_t cr) {
    const FormulaTerms& t = formulaTerms();
    return clampByte((t.y[y] + t.redFromCr[cr]) * 255.0f);
}

uint8_t formulaGreen(uint8_t y, uint8_t cb, uint8_t cr) {
    const FormulaTerms& t = formulaTerms();
    return clampByte((t.y[y] - t.greenFromCb[cb] - t.greenFromCr[cr]) * 255.0);
}

uint8_t formulaBlue(uint8_t y, uint8_t cb) {
    const FormulaTerms& t = formulaTerms();
    return clampByte((t.y[y] + t.blueFromCb[cb]) * 255.0f);
}

// The chroma terms t for which clamp((step * Y + t) >> kFractionBits) gives the bytes admitted so
// far: lo <= t < hi.
struct TermRange {
    int64_t lo = std::numeric_limits<int32_t>::min();
    int64_t hi = std::numeric_limits<int32_t>::max();

    void admit(int64_t step, int32_t y, uint8_t byte) {
        const int64_t luma = step * y;
        // 0 and 255 stand for everything below and above: one side only.
        if (byte > 0) {
            lo = std::max(lo, byte * kOne - luma);
        }
        if (byte < 255) {
            hi = std::min(hi, (byte + 1) * kOne - luma);
        }
    }
    bool holds(int64_t term) const { return lo <= term && term < hi; }
    int32_t middle() const { return static_cast<int32_t>(lo + (hi - lo - 1) / 2); }
};

}  // namespace

FormulaColour formulaColour(uint8_t y, uint8_t cb, uint8_t cr) {
    return {formulaRed(y, cr), formulaGreen(y, cb, cr), formulaBlue(y, cb)};
}

const VideoColourTables& VideoColourTables::get() {
    static const VideoColourTables instance;
    return instance;
}

VideoColourTables::VideoColourTables() {
    lumaStep = static_cast<int32_t>(std::llround(255.0 / 219.0 * static_cast<double>(kOne)));
    buildRedAndBlue();
    buildGreen();
}

void VideoColourTables::buildRedAndBlue() {
    for (int32_t c = 0; c < 256; ++c) {
        TermRange red;
        TermRange blue;
        for (int32_t y = 0; y < 256; ++y) {
            red.admit(lumaStep, y, formulaRed(static_cast<uint8_t>(y), static_cast<uint8_t>(c)));
            blue.admit(lumaStep, y, formulaBlue(static_cast<uint8_t>(y), static_cast<uint8_t>(c)));
        }
        crTerms[c].red = red.middle();
        cbTerms[c].blue = blue.middle();
    }
}

// Green's term of a pair starts from the formula's terms in fixed point (cbPart + crPart); the
// luma term departs from the formula's single-precision luma by at most `deviation`, so only luma
// values whose fixed-point sum falls within that margin of a whole byte can disagree with the
// formula: those are evaluated, the rest hold for any term within the margin. Then the parts are
// settled, pair by pair, into the ranges found; a pair no settled parts reproduce is an exception.
void VideoColourTables::buildGreen() {
    const FormulaTerms& t = formulaTerms();
    const int64_t step = lumaStep;
    const int64_t lumaOffset = -16 * step;
    std::array<int64_t, 256> cbPart{};
    std::array<int64_t, 256> crPart{};
    for (int32_t i = 0; i < 256; ++i) {
        cbPart[i] = std::llround(-255.0 * t.greenFromCb[i] * static_cast<double>(kOne)) + lumaOffset;
        crPart[i] = std::llround(-255.0 * t.greenFromCr[i] * static_cast<double>(kOne));
    }
    double deviation = 0;
    for (int32_t y = 0; y < 256; ++y) {
        const double exact = 255.0 * static_cast<double>(t.y[y]) * static_cast<double>(kOne);
        deviation = std::max(deviation, std::abs(static_cast<double>(step * y + lumaOffset) - exact));
    }
    // The deviation, the rounding of both parts and the formula's own rounding.
    const int64_t margin = static_cast<int64_t>(std::ceil(deviation)) + 2;
    // One period further on, the fraction moves by drift; the four members of a residue class
    // are all evaluated when the first one comes within reach.
    int64_t drift = (kLumaPeriod * step) & kFractionMask;
    drift = drift > kOne / 2 ? drift - kOne : drift;
    const int64_t reach = margin + 3 * std::abs(drift);

    std::array<std::pair<int64_t, int32_t>, kLumaPeriod> residues{};
    for (int32_t j = 0; j < kLumaPeriod; ++j) {
        residues[j] = {(step * j) & kFractionMask, j};
    }
    std::sort(residues.begin(), residues.end());

    std::vector<TermRange> ranges(65536);
    for (int32_t cb = 0; cb < 256; ++cb) {
        for (int32_t cr = 0; cr < 256; ++cr) {
            const int64_t nominal = cbPart[cb] + crPart[cr];
            TermRange range{nominal - margin, nominal + margin};
            // Residues r with (r + nominal) mod 1 within reach of 0.
            const int64_t from = (-nominal - reach) & kFractionMask;
            auto at = std::lower_bound(residues.begin(), residues.end(), std::make_pair(from, -1));
            for (int32_t n = 0; n < kLumaPeriod; ++n, ++at) {
                if (at == residues.end()) {
                    at = residues.begin();
                }
                if (((at->first - from) & kFractionMask) > 2 * reach) {
                    break;
                }
                for (int32_t y = at->second; y < 256; y += kLumaPeriod) {
                    range.admit(
                            step, y,
                            formulaGreen(static_cast<uint8_t>(y), static_cast<uint8_t>(cb), static_cast<uint8_t>(cr)));
                }
            }
            ranges[static_cast<size_t>(cb * 256 + cr)] = range;
        }
    }

    // Lowering a part to meet one pair's upper bound may break another pair's lower bound; the
    // passes repeat until nothing moves.
    for (int32_t pass = 0; pass < kSettlePasses; ++pass) {
        bool moved = false;
        for (int32_t pair = 0; pair < 65536; ++pair) {
            const TermRange& range = ranges[static_cast<size_t>(pair)];
            if (range.lo >= range.hi) {
                continue;
            }
            int64_t& cbValue = cbPart[pair >> 8];
            int64_t& crValue = crPart[pair & 255];
            if (cbValue + crValue >= range.hi) {
                cbValue = range.hi - 1 - crValue;
                moved = true;
            }
            if (cbValue + crValue < range.lo) {
                crValue = range.lo - cbValue;
                moved = true;
            }
        }
        if (!moved) {
            break;
        }
    }

    std::vector<uint16_t> unmet;
    for (int32_t pair = 0; pair < 65536; ++pair) {
        if (!ranges[static_cast<size_t>(pair)].holds(cbPart[pair >> 8] + crPart[pair & 255])) {
            unmet.push_back(static_cast<uint16_t>(pair));
        }
    }
    for (int32_t i = 0; i < 256; ++i) {
        cbTerms[i].green = static_cast<int32_t>(cbPart[i]);
        crTerms[i].green = static_cast<int32_t>(crPart[i]);
    }
    markExceptions(unmet);
}

void VideoColourTables::markExceptions(const std::vector<uint16_t>& pairs) {
    // More exceptions than mark bits would need a wider lane: the tables of today's formulas
    // have 11, which the tests check.
    const size_t count = std::min(pairs.size(), kMaxExceptions);
    for (size_t j = 0; j < count; ++j) {
        Exception exception;
        exception.cb = static_cast<uint8_t>(pairs[j] >> 8);
        exception.cr = static_cast<uint8_t>(pairs[j] & 255);
        for (int32_t y = 0; y < 256; ++y) {
            exception.green[y] = formulaGreen(static_cast<uint8_t>(y), exception.cb, exception.cr);
        }
        const uint32_t bit = 1u << (2 * j);
        cbTerms[exception.cb].mark = static_cast<int32_t>(static_cast<uint32_t>(cbTerms[exception.cb].mark) | bit);
        crTerms[exception.cr].mark = static_cast<int32_t>(static_cast<uint32_t>(crTerms[exception.cr].mark) | bit);
        exceptions.push_back(exception);
    }
}

}  // namespace video
