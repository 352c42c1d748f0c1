#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lark {

// The random numbers of a play-through, in drawing order: appended while recording, handed out
// one by one while replaying. Integer draws are kept as the float of the integer.
//
// The file record_NN_randoms.rnd, little-endian whatever the machine:
//   offset 0       4 bytes       count, unsigned
//   offset 4       4 x count     the values, IEEE 754 single precision, in drawing order
class RecordedRandoms {
public:
    void Record(float value) { values.push_back(value); }
    // The value after the last one handed out; 0.0 once the list is used up (and for every later
    // request, since the position keeps moving on).
    float Next();

    const std::vector<float>& GetValues() const { return values; }
    // -1 before the first value was handed out.
    int64_t GetPosition() const { return position; }

    // Writes the file whole, replacing the one there only once the new one is complete. False
    // when it could not be written (or holds more values than the count field can name).
    [[nodiscard]] bool Save(const std::string& path) const;
    // Replaces the list by the file's values and rewinds. A count beyond what the file holds is
    // cut to the values present; a file shorter than its count field holds none, as does a
    // missing file (false).
    [[nodiscard]] bool Load(const std::string& path);

private:
    std::vector<float> values;
    int64_t position = -1;
};

}  // namespace Lark
