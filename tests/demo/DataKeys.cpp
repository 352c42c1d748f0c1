/*
 * Checks parsed XML data files against a description of the elements and attributes each kind may
 * hold, and lists what is not described. unknownKeys picks the kind from the file's path, from
 * references in other data files or from the root's level_type, builds the matching tree of Shape
 * nodes, and lets check walk that tree and the document side by side. References are gathered once
 * by namedFiles, which scans all the documents of dataXml. Only names are compared: a missing
 * attribute or a bad value is not reported.
 */
#include "DataKeys.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace demo {

namespace {

// What an element may hold: these attributes (or any), these children by name, and children of
// any name shaped alike (the entries of a list).
struct Shape {
    std::set<std::string> attributes;
    // When set, check skips the attribute test for this element; its children are still tested.
    bool anyAttribute = false;
    // A name listed here takes precedence over anyChild.
    std::map<std::string, std::shared_ptr<Shape>> children;
    // Left null, it makes every child that is not listed by name an unknown element.
    std::shared_ptr<Shape> anyChild;
};

// The result allows no children until the caller adds some.
std::shared_ptr<Shape> attributes(std::set<std::string> keys) {
    auto shape = std::make_shared<Shape>();
    shape->attributes = std::move(keys);
    return shape;
}

// The list element itself accepts no attributes unless the caller sets them, as soundsShape does
// with the volume. The keys given here belong to its entries.
std::shared_ptr<Shape> list(std::set<std::string> entryKeys) {
    auto shape = std::make_shared<Shape>();
    shape->anyChild = attributes(std::move(entryKeys));
    return shape;
}

// For elements whose attribute names are themselves data and cannot be listed ahead. Any child
// element is still reported.
std::shared_ptr<Shape> anyAttributes() {
    auto shape = std::make_shared<Shape>();
    shape->anyAttribute = true;
    return shape;
}

// Describes the game settings: plain attributes on the root and one named child per group. Names
// are compared exactly, so an odd spelling here has to stay the same as in the data, or check will
// report the attribute.
std::shared_ptr<Shape> rulesShape() {
    auto rules = attributes({"show_more_games", "show_splashes", "can_enable_f5", "can_enable_cheats",
                             "plane_fly_period", "train_ride_period", "plane_start_fly_level", "train_start_ride_level",
                             "silver_time_mult", "bronze_time_mult", "town_trees", "wolf_radius_for_worker",
                             "robber_radius_for_end_walk", "robber_cool_down_time", "load_all_images"});
    rules->children["load_screen_tips"] = list({"text", "available_level_id", "force_level_id", "image"});
    rules->children["town_persons"] = list({"available_level_id"});
    rules->children["anim_frame_sounds"] = list({"anim", "sound", "frame"});
    rules->children["dialogs"] = list({"xml", "person_name", "available_level"});
    rules->children["town_buildings_to_buy"] = list({"name", "cost"});
    rules->children["town_persons_count"] = anyAttributes();
    rules->children["persons_tail"] = attributes({"tail_start_alpha", "tail_dec_alpha_speed", "tail_add_image_delta"});
    rules->children["abilities"] = list({"available_level", "charge_time", "work_time", "max_mult_value"});
    rules->children["building_upgrade_levels"] = anyAttributes();
    rules->children["town_buildings_build_levels"] = anyAttributes();
    // Two levels of free names: each child of interaction_actions is itself a list, and only the
    // entries inside it carry these attributes.
    auto actions = std::make_shared<Shape>();
    actions->anyChild = list({"action_name", "anim_name", "action_param", "action_param_2", "frame"});
    rules->children["interaction_actions"] = actions;
    rules->children["sequence_loop_frames"] = list({"file_name", "loop_frame"});
    rules->children["person_settings"] =
            list({"walk_speed", "draw_name", "run_speed", "stay_time", "frame_rate", "draw_scale",
                  "interaction_wth_hero_time", "draw_shift_y", "attention_icon_add_shift", "progress_panel_shift"});
    rules->children["resource_producers_settings"] =
            list({"interaction_time", "spawn_resource_shift", "can_be_robber_target", "charge_time", "resource_name",
                  "resource_count", "spawn_resource_batch_count", "cursor_type", "charge_after_n_usings", "draw_name",
                  "interaction_anim_name"});
    auto buildings = list({"build_interaction_name",
                           "draw_produce_info",
                           "produce_progress_draw_shift",
                           "build_progress_draw_shift",
                           "interaction_name",
                           "selection_sound",
                           "start_work_sound",
                           "empty_sound",
                           "build_time",
                           "upgrade_time",
                           "repair_time",
                           "applay_build_time_to_build_anim",
                           "long_time_building_procces",
                           "long_time_building_aliquot_val",
                           "build_count_to_build",
                           "cursor_type",
                           "not_builded_cursor_type",
                           "draw_builded_board_over_mouse",
                           "workers_to_build_count",
                           "gold_repair_cost",
                           "spawn_resource_shift",
                           "food_repair_cost",
                           "wood_repair_cost",
                           "coal_repair_cost",
                           "draw_name",
                           "broken_draw_name",
                           "build_action_string",
                           "spawn_resource_count_before_empty",
                           "can_be_robber_target",
                           "draw_res_count_when_produce",
                           "resource_concentrate_name",
                           "resource_concentrate_count",
                           "gold_upgrade_cost",
                           "coal_upgrade_cost",
                           "food_upgrade_cost",
                           "wood_upgrade_cost",
                           "gold_build_cost",
                           "coal_build_cost",
                           "food_build_cost",
                           "wood_build_cost",
                           "produce_time",
                           "spawn_resource_batch_count",
                           "resource_name",
                           "resource_count",
                           "resource_name_2",
                           "resource_count_2",
                           "interactipable",
                           "applay_force_interaction_dir_on_build_interaction",
                           "can_be_selected_when_builded",
                           "worker_placed_inside",
                           "obstacle",
                           "spawn_resource_when_builded"});
    // The entry shape is extended, not the list, so action_buttons may appear inside each building
    // but not beside the buildings. Each call of list makes a new entry shape, so the other lists
    // are not affected.
    buildings->anyChild->children["action_buttons"] =
            list({"name", "gold_cost", "wood_cost", "coal_cost", "food_cost", "produce_name", "produce_count",
                  "spawn_resource_batch_count"});
    rules->children["buildings_settings"] = buildings;
    return rules;
}

// Shared by the four seasons of a town board and the single weather element of a game board, so a
// key added here is accepted in both.
const std::set<std::string> kWeatherKeys = {
        "name", "enabled_time", "disabled_time", "work_on_start_level_prob", "need_dark_color", "after_weather_effect"};

// Starts from what all boards share and adds to it by kind. Kinds without a branch of their own,
// such as credits_board, end up with four attributes and no children.
std::shared_ptr<Shape> boardShape(const std::string& kind) {
    auto board = attributes({"level_type", "music", "sounds"});
    if (kind == "splash_screen") {
        // Returns before the background is added, so a background on a splash screen is reported.
        return board;
    }
    board->attributes.insert("background");
    if (kind == "cut_scene") {
        board->children["dialog_settings"] = list({"text", "sound_path", "show_time"});
    } else if (kind == "town_board") {
        // Each season is an element of its own name directly under the board, unlike a game board,
        // which has one element named weather.
        for (const char* season : {"weather_summer", "weather_autumn", "weather_winter", "weather_spring"}) {
            board->children[season] = attributes(kWeatherKeys);
        }
    } else if (kind == "game_board") {
        board->attributes.insert({"happy_pathes_id", "mini_game_need_objects", "gold", "wood", "coal", "food",
                                  "min_butterlys_count", "max_butterlys_count", "dialog", "workers_at_main_building",
                                  "workers_at_main_building_max", "gold_time"});
        board->children["weather"] = attributes(kWeatherKeys);
        board->children["not_draw_persons_zones"] = anyAttributes();
        board->children["goals"] = list({"type", "need_count", "need_name", "need_upgrade_level", "text"});
    }
    return board;
}

// A scene's objects: the root's bounds and one Object element per scene object.
std::shared_ptr<Shape> objectsShape() {
    // Children are matched by the name Object alone; with no anyChild set, any other element under
    // the root is reported.
    auto objects = attributes({"bounds"});
    objects->children["Object"] =
            attributes({"command", "image", "animation_looped", "id", "linked_to_id", "animation", "loop_frame",
                        "scroll_x_speed", "command_2", "blend_mode", "color", "scroll_y_speed", "colladable",
                        "collide_by_rect", "center_pos", "pos", "angle", "render_queue", "scale"});
    return objects;
}

// A board's ambient sounds: the volume and one entry of any name per sound.
std::shared_ptr<Shape> soundsShape() {
    auto sounds = list({"path", "looped", "play_on_start", "delay_before_play_on_start", "min_wait", "max_wait"});
    // Replaces the empty set that list leaves on the outer element; the entry keys above are not
    // touched.
    sounds->attributes = {"volume"};
    return sounds;
}

// An in-level dialog: the box's corner, its speaker scene and one phrase per child.
std::shared_ptr<Shape> gameDialogShape() {
    auto dialog = attributes({"start_game_on_end", "position", "person_xml"});
    // Phrases may have any element name except Object, which is listed by name below and is
    // therefore checked with the scene object's keys instead of these.
    dialog->anyChild =
            attributes({"text", "skip_by_time", "skip_by_click", "need_persons_update", "modal", "letter_phrase",
                        "special_marker", "arrow_image", "arrow_pos", "arrow_angle", "anim_file"});
    // The mini-game's panel scenes are opened as dialogs too: their children are scene objects.
    dialog->children["Object"] = objectsShape()->children["Object"];
    return dialog;
}

// The files the data names as objects files (a board's "background", a weather's after-effect)
// and as sounds files (a board's "sounds").
struct NamedFiles {
    std::set<std::string> objects;
    std::set<std::string> sounds;
};

// What kind of file a path leads to can be told only from the attribute that mentions it, so every
// document is searched for such mentions. The static is filled on the first call and reused, so
// documents that appear later are not considered.
const NamedFiles& namedFiles() {
    static const NamedFiles named = [] {
        NamedFiles found;
        for (const auto& [file, document] : demo::dataXml()) {
            // A document without a root has nothing to search.
            if (!document.root) {
                continue;
            }
            // The attributes count wherever they sit in the tree, not just on a root:
            // after_weather_effect, for one, belongs to weather elements below a board.
            demo::walk(*document.root, "", [&](const Lark::CXmlNode& node, const std::string&) {
                for (const char* key : {"background", "after_weather_effect"}) {
                    if (const std::string* value = demo::attribute(node, key)) {
                        // Values are stored as written and later compared with the file path as a
                        // whole, so both must use the same form, such as data/x.xml.
                        found.objects.insert(*value);
                    }
                }
                // A dialog's speaker scene is an objects file too, so it joins the same set.
                if (const std::string* value = demo::attribute(node, "person_xml")) {
                    found.objects.insert(*value);
                }
                if (const std::string* value = demo::attribute(node, "sounds")) {
                    found.sounds.insert(*value);
                }
            });
        }
        return found;
    }();
    return named;
}

// The root may carry no attributes; the entries are all elements named inf.
std::shared_ptr<Shape> atlasShape() {
    auto atlas = std::make_shared<Shape>();
    atlas->children["inf"] = attributes({"n", "r", "m_x_shift", "m_y_shift", "numb_cols", "numb_rows", "frame_delay"});
    return atlas;
}

// Goes depth first and adds a node's unknown attributes before looking at its children. The path
// grows by one name per level: for a.xml with root r, an unknown foo on entry d1 of dialogs reads
// "a.xml: r/dialogs/d1: attribute foo".
void check(const Shape& shape, const Lark::CXmlNode& node, const std::string& path, std::vector<std::string>& out) {
    if (!shape.anyAttribute) {
        for (const auto& [key, value] : demo::attributes(node)) {
            if (shape.attributes.count(key) == 0) {
                out.push_back(path + ": attribute " + key);
            }
        }
    }
    for (const Lark::CXmlNode* child : demo::children(node)) {
        const auto named = shape.children.find(child->name);
        // The named shape comes first, then the shape for any name; if both are lacking the
        // element is unknown.
        const std::shared_ptr<Shape> inner = named != shape.children.end() ? named->second : shape.anyChild;
        if (!inner) {
            // An unknown element is reported once and not entered, so its contents add no further
            // lines.
            out.push_back(path + ": element " + child->name);
        } else {
            check(*inner, *child, path + "/" + child->name, out);
        }
    }
}

// A text shorter than the start is compared whole and comes out unequal, so no length test is
// needed.
bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

}  // namespace

