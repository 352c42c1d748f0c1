/*
 * Builds the tables that tell which atlas picture holds a named image, which sounds are variants
 * of one another, and which images and animations belong to a group or list. The Load methods
 * first try their XML caches; when these cannot be read, they walk the loose folders, fill the
 * tables and write the caches for the next start. The scans share one FolderWalk, whose fixed
 * order makes their results repeatable. Read and Write methods are mirror pairs, so attribute
 * names and defaults have to change in both together. FindAtlasEntry finds nothing until
 * LoadAtlasIndex has filled the index.
 */
#include "game/app/ResourceIndexes.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPaths.h"
#include "game/app/AtlasIndexText.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/app/xml/ReadDiskFile.h"

namespace Lark {

namespace {

// The ending that marks the first sound of a group. The length below is what AddSoundGroup cuts
// off, so the two have to change together.
constexpr const char* kGroupStart = "_0000";
constexpr size_t kGroupStartLength = 5;

// Matches the part anywhere in the text, with upper and lower case distinct.
bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The path without the extension of its file name.
std::string WithoutExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "a.b/town" stays whole, while
    // "a/town.xml" gives "a/town".
    return dot == std::string::npos || (separator != std::string::npos && dot < separator) ? path : path.substr(0, dot);
}

// The number of an optional attribute; the fallback when it is absent.
int32_t IntOr(const CXmlNode& node, const char* name, int32_t fallback) {
    return node.FindAttribute(name) != nullptr ? GetIntAttribute(node, name) : fallback;
}

float FloatOr(const CXmlNode& node, const char* name, float fallback) {
    const CXmlAttribute* const attribute = node.FindAttribute(name);
    return attribute != nullptr ? ReadDecimalFloat(attribute->value) : fallback;
}

// Cel grids have at least one row and one column.
int32_t CelCount(int32_t count) {
    return std::max(count, 1);
}

void SetInt(CXmlNode& node, const char* name, int32_t value) {
    node.SetAttribute(name, Format("%i", value));
}

// Appends one attribute per name: prefix0, prefix1 ...
void SetNumberedAttributes(CXmlNode& node, const char* prefix, const std::set<std::string>& values) {
    int32_t number = 0;
    // The set is sorted, so the numbers follow name order: the names a and b with the prefix "fn_"
    // give fn_0 = a and fn_1 = b.
    for (const std::string& value : values) {
        node.SetAttribute(Format("%s%i", prefix, number++), value);
    }
}

}  // namespace

// Each kind serves both as a folder name under images/persons and as the name of its image group.
// The list is built on the first call and the reference stays valid for the rest of the run.
const std::vector<std::string>& ResourceIndexes::GetPersonKinds() {
    static const std::vector<std::string> kinds = {"bear",   "carpenter", "indian",  "main_person", "neighbor",
                                                   "pastor", "robber",    "sheriff", "wolf",        "worker"};
    return kinds;
}

// A readable cache is taken as it is, without comparing it with the atlas descriptions, so changes
// to those show only after the cache file has been removed.
void ResourceIndexes::LoadAtlasIndex() {
    if (!ReadAtlasIndex()) {
        ScanAtlases("images");
        // A cache that cannot be written is built again at the next start.
        static_cast<void>(WriteAtlasIndex());
    }
}

// Works like LoadAtlasIndex: the sounds folder is scanned only when the cache cannot be read.
void ResourceIndexes::LoadSoundGroups() {
    if (!ReadSoundGroups()) {
        ScanSounds("sounds");
        static_cast<void>(WriteSoundGroups());
    }
}

void ResourceIndexes::LoadResourceLists(bool loadAllImages, const std::vector<std::string>& buildingTypes) {
    // The three caches stand or fall together: if one cannot be read, all three tables are built
    // again and all three files rewritten.
    if (ReadImageGroups() && ReadResourceList(kTownResourcesFile, townResources) &&
        ReadResourceList(kAnimationListFile, animationList)) {
        return;
    }
    // A cache read before the failing one has already filled its table, and the scans only add
    // names, so the tables are emptied first.
    imageGroups.clear();
    townResources.clear();
    animationList.clear();
    // Without loadAllImages the image groups and the town list stay empty and are written that
    // way; the animation list is scanned in either case.
    if (loadAllImages) {
        for (const std::string& kind : GetPersonKinds()) {
            RegisterImageFolder("images/persons/" + kind, kind);
        }
        for (const std::string& type : buildingTypes) {
            RegisterImageFolder("images/buildings/" + type, type);
        }
        ScanImages("images/town_persons", townResources);
        ScanImages("images/buildings/town", townResources);
    }
    ScanAnimations("data/animations", animationList);
    // Caches that cannot be written are built again at the next start.
    static_cast<void>(WriteImageGroups());
    static_cast<void>(WriteResourceList(kTownResourcesFile, townResources));
    static_cast<void>(WriteResourceList(kAnimationListFile, animationList));
}

