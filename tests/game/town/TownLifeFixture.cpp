/*
 * Builds small towns as XML text, opens them on the board and controls the random numbers they
 * draw. Path, Resident and TrainCar each return one Object element, and WriteTown joins such
 * elements into the files of the town, so it comes before OpenTown. Scripted random values form
 * one growing list, read from a position that moves on with the draws. Resources asked for in vain
 * are kept in two places, because Player empties the live log.
 */
#include "TownLifeFixture.h"

#include "framework/core/LarkFormat.h"
#include "game/app/profile/GameRandom.h"

TownLifeFixture::TownLifeFixture() {
    // The count is a global that outlives a test, so it is set back to none here; Passers changes
    // it before the town is opened.
    Lark::gTownPersonsCount = {{1, 0}};
    Sound("sounds/plane");
    Sound("sounds/steam_01");
    for (const char* name : {"baker", "man_1", "man_2", "woman_1", "woman_2"}) {
        const std::string folder = Lark::Format("images/town_persons/%s", name);
        Image(folder + "/stay/stay_0000", 8, 12);
        for (const char* direction : {"up", "down", "right", "right_up", "right_down"}) {
            Image(Lark::Format("%s/walk/walk_%s/walk_%s_0000", folder, direction, direction), 8, 12);
        }
    }
}

// An empty links or options text leaves its attribute out. Path(1, 6, "3", 500, 450) gives the
// image images/markers/path, id 6, center_pos 500 450 and linked_to_id 3, without command_2.
std::string TownLifeFixture::Path(int32_t graph, int32_t id, const std::string& links, float x, float y,
                                  const std::string& options) {
    std::string element =
            Lark::Format("<Object image=\"images/markers/%s\" id=\"%i\" center_pos=\"%g %g\"",
                         graph == 1 ? "path" : "path_2", id, static_cast<double>(x), static_cast<double>(y));
    if (!links.empty()) {
        element += " linked_to_id=\"" + links + "\"";
    }
    if (!options.empty()) {
        element += " command_2=\"" + options + "\"";
    }
    return element + "/>";
}

std::string TownLifeFixture::Resident(const std::string& name, float x, float y, const std::string& links,
                                      bool mirrored) {
    std::string element = Lark::Format("<Object image=\"images/town_persons/%s/stay/stay_0000\" center_pos=\"%g %g\"",
                                       name, static_cast<double>(x), static_cast<double>(y));
    if (!links.empty()) {
        element += " linked_to_id=\"" + links + "\"";
    }
    if (mirrored) {
        element += " scale=\"-1 1\"";
    }
    return element + "/>";
}

std::string TownLifeFixture::TrainCar(const std::string& stem, float x, float y) {
    // Registers the picture as well, so a test need not call Image for a car.
    Image("images/buildings/town/train/" + stem, 40, 20);
    return Lark::Format("<Object image=\"images/buildings/town/train/%s\" center_pos=\"%g %g\"/>", stem,
                        static_cast<double>(x), static_cast<double>(y));
}

void TownLifeFixture::WriteTown(const std::vector<std::string>& objects, const std::string& weather) {
    std::string text = "<objects bounds=\"0 0 1024 768\">";
    for (const std::string& object : objects) {
        text += object;
    }
    program.write(kObjectsPath, text + "</objects>");
    program.write(kBoardPath,
                  Lark::Format("<town level_type=\"town_board\" background=\"%s\">%s</town>", kObjectsPath, weather));
}

void TownLifeFixture::ScriptRandoms(const std::vector<float>& values) {
    // What the last script left unused is dropped, and the requests answered with 0 past its end
    // count as values: the new ones follow them.
    while (Draws() < static_cast<int64_t>(app.GetRecordedRandoms().GetValues().size())) {
        // Drawing moves the position on: with 5 values recorded and 2 drawn, three draws are
        // thrown away and the new values start at index 5.
        static_cast<void>(Lark::GameRandomFloat(1));
    }
    while (static_cast<int64_t>(app.GetRecordedRandoms().GetValues().size()) < Draws()) {
        app.RecordRandom(0);
    }
    for (const float value : values) {
        app.RecordRandom(value);
    }
    app.SetReplaying(true);
}

void TownLifeFixture::ScriptRandomsAll(float value, int32_t count) {
    // The script is finite: after count draws the answers fall back to 0, so a long run needs a
    // larger count.
    ScriptRandoms(std::vector<float>(static_cast<size_t>(count), value));
}

int64_t TownLifeFixture::Draws() const {
    // The position is the index of the last value handed out, hence the 1 added.
    return app.GetRecordedRandoms().GetPosition() + 1;
}

Lark::CTownBoard& TownLifeFixture::OpenTown() {
    return Open(false);
}

void TownLifeFixture::RunTrainAndPlane(int32_t updates) {
    for (int32_t update = 0; update < updates; ++update) {
        Board().UpdatePlane();
        Board().UpdateTrain();
        Board().UpdatePlaneTimer();
    }
}

void TownLifeFixture::Player(int32_t level) {
    const std::vector<std::string> before = missing.unexpected();
    // Saved before the profile is made, since the clear below empties the whole log, earlier
    // misses included.
    missedBefore.insert(missedBefore.end(), before.begin(), before.end());
    MakeProfile(level);
    missing.clear();
}

std::vector<std::string> TownLifeFixture::Missing() const {
    std::vector<std::string> all = missedBefore;
    const std::vector<std::string> since = missing.unexpected();
    all.insert(all.end(), since.begin(), since.end());
    return all;
}
