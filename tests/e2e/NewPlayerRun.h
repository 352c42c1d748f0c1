#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/Screenshot.h"

// A new player's first level, the station platform, as the real game shows it: the introduction
// spoken over the platform, the travellers' wishes on the panels at the left, the suitcases a
// worker opens and the things that drop out of them, the mayor at the win, and the dialog that
// asks the player for a name. Everything is told apart by the colours and sizes of
// tools/demo/images.tsv.
namespace e2e {

// A patch of one colour on a screenshot: its bounding box, edges included.
struct Blob {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
    int32_t CentreX() const { return (left + right) / 2; }
    int32_t CentreY() const { return (top + bottom) / 2; }
};

// The connected patches of pixels within a small tolerance of the colour (0xRRGGBB) of at least
// a few pixels, in the order their first pixel comes reading row by row.
std::vector<Blob> FindBlobs(const Screenshot& shot, uint32_t colour);

// Whether the dialog that asks for a name shows (the introduction's and the mayor's boxes are
// those of LevelZeroPlay.h).
bool ShowsTheNameDialog(const Screenshot& shot);

// The name dialog (360 x 300, centred 30 pixels above the screen's centre) as it stands once
// faded in: its prompt (text 151) in white in the main-menu font, centred across the dialog near
// its top. Empty when the screenshot shows it; otherwise what differs.
std::string CompareTheNamePrompt(const Screenshot& shot, const std::filesystem::path& program);
// The name typed into the name dialog, in white in the simple font, centred across the dialog.
std::string CompareTheTypedName(const Screenshot& shot, const std::filesystem::path& program, const std::string& name);
// The name dialog's cancel button looks disabled (the grey picture): the player must give a name.
bool ShowsTheCancelDisabled(const Screenshot& shot);

// The difficulty dialog (480 x 500, centred 30 pixels above the screen's centre) with its normal
// choice not pressed, as it opens; and the point of its OK button.
bool ShowsTheDifficultyDialog(const Screenshot& shot);
constexpr int32_t kDifficultyOkX = 512;
constexpr int32_t kDifficultyOkY = 551;

// Plays level 0 from its first screen until the mayor speaks at its win, as a player does: past
// the introduction by a press on the suitcase its arrow shows, then each wish on the panels
// answered by a press on the suitcase that holds the wished thing, and the dropped things picked
// up with the pointer. False when the mayor does not come within the limit of the game's own clock
// (GameDeadline); the last screenshot is
// then kept under the name (Keep).
bool PlayLevelZeroUntilTheMayor(const GameProcess& game, std::chrono::seconds limit, const std::string& failureShot);

// Clicks the mayor's phrases along until the dialog that asks for a name shows; false when it
// does not within the limit of the game's own clock.
bool ListenToTheMayorUntilTheNameDialog(const GameProcess& game, std::chrono::seconds limit);

// The caption of a placeholder dialog as the game writes it with its image font (the descriptor
// and glyph sheet under fonts/ of the program folder): white lines centred on a dark band across
// the dialog, which sits at the left and top given. Empty when the screenshot shows the lines;
// otherwise what differs, for a failure's message.
std::string CompareCaption(const Screenshot& shot, const std::filesystem::path& program, int32_t dialogLeft,
                           int32_t dialogTop, int32_t dialogWidth, int32_t dialogHeight,
                           const std::vector<std::string>& lines);
// A line as the game writes it in white with the image font named (fonts/<font>.txt and .png of
// the program folder), centred on centreX within a few pixels, its top anywhere from top to
// bottom. Empty when the screenshot shows it; otherwise what differs, for a failure's message.
// A word-wrapped text is drawn word by word, and the last character of a word, whose ink reaches
// past its advance, comes out otherwise than in a line drawn whole: with wordWrapped the
// characters before a blank are not compared (the others still tell texts apart).
std::string CompareCentredLine(const Screenshot& shot, const std::filesystem::path& program, const std::string& font,
                               int32_t centreX, int32_t top, int32_t bottom, const std::string& line,
                               bool wordWrapped = false);

}  // namespace e2e