bool ResourceIndexes::ReadAtlasIndex() {
    // The cache as its writer left it is read straight from its text; in any other form it goes
    // through the XML reader, which gives the same entries for the texts read straight.
    std::string text;
    if (ReadDiskFile(DiskPath(kAtlasIndexFile), kMaxXmlFileSize, text)) {
        if (const std::optional<std::vector<AtlasIndexText::Element>> elements = AtlasIndexText::Read(text)) {
            for (const AtlasIndexText::Element& element : *elements) {
                // AddIndexEntry takes a lookup by attribute name, so the quick text reader and the
                // XML reader share one conversion and cannot drift apart.
                AddIndexEntry([&element](const char* name) { return element.Find(name); });
            }
            return true;
        }
    }
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(std::string_view(kAtlasIndexFile));
    if (root == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        const CXmlNode& child = *root->GetChild(i);
        // The views point into the XML tree, which outlives the call; AddIndexEntry copies what it
        // keeps.
        AddIndexEntry([&child](const char* name) -> std::optional<std::string_view> {
            const CXmlAttribute* const attribute = child.FindAttribute(name);
            return attribute != nullptr ? std::optional<std::string_view>(attribute->value) : std::nullopt;
        });
    }
    return true;
}

// Builds one record from whatever the lookup finds. An absent attribute gets a default, and the
// defaults for cel grid, offsets and frame delay are the values WriteAtlasIndex leaves out, so a
// record comes back unchanged after a save that omitted them.
template <typename Find>
void ResourceIndexes::AddIndexEntry(const Find& find) {
    const auto text = [&find](const char* name) {
        return std::string(find(name).value_or(std::string_view()));
    };
    const auto number = [&find](const char* name, int32_t fallback) {
        const std::optional<std::string_view> value = find(name);
        return value.has_value() ? ReadDecimalInt(*value) : fallback;
    };
    CImageInfo entry;
    entry.name = text("n");
    entry.fileName = text("fn");
    entry.width = number("w", 0);
    entry.height = number("h", 0);
    entry.sourceRect = ReadRectWords(find("r").value_or(std::string_view()));
    // A cache that lists 0 or a negative count still gives a grid of at least one cel.
    entry.rows = CelCount(number("nr", 1));
    entry.columns = CelCount(number("nc", 1));
    entry.offsetX = number("cx", 0);
    entry.offsetY = number("cy", 0);
    entry.wholeImage = false;
    const std::optional<std::string_view> frameDelay = find("fd");
    entry.anim.frameDelay = frameDelay.has_value() ? ReadDecimalFloat(*frameDelay) : 1.0f;
    // The key is computed from the name before insert_or_assign moves the record, since std::move
    // by itself moves nothing. A later entry with the same key replaces the earlier one.
    atlasIndex.insert_or_assign(NormalizePath(entry.name), std::move(entry));
}

// Reads the descriptions in walk order. That order matters, because ReadAtlasDescription keeps the
// first record of a name.
void ResourceIndexes::ScanAtlases(const std::string& folder) {
    walk.Walk(folder, [this](const std::string& in, const std::string& name) {
        if (Contains(name, ".xml") && Contains(name, "atlas_")) {
            ReadAtlasDescription(in + "/" + FileStem(name) + ".xml");
        }
    });
}