// Gives the level_type values that unknownKeys accepts as boards. A new kind must be added here to
// be recognised, and in boardShape if it has keys of its own.
const std::vector<std::string>& boardKinds() {
    static const std::vector<std::string> kinds = {"game_board",       "selectlevel_board", "town_board",
                                                   "trophyroom_board", "credits_board",     "cut_scene",
                                                   "splash_screen"};
    return kinds;
}

std::vector<std::string> unknownKeys(const std::string& file, const Lark::CXmlNode& root) {
    std::shared_ptr<Shape> shape;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    const std::string name = file.substr(file.rfind('/') + 1);
    // The order of the tests matters, because a file can fit several and the first one decides.
    // Fixed paths come first, then folders and references, and the root's level_type is looked at
    // last.
    if (file == "data/game_settings.xml" || file == "data/game_settings_debug.xml") {
        shape = rulesShape();
    } else if (startsWith(file, "images/") && name.find("atlas_") != std::string::npos) {
        // Tested before the general images case, which would otherwise take atlases as well. Only
        // the last part of the path is searched, so a folder named atlas_ does not count.
        shape = atlasShape();
    } else if (startsWith(file, "images/")) {
        // Other image descriptions are a single element: any child in them is reported.
        shape = attributes({"cols", "rows", "frame_delay"});
    } else if (namedFiles().objects.count(file) != 0 ||
               ((startsWith(file, "data/buildings/") || startsWith(file, "data/resource_producers/") ||
                 startsWith(file, "data/town/buildings/")) &&
                name == "back.xml") ||
               startsWith(file, "data/buildings/plane/") || startsWith(file, "data/game_dialogs/minigame_")) {
        // Building layouts, the town's too, are named by the building's type and look, not by
        // other data; the supply plane's scenes are named by the level's code, and the faces of
        // the wish panels by the game itself.
        shape = objectsShape();
    } else if (startsWith(file, "data/game_dialogs/")) {
        // Gets the dialogs that the objects test left over. For example,
        // data/game_dialogs/minigame_1.xml fits this folder too but has already been taken as a
        // scene.
        shape = gameDialogShape();
    } else if (namedFiles().sounds.count(file) != 0) {
        // Sounds files are known only by being mentioned in a sounds attribute somewhere in the
        // data.
        shape = soundsShape();
    } else if (const std::string* kind = demo::attribute(root, "level_type");
               kind != nullptr && std::count(boardKinds().begin(), boardKinds().end(), *kind) != 0) {
        shape = boardShape(*kind);
    }
    if (!shape) {
        // A file of no known kind yields one line, so an empty result means that the file was
        // checked and all its names are known.
        return {file + ": no known kind of data"};
    }
    std::vector<std::string> out;
    // The root's own name is not checked; it only begins the path in the reported lines.
    check(*shape, root, file + ": " + root.name, out);
    return out;
}

}  // namespace demo
