/*
 * Checks that the media the demo needs are in its program folder, both those asked for by fixed
 * names and those its XML data refers to. The first two tests go through written lists of names.
 * The last two walk the nodes of the XML documents and pick out the attributes that name a
 * picture, animation, clip, emitter or sound. What counts as present depends on the kind: in the
 * data a picture may be an atlas entry instead of a file, an emitter is looked for inside the .ptc
 * files, and a tune must match a file name exactly.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoTree.h"

namespace demo_media_test {

// Every picture, animation, clip, emitter and sound that the data names, and those the start-up
// asks for by fixed names, exist in the program folder.
namespace {

using Lark::CXmlNode;

// The length is tested first because sizes are unsigned: with a text shorter than the ending, the
// subtraction would wrap round to a huge position and compare would throw.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The image names of every atlas description.
std::set<std::string> atlasEntries() {
    std::set<std::string> entries;
    for (const auto& [file, document] : demo::dataXml()) {
        // An atlas is recognised by "atlas_" anywhere in its path, as in images/hud/atlas_hud.xml.
        // Documents without a root are passed over.
        if (document.root && file.find("atlas_") != std::string::npos) {
            for (const CXmlNode* inf : demo::children(*document.root)) {
                if (const std::string* name = demo::attribute(*inf, "n")) {
                    entries.insert(*name);
                }
            }
        }
    }
    return entries;
}

bool emitterDefined(const std::string& name) {
    for (const std::string& file : demo::gameFiles()) {
        // The .ptc files are searched as plain text, not parsed. The closing quote is part of what
        // is searched for, so "smoke" is not found in name="smoke_big".
        if (file.rfind("particles/", 0) == 0 && endsWith(file, ".ptc") &&
            demo::readGameFile(file).find("name=\"" + name + "\"") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// An Object's medium: a picture or atlas entry, an emitter (".emt") or a clip (".ogv").
std::string missingMedium(const std::string& value, const std::set<std::string>& atlas) {
    if (endsWith(value, ".emt")) {
        // Cuts the bare name out of the path; the 5 stands for the slash and ".emt". For
        // "a/smoke.emt", 11 characters with the slash at 1, it takes 11 - 1 - 5 = 5 characters
        // from position 2, "smoke". Without a slash, rfind gives npos, and the unsigned sums wrap
        // round to start at 0 and still drop only ".emt".
        const std::string name = value.substr(value.rfind('/') + 1, value.size() - value.rfind('/') - 5);
        return emitterDefined(name) ? "" : "no emitter " + name + " in particles/*.ptc";
    }
    if (endsWith(value, ".ogv")) {
        return demo::gameFileExists(value) ? "" : "no clip";
    }
    // An empty result means that the medium was found; callers report only a text that is not
    // empty.
    return demo::pictureExists(value) || atlas.count(value) != 0 ? "" : "no picture";
}

}  // namespace

TEST(DemoMedia, ThePicturesTheStartUpAsksForExist) {
    std::vector<std::string> names = {"images/no_image", "images/ps", "images/video", "images/hud/progress_full_2"};
    for (const char* kind : {"fish", "hammer", "hammer_2", "money", "pointer", "pointer_2", "research_point",
                             "revolver", "shovel", "shovel_snow", "ax"}) {
        // Each cursor needs two pictures, such as images/cursors/fish and
        // images/cursors/fish_down.
        names.push_back(std::string("images/cursors/") + kind);
        names.push_back(std::string("images/cursors/") + kind + "_down");
    }
    for (const char* size : {"01", "02", "03", "04"}) {
        // Four sizes of three parts each make twelve names, such as resources_dialog_01_left.
        for (const char* part : {"left", "middle", "right"}) {
            names.push_back(std::string("images/hud/info_panels/resources_dialog_") + size + "_" + part);
        }
    }
    for (const char* piece :
         {"load_screen", "load_screen_for_tip", "progress_left", "progress_center", "progress_right"}) {
        names.push_back(std::string("images/load_screen/") + piece);
    }
    for (const char* dialog : {"statistic/statistics", "options_dialog/options_menu_2", "options_dialog/options_menu_3",
                               "user_manager/change_player", "user_manager/new_player", "user_manager/delete_player",
                               "user_manager/select_difficulty", "purchase_confirmation/back"}) {
        names.push_back(std::string("images/") + dialog);
    }
    std::vector<std::string> offenders;
    for (const std::string& name : names) {
        if (!demo::pictureExists(name)) {
            offenders.push_back(name);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoMedia, ThePicturesAndSoundsTheTownAsksForExist) {
    std::vector<std::string> pictures = {"images/town_hud/back_town",         "images/town_hud/attention_icon",
                                         "images/town_hud/store/panel_store", "images/town_hud/store/panel_store_up",
                                         "images/town_hud/store/purchased",   "images/purchase_confirmation/back"};
    // The buttons, each with its pictures under the mouse and pressed.
    for (const char* button :
         {"images/town_hud/button_profiles", "images/town_hud/button_play", "images/town_hud/button_menu",
          "images/dialogs/button_skip", "images/options_dialog/button_ok"}) {
        // The empty state stands for the button's plain picture, so each button adds three names.
        for (const char* state : {"", "_over", "_down"}) {
            pictures.push_back(std::string(button) + state);
        }
    }
    std::vector<std::string> offenders;
    for (const std::string& name : pictures) {
        if (!demo::pictureExists(name)) {
            offenders.push_back(name);
        }
    }
    // These names carry no extension, so they go through soundExists and not through the exact
    // test for a file.
    for (const char* sound : {"sounds/new_building", "sounds/buy_staff", "sounds/plane", "sounds/steam_01"}) {
        if (!demo::soundExists(sound)) {
            offenders.push_back(sound);
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoMedia, EveryMediumTheDataNamesExists) {
    // Gathered once before the walk, since the same set serves every image attribute of every
    // document.
    const std::set<std::string> atlas = atlasEntries();
    std::vector<std::string> offenders;
    for (const auto& [file, document] : demo::dataXml()) {
        // Documents under images/ are not walked here, though the atlas descriptions among them
        // still supply the entries gathered above.
        if (!document.root || file.rfind("images/", 0) == 0) {
            continue;
        }
        demo::walk(*document.root, "", [&](const CXmlNode& node, const std::string& path) {
            for (const auto& [key, value] : demo::attributes(node)) {
                std::string problem;
                if (key == "image" || key == "arrow_image") {
                    // An image may be a picture, an emitter or a clip, whereas an animation has to
                    // be a file of exactly the given name.
                    problem = missingMedium(value, atlas);
                } else if ((key == "animation" || key == "anim_file") && !demo::gameFileExists(value)) {
                    problem = "no animation";
                }
                if (!problem.empty()) {
                    offenders.push_back(file + ": " + path + " " + key + "=\"" + value + "\": " + problem);
                }
            }
        });
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

TEST(DemoMedia, EverySoundAndTuneTheDataNamesExists) {
    std::vector<std::string> offenders;
    // Adds to the offenders by reference, so the fixed names, the attributes and the sounds lists
    // all end up in one report.
    const auto need = [&](const std::string& where, const std::string& sound) {
        if (!demo::soundExists(sound)) {
            offenders.push_back(where + ": " + sound);
        }
    };
    for (const char* fixed :
         {"sounds/button_click", "sounds/button_enter", "sounds/dialog_click", "sounds/building_empty"}) {
        need("asked for by the code", fixed);
    }
    for (const auto& [file, document] : demo::dataXml()) {
        if (!document.root || file.rfind("images/", 0) == 0) {
            continue;
        }
        demo::walk(*document.root, "", [&](const CXmlNode& node, const std::string& path) {
            const std::string where = file + ": " + path;
            // A node may carry several of these attributes, and each one present is checked.
            for (const char* key : {"sound", "sound_path", "selection_sound", "start_work_sound", "empty_sound"}) {
                if (const std::string* value = demo::attribute(node, key)) {
                    need(where, *value);
                }
            }
            const std::string* action = demo::attribute(node, "action_name");
            const std::string* parameter = demo::attribute(node, "action_param");
            // The parameter is taken for a sound only when the action is play_sound; with another
            // action it is not checked.
            if (action != nullptr && *action == "play_sound" && parameter != nullptr) {
                need(where, *parameter);
            }
            if (const std::string* music = demo::attribute(node, "music")) {
                // Tunes are opened by their exact names, extension included.
                for (const std::string& tune : demo::words(*music)) {
                    if (!demo::gameFileExists(tune)) {
                        offenders.push_back(where + ": music " + tune);
                    }
                }
            }
            // Weather sounds are found only under their exact ".ogg" name.
            const std::string* weather = demo::attribute(node, "name");
            // This covers any node whose own name begins with "weather": with name="rain" it needs
            // sounds/weather/rain.ogg.
            if (node.name.rfind("weather", 0) == 0 && weather != nullptr &&
                !demo::gameFileExists("sounds/weather/" + *weather + ".ogg")) {
                offenders.push_back(where + ": weather sound of " + *weather);
            }
        });
        // A sounds list: one child per sound, its "path".
        if (const std::string* list = demo::attribute(*document.root, "sounds"); list && demo::gameFileExists(*list)) {
            // The document is kept in a variable of its own because the child pointers used in the
            // loop lead into its tree.
            const demo::XmlDocument sounds = demo::loadXml(*list);
            for (const CXmlNode* child : sounds.root ? demo::children(*sounds.root) : std::vector<const CXmlNode*>{}) {
                if (const std::string* path = demo::attribute(*child, "path")) {
                    need(*list, *path);
                }
            }
        }
    }
    EXPECT_TRUE(offenders.empty()) << demo::report(offenders);
}

}  // namespace demo_media_test