void ResourceIndexes::ReadAtlasDescription(const std::string& path) {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(std::string_view(path));
    if (root == nullptr) {
        return;
    }
    const std::string picture = NormalizePath(WithoutExtension(path));
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        const CXmlNode& child = *root->GetChild(i);
        if (child.name != "inf") {
            continue;
        }
        CImageInfo entry;
        entry.name = GetStringAttribute(child, "n");
        std::string key = NormalizePath(entry.name);
        // The first atlas to list an image wins and later ones are passed over, unlike the cache
        // reader, where the last entry wins.
        if (atlasIndex.contains(key)) {
            continue;
        }
        entry.fileName = picture;
        entry.sourceRect = GetRectAttribute(child, "r");
        entry.offsetX = GetIntAttribute(child, "m_x_shift");
        entry.offsetY = GetIntAttribute(child, "m_y_shift");
        entry.columns = CelCount(IntOr(child, "numb_cols", 1));
        entry.rows = CelCount(IntOr(child, "numb_rows", 1));
        entry.wholeImage = false;
        entry.anim.frameDelay = FloatOr(child, "frame_delay", 1.0f);
        // The key was made while the name was still in the record, so both can be moved into the
        // index here.
        atlasIndex.emplace(std::move(key), std::move(entry));
    }
}

// Writes one element per image under the short attribute names that AddIndexEntry looks up.
bool ResourceIndexes::WriteAtlasIndex() const {
    CXmlNode root("root");
    for (const auto& [key, entry] : atlasIndex) {
        CXmlNode& child = *root.AddChild("inf");
        child.SetAttribute("n", entry.name);
        child.SetAttribute("fn", entry.fileName);
        SetInt(child, "w", entry.width);
        SetInt(child, "h", entry.height);
        const Rect& r = entry.sourceRect;
        // The order x, y, width, height is the one in which the rectangle is read back from its
        // words.
        child.SetAttribute("r", Format("%i %i %i %i", r.x, r.y, r.width, r.height));
        // From here on an attribute is written only when it differs from the reader's default: 1
        // for rows, columns and frame delay, 0 for the offsets. Changing a default on one side
        // only would alter images silently.
        if (entry.rows != 1) {
            SetInt(child, "nr", entry.rows);
        }
        if (entry.columns != 1) {
            SetInt(child, "nc", entry.columns);
        }
        if (entry.anim.frameDelay != 1.0f) {
            child.SetAttribute("fd", Format("%f", entry.anim.frameDelay));
        }
        if (entry.offsetX != 0) {
            SetInt(child, "cx", entry.offsetX);
        }
        if (entry.offsetY != 0) {
            SetInt(child, "cy", entry.offsetY);
        }
    }
    return SaveXmlFile(std::string_view(kAtlasIndexFile), root);
}

// Normalizes the path the same way as the keys were, so both spellings meet. The result points
// into the index itself and is null for an unlisted image; a caller that wants to keep or change
// the record copies it, as FindAtlasImage does.
const CImageInfo* ResourceIndexes::FindAtlasEntry(std::string_view imagePath) const {
    const auto found = atlasIndex.find(NormalizePath(imagePath));
    return found != atlasIndex.end() ? &found->second : nullptr;
}

bool ResourceIndexes::ReadSoundGroups() {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(std::string_view(kSoundGroupsFile));
    if (root == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        const CXmlNode& child = *root->GetChild(i);
        std::vector<std::string> variants;
        for (int32_t a = 0; a < child.GetAttributeCount(); ++a) {
            const CXmlAttribute& attribute = *child.GetAttribute(a);
            // Whatever is not the group's name is a variant, whatever its attribute is called, and
            // the variants keep the order in which the node lists them.
            if (attribute.name != "name") {
                variants.push_back(attribute.value);
            }
        }
        soundGroups.insert_or_assign(GetStringAttribute(child, "name"), std::move(variants));
    }
    return true;
}

void ResourceIndexes::ScanSounds(const std::string& folder) {
    walk.Walk(folder, [this](const std::string& in, const std::string& name) {
        if (Contains(name, ".ogg")) {
            AddSoundGroup(in + "/" + FileStem(name));
        }
    });
}

