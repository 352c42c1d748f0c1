#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/particles/EmitterDefinition.h"

// Our particle file: XML with a root "particles" (optional version="1") holding one empty
// element "emitter" per effect, every setting an attribute:
//
//   name                  required; letters, digits, '_', '-', '.'; unique within the file
//   texture               required; a file name of the same characters ending in a four-character
//                         extension (".png"), no folder
//   blend                 "normal" (default) or "additive"
//   loop                  "1" (default) or "0"
//   duration              seconds of emission per run, above 0 up to 3600        (1)
//   rate                  particles per second, 0 .. 100000                      (20)
//   life, life_var        seconds, life above 0 up to 3600, its spread 0 .. 3600 (1, 0)
//   speed, speed_var      pixels per second, 0 .. 100000                         (50, 0)
//   direction             degrees, 0 right, 90 up, -3600 .. 3600                 (90)
//   spread                degrees, the full cone, 0 .. 360                       (30)
//   gravity               "gx gy", pixels per second squared, y up, each within 1000000 (0 0)
//   size_start, size_end  pixels, 0 .. 4096                                      (16, 16)
//   color_start,          "r g b a", whole numbers 0 .. 255    (255 255 255 255, 255 255 255 0)
//   color_end
//   area                  "hw hh", half extents of the spawn rectangle, 0 .. 100000 (0 0)
//   max                   live particles at most, 1 .. 10000                    (200)
//
// The file is UTF-8. Numbers are written with '.' whatever the locale. Comments are allowed; any
// other element or attribute, a value out of range, a byte sequence that is not UTF-8 or a file
// past the limits refuses the whole file.
namespace platform::particles {

constexpr size_t kMaxParticleFileSize = 1u << 20;
constexpr size_t kMaxEmittersPerFile = 1024;
constexpr size_t kMaxEmitterNameLength = 128;
constexpr int32_t kMaxParticlesPerEmitter = 10000;

// A file's emitters in file order, or, when it was refused, none and the reason.
struct ParticleFile {
    std::vector<EmitterDefinition> emitters;
    std::string error;
};

ParticleFile readParticleFile(std::string_view bytes);

}  // namespace platform::particles
