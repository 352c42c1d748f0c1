/*
 * Stores a character's kerning in two levels: a table of row pointers indexed by the high byte of
 * the second character, and rows of values indexed by its low byte. SetKerning makes either level
 * when first needed, and GetKerning reads a missing one as 0. KerningCost foretells in bytes what
 * SetKerning would allocate, while KerningBytes totals what is held.
 */
#include "framework/ui/fonts/CharData.h"

namespace Lark {

CharData::CharData(const CharData& other)
    : imageRect(other.imageRect),
      xOffset(other.xOffset),
      yOffset(other.yOffset),
      width(other.width),
      order(other.order) {
    if (other.kerning == nullptr) {
        return;
    }
    kerning = std::make_unique<KerningTable>();
    for (size_t block = 0; block < kerning->size(); ++block) {
        if (const std::unique_ptr<KerningRow>& row = (*other.kerning)[block]) {
            (*kerning)[block] = std::make_unique<KerningRow>(*row);
        }
    }
}

CharData& CharData::operator=(const CharData& other) {
    // The full copy is built before the move assignment drops the old rows, so an allocation that
    // throws leaves this object unchanged.
    if (this != &other) {
        *this = CharData(other);
    }
    return *this;
}

int8_t CharData::GetKerning(char16_t second) const {
    if (kerning == nullptr) {
        return 0;
    }
    const std::unique_ptr<KerningRow>& row = (*kerning)[second >> 8];
    return row != nullptr ? (*row)[second & 0xFF] : int8_t{0};
}

size_t CharData::KerningCost(char16_t second) const {
    if (kerning == nullptr) {
        return kTableBytes + kRowBytes;
    }
    return (*kerning)[second >> 8] == nullptr ? kRowBytes : 0;
}

void CharData::SetKerning(char16_t second, int8_t value, size_t& allocated) {
    // Priced before anything is made; once the table and row exist the cost would come out as 0.
    allocated += KerningCost(second);
    if (kerning == nullptr) {
        kerning = std::make_unique<KerningTable>();
    }
    std::unique_ptr<KerningRow>& row = (*kerning)[second >> 8];
    if (row == nullptr) {
        row = std::make_unique<KerningRow>();
        row->fill(0);
    }
    (*row)[second & 0xFF] = value;
}

size_t CharData::KerningBytes() const {
    if (kerning == nullptr) {
        return 0;
    }
    size_t bytes = kTableBytes;
    for (const std::unique_ptr<KerningRow>& row : *kerning) {
        bytes += row != nullptr ? kRowBytes : 0;
    }
    return bytes;
}

}  // namespace Lark