// Builds a group from its first sound and ignores other files, so a group is built once however
// many variants it has. For "sounds/hit_0000" the base is "sounds/hit", and the loop tries
// sounds/hit_0001.ogg, sounds/hit_0002.ogg and so on. The first missing number ends the group, so
// files after a gap are left out.
void ResourceIndexes::AddSoundGroup(const std::string& path) {
    if (!PathFileName(path, false).ends_with(kGroupStart)) {
        return;
    }
    const std::string base = path.substr(0, path.size() - kGroupStartLength);
    // The first variant is stored as the path without its extension, while the ones found by
    // number carry ".ogg".
    std::vector<std::string> variants = {path};
    for (int32_t number = 1;; ++number) {
        std::string candidate = base + Format("_%.4i.ogg", number);
        // A variant may be a loose file or one that CGameApp finds among its resources, so both
        // are asked before the group ends.
        if (!PathExists(std::string_view(candidate)) && !CGameApp::ResourceFileExists(candidate)) {
            break;
        }
        variants.push_back(std::move(candidate));
    }
    // A sound without variants gets no group. The key of a group is the full path of its first
    // sound, "_0000" included.
    if (variants.size() > 1) {
        soundGroups.insert_or_assign(path, std::move(variants));
    }
}

bool ResourceIndexes::WriteSoundGroups() const {
    CXmlNode root("root");
    for (const auto& [key, variants] : soundGroups) {
        CXmlNode& child = *root.AddChild("sound_group");
        child.SetAttribute("name", key);
        for (size_t i = 0; i < variants.size(); ++i) {
            child.SetAttribute(Format("sound_%i", i), variants[i]);
        }
    }
    return SaveXmlFile(std::string_view(kSoundGroupsFile), root);
}

bool ResourceIndexes::ReadImageGroups() {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(std::string_view(kImageGroupsFile));
    if (root == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        const CXmlNode& child = *root->GetChild(i);
        std::set<std::string> entries;
        for (int32_t a = 0; a < child.GetAttributeCount(); ++a) {
            // The numbered attribute names carry no meaning when read back; only their values go
            // into the set. The group's name is the element's own tag.
            entries.insert(child.GetAttribute(a)->value);
        }
        imageGroups.insert_or_assign(child.name, std::move(entries));
    }
    return true;
}

// Adds to what the group already holds, so several folders can feed one group. A folder without
// pictures still leaves an empty group behind, which is written as an element without attributes.
void ResourceIndexes::RegisterImageFolder(const std::string& folder, const std::string& group) {
    NameSet entries = imageGroups[group];
    ScanImages(folder, entries);
    imageGroups[group] = std::move(entries);
}

void ResourceIndexes::ScanImages(const std::string& folder, NameSet& names) {
    walk.Walk(folder, [&names](const std::string& in, const std::string& name) {
        if (Contains(name, ".jpg") || Contains(name, ".png")) {
            // Names are stored without extension, so a.jpg and a.png in one folder give a single
            // entry.
            names.insert(in + "/" + FileStem(name));
        }
    });
}

void ResourceIndexes::ScanAnimations(const std::string& folder, NameSet& names) {
    walk.Walk(folder, [&names](const std::string& in, const std::string& name) {
        if (Contains(name, ".bnm") || Contains(name, ".anm")) {
            // Both kinds are listed under ".anm", so walk.bnm and walk.anm in one folder give the
            // single name walk.anm.
            names.insert(in + "/" + FileStem(name) + ".anm");
        }
    });
}

bool ResourceIndexes::WriteImageGroups() const {
    CXmlNode root("root");
    for (const auto& [group, entries] : imageGroups) {
        // The group's name becomes an XML tag, so it has to be a valid element name, for instance
        // without blanks.
        SetNumberedAttributes(*root.AddChild(group), "fn_", entries);
    }
    return SaveXmlFile(std::string_view(kImageGroupsFile), root);
}

// Adds the values of the root's attributes to the names already there and does not empty the set;
// on failure the set is left as it was.
bool ResourceIndexes::ReadResourceList(const std::string& file, NameSet& names) {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(std::string_view(file));
    if (root == nullptr) {
        return false;
    }
    for (int32_t a = 0; a < root->GetAttributeCount(); ++a) {
        names.insert(root->GetAttribute(a)->value);
    }
    return true;
}

// Puts the whole list on the root element as rn_0, rn_1 and so on, which is why ReadResourceList
// looks at no child elements.
bool ResourceIndexes::WriteResourceList(const std::string& file, const NameSet& names) {
    CXmlNode root("root");
    SetNumberedAttributes(root, "rn_", names);
    return SaveXmlFile(std::string_view(file), root);
}

}  // namespace Lark
