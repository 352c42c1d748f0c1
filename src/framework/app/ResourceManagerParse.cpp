// Reading resource lists into records.
#include <algorithm>
#include <set>
#include <string>

#include "framework/app/ResourceManager.h"
#include "framework/app/ResourceRecords.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/ScanNumbers.h"
#include "framework/core/Truncate.h"
#include "framework/core/XMLElement.h"
#include "framework/core/XMLParser.h"

namespace Lark {

namespace {

using Attributes = std::map<std::u16string, std::u16string>;

// One element's rule: the tag it applies to, the word for it in error messages, and the attribute
// names it takes.
struct AllowedAttributes {
    std::u16string element;
    std::u16string kindName;
    std::set<std::u16string> names;
};

// Built on the first call and shared afterwards. CheckAttributes compares tags and names exactly,
// so a new attribute must be added here as well as in the method that reads it, or lists using it
// are refused.
const std::vector<AllowedAttributes>& AllowedAttributeTable() {
    static const std::vector<AllowedAttributes> table = {
            {u"SetDefaults", u"SetDefaults", {u"path", u"idprefix"}},
            {u"Image",
             u"image",
             {u"id",         u"path",     u"nopurge",       u"noalpha",  u"alphaimage", u"variant",  u"alphagrid",
              u"noblend",    u"wrapmode", u"rows",          u"cols",     u"total",      u"anim",     u"framedelay",
              u"begindelay", u"enddelay", u"perframedelay", u"framemap", u"colorize",   u"rotation", u"mirrorx",
              u"mirrory",    u"hue",      u"scalex",        u"scaley",   u"alias"}},
            {u"Font", u"font", {u"id", u"path", u"variant", u"size", u"alias"}},
            {u"Sound", u"sound", {u"id", u"path", u"volume", u"alias"}},
            {u"Music", u"music", {u"id", u"path", u"volume", u"forceload", u"alias"}},
            {u"Movie", u"movie", {u"id", u"path", u"preload", u"alias"}},
    };
    return table;
}

// Leading white space, an optional sign and decimal digits; text without digits reads 0 and
// values beyond the int range saturate.
int32_t ReadInt(const std::u16string& text) {
    int32_t value = 0;
    ScanInt(text, value);
    return value;
}

// Presence is what counts for flag attributes: nopurge="" and nopurge="false" both switch the flag
// on.
bool Has(const Attributes& attributes, const std::u16string& name) {
    return attributes.find(name) != attributes.end();
}

// The attribute's value, or "" when it is absent.
const std::u16string& ValueOf(const Attributes& attributes, const std::u16string& name) {
    // The result is a reference, so the empty string has to outlive the call. Otherwise the
    // reference points into the map and lasts as long as that entry does.
    static const std::u16string none;
    const auto found = attributes.find(name);
    return found != attributes.end() ? found->second : none;
}

// The fallback serves only an absent attribute. One that is present without digits reads 0, so
// rows="" gives 0 rather than 1.
int32_t IntOr(const Attributes& attributes, const std::u16string& name, int32_t fallback) {
    return Has(attributes, name) ? ReadInt(ValueOf(attributes, name)) : fallback;
}

// The value without one trailing separator.
std::u16string WithoutTrailingSeparator(std::u16string value) {
    // Only one separator goes: "images//" becomes "images/".
    if (!value.empty() && (value.back() == u'/' || value.back() == u'\\')) {
        value.pop_back();
    }
    return value;
}

// A new record of the kind filed by ParseCommonAttributes; null when that refused it.
template <class Record>
Record* Define(ResourceManager& manager, const XMLElement& element, ResourceManager::ResourceMap& map) {
    auto owned = std::make_unique<Record>();
    // The plain pointer is taken before ownership moves. Once filed, the record belongs to the map
    // and stays at the same address; after a refusal it is already deleted, so null is returned
    // instead.
    Record* const record = owned.get();
    return manager.ParseCommonAttributes(element, std::move(owned), map) ? record : nullptr;
}

bool ReadVolume(const Attributes& attributes, int32_t& volume) {
    // An absent volume means 100. Both ends of the range pass, and so does text without digits,
    // which reads 0.
    volume = IntOr(attributes, u"volume", 100);
    return volume >= 0 && volume <= 100;
}

}  // namespace

bool ResourceManager::ParseResourcesFile(const std::u16string& path) {
    XMLParser parser;
    // The reader is not set yet, so a file that cannot be opened is reported with the parser's own
    // text.
    if (!parser.OpenFile(path)) {
        return Fail(parser.GetErrorText());
    }
    // While the reader is set, Fail can add the line and file to a message. The parser lives on
    // this stack frame, so the pointer must be cleared before returning, on failure as well; that
    // is why the result is held in a variable.
    reader = &parser;
    const bool parsed = ParseManifest();
    reader = nullptr;
    // With no current list, ParseResources refuses to run until a group is selected again.
    currentList = nullptr;
    return parsed;
}

bool ResourceManager::ParseManifest() {
    XMLElement element;
    bool inManifest = false;
    while (reader->NextElement(&element)) {
        if (element.kind == XMLElement::KindText) {
            return Fail(u"ERROR : Element Not Expected '" + element.value + u"'.");
        }
        // A section's end tag is consumed by ParseResources, so an end tag that arrives here
        // closes the manifest.
        if (element.kind == XMLElement::KindEnd) {
            inManifest = false;
        } else if (element.kind == XMLElement::KindStart) {
            // The flag makes nesting strict: a Resources section outside a manifest, or a manifest
            // inside another, falls through to the error.
            if (!inManifest && element.value == u"ResourceManifest") {
                inManifest = true;
            } else if (inManifest && element.value == u"Resources") {
                if (!ParseSection(element)) {
                    return false;
                }
            } else {
                return Fail(u"ERROR : Invalid Section '" + element.value + u"'.");
            }
        }
    }
    // NextElement answers false both at the end of the input and on broken input; only the
    // reader's own flag tells them apart.
    if (reader->HasFailed()) {
        return Fail(reader->GetErrorText());
    }
    return true;
}

bool ResourceManager::ParseSection(const XMLElement& section) {
    const std::u16string& group = ValueOf(section.attributes, u"id");
    // A missing id and an empty one look the same here, and both are refused.
    if (group.empty()) {
        return Fail(u"ERROR : No group id specified.");
    }
    SelectGroup(group);
    if (ParseResources()) {
        return true;
    }
    // ParseResources can stop without recording a message when the input runs out, so the reason
    // is supplied here: the reader's error if it has one, otherwise an unexpected end.
    if (!errorFlag) {
        Fail(reader->HasFailed() ? reader->GetErrorText() : u"ERROR : Unexpected End of File");
    }
    return false;
}

void ResourceManager::ParseIntList(const std::u16string& text, std::vector<int32_t>& list) {
    list.clear();
    size_t start = 0;
    while (true) {
        // The substring runs to the end of the text, but scanning stops at the first character
        // that is not a digit: "1, 2,3" reads 1, then " 2,3" reads 2, then "3". After a trailing
        // comma, start equals the length, which substr accepts and answers with "".
        list.push_back(ReadInt(text.substr(start)));
        const size_t comma = text.find(u',', start);
        if (comma == std::u16string::npos) {
            return;
        }
        start = comma + 1;
    }
}

// Needs a current list, which SelectGroup provides. The record reaches the group's list only after
// the map has accepted it, so a refused record is never left behind there as a dangling pointer.
bool ResourceManager::ParseCommonAttributes(const XMLElement& element, std::unique_ptr<BaseRes> record,
                                            ResourceMap& map) {
    const std::u16string& givenPath = ValueOf(element.attributes, u"path");
    if (givenPath.empty()) {
        return Fail(u"ERROR : No path specified.");
    }
    record->attributes = element.attributes;
    record->programMade = false;
    // A path starting with '!' is kept as written, without the default folder. Only the exact text
    // "!program" marks the record as made by the program, which loading a group then passes over.
    if (givenPath.front() == u'!') {
        record->path = givenPath;
        record->programMade = givenPath == u"!program";
    } else {
        record->path = defaultPath + givenPath;
    }
    // The prefix goes before a given id and before one taken from the file name alike. An id that
    // is present but empty counts as given, leaving the prefix alone as the id.
    const std::u16string id = idPrefix + (Has(element.attributes, u"id") ? ValueOf(element.attributes, u"id")
                                                                         : PathFileName(record->path, true));
    record->group = currentGroup;
    record->id = id;
    BaseRes* const defined = record.get();
    // Ids are unique per kind across all groups: an image and a sound may share one, two images
    // may not, even in different groups. On a duplicate, try_emplace leaves the existing record
    // untouched and does not take the new one, which is deleted on return.
    if (!map.try_emplace(id, std::move(record)).second) {
        return Fail(u"ERROR : Resource already defined.");
    }
    // The list borrows the record from the map, and its order is the order of definition.
    currentList->push_back(defined);
    return true;
}

bool ResourceManager::ParseSetDefaults(const XMLElement& element) {
    // The values are kept as wide text: narrowing would turn a path holding a character above
    // 255 into "", and so every path after it into one from the file-system root.
    if (Has(element.attributes, u"path")) {
        // The new folder replaces the earlier default rather than extending it. "images" and
        // "images/" both end up as "images/", while "/" is stripped to nothing and so counts as
        // empty.
        const std::u16string folder = WithoutTrailingSeparator(ValueOf(element.attributes, u"path"));
        // An empty path goes back to paths as written rather than to the root folder.
        defaultPath = folder.empty() ? folder : folder + u"/";
    }
    if (Has(element.attributes, u"idprefix")) {
        // The prefix loses a trailing separator too, and none is put back: "ui/" becomes "ui", and
        // "IMAGE_" stays as it is.
        idPrefix = WithoutTrailingSeparator(ValueOf(element.attributes, u"idprefix"));
    }
    return true;
}

bool ResourceManager::ParseImageResource(const XMLElement& element) {
    // From here on the record is already in the map and in the group's list; the checks below fill
    // it in place, so a refusal leaves it defined with the fields set up to that point.
    ImageRes* const defined = Define<ImageRes>(*this, element, imageMap);
    if (defined == nullptr) {
        return false;
    }
    ImageRes& record = *defined;
    const Attributes& attributes = element.attributes;
    record.purge = !Has(attributes, u"nopurge");
    record.findAlpha = !Has(attributes, u"noalpha");
    record.pointFilter = !Has(attributes, u"noblend");
    record.wrapMode = 0;
    if (Has(attributes, u"wrapmode")) {
        const std::u16string& mode = ValueOf(attributes, u"wrapmode");
        // Modes are matched without regard to case, while the error quotes the text as it was
        // written.
        const std::u16string lowered = ToLowerCopy(mode);
        if (lowered == u"mirror") {
            record.wrapMode = 2;
        } else if (lowered == u"repeat") {
            record.wrapMode = 1;
        } else {
            return Fail(u"ERROR : Invalid wrap mode: '" + mode + u"'");
        }
    }
    record.variant = ValueOf(attributes, u"variant");
    // Naming a separate alpha source turns off the cache's own search for alpha, even without
    // noalpha. An empty value turns it off as well, though LoadImageResource then has no picture
    // to apply.
    if (Has(attributes, u"alphaimage")) {
        record.alphaImagePath = ValueOf(attributes, u"alphaimage");
        record.findAlpha = false;
    }
    if (Has(attributes, u"alphagrid")) {
        record.alphaGridPath = ValueOf(attributes, u"alphagrid");
        record.findAlpha = false;
    }
    // The grid divides the image's sides, so a side without cels is refused here.
    const int32_t rows = IntOr(attributes, u"rows", 1);
    const int32_t cols = IntOr(attributes, u"cols", 1);
    if (rows < 1) {
        return Fail(u"ERROR : Invalid rows value.");
    }
    if (cols < 1) {
        return Fail(u"ERROR : Invalid cols value.");
    }
    record.rows = rows;
    record.cols = cols;
    // Without a total, every cel counts: 4 rows of 5 give 20. The product is taken in 64 bits and
    // clamped, because two valid int values can multiply past the int range.
    record.total = IntOr(attributes, u"total", ClampToInt(int64_t{rows} * cols));

    const std::u16string& animName = ValueOf(attributes, u"anim");
    const std::u16string animType = ToLowerCopy(animName);
    // An absent type and "none" both mean no animation, and LoadImageResource then sets no
    // animation info.
    if (animType.empty() || animType == u"none") {
        record.anim.type = 0;
    } else if (animType == u"once") {
        record.anim.type = 1;
    } else if (animType == u"loop") {
        record.anim.type = 3;
    } else if (animType == u"pingpong") {
        record.anim.type = 2;
    } else {
        return Fail(u"ERROR : Invalid animation type: '" + animName + u"'");
    }
    // Delays and frame lists are read only for an animated image; on others they pass
    // CheckAttributes and have no effect. Without framedelay the record keeps its initial delay.
    if (record.anim.type != 0) {
        if (Has(attributes, u"framedelay")) {
            record.anim.frameDelay = static_cast<float>(ReadInt(ValueOf(attributes, u"framedelay")));
        }
        const int32_t beginDelay = IntOr(attributes, u"begindelay", 0);
        const int32_t endDelay = IntOr(attributes, u"enddelay", 0);
        if (Has(attributes, u"perframedelay")) {
            ParseIntList(ValueOf(attributes, u"perframedelay"), record.anim.perFrameDelays);
        }
        if (Has(attributes, u"framemap")) {
            ParseIntList(ValueOf(attributes, u"framemap"), record.anim.frameMap);
        }
        // Compute is given only the total and the two end delays, so the per-frame delays and the
        // frame map must already be stored in the animation.
        record.anim.Compute(record.total, beginDelay, endDelay);
    }

    if (Has(attributes, u"colorize")) {
        std::vector<int32_t> components;
        ParseIntList(ValueOf(attributes, u"colorize"), components);
        const bool inRange = std::all_of(components.begin(), components.end(),
                                         [](int32_t component) { return component >= 0 && component <= 255; });
        // Exactly four components are needed, each from 0 to 255. "255,128,0" is refused for
        // having three, while "255,128,0," passes because the trailing comma adds a 0.
        if (components.size() != 4 || !inRange) {
            return Fail(u"ERROR : Colorize color out of range.");
        }
        record.colorize = Color(components[0], components[1], components[2], components[3]);
    }
    if (Has(attributes, u"rotation")) {
        const int32_t rotation = ReadInt(ValueOf(attributes, u"rotation"));
        // Only quarter turns are taken. A rotation of 0 is refused when written out; leaving the
        // attribute off is the way to ask for none.
        if (rotation != 90 && rotation != 180 && rotation != 270) {
            return Fail(u"ERROR : Invalid rotation value.");
        }
        record.rotation = rotation;
    }
    record.mirrorX = Has(attributes, u"mirrorx");
    record.mirrorY = Has(attributes, u"mirrory");
    record.hue = IntOr(attributes, u"hue", 0);
    // Scales stay as text because a "px" value needs the picture's size, known only after loading.
    // A bad scale is therefore reported by ApplyScale and not while the list is read.
    record.scaleX = ValueOf(attributes, u"scalex");
    record.scaleY = ValueOf(attributes, u"scaley");
    return true;
}

bool ResourceManager::ParseSoundResource(const XMLElement& element) {
    SoundRes* const defined = Define<SoundRes>(*this, element, soundMap);
    if (defined == nullptr) {
        return false;
    }
    SoundRes& record = *defined;
    // The path in the message already includes the default folder, so it shows the file that would
    // be loaded.
    if (!ReadVolume(element.attributes, record.volume)) {
        return Fail(u"ERROR : Failed to load sound: " + record.path +
                    u", modifier volume must be in range [MIN_VOLUME..MAX_VOLUME].");
    }
    return true;
}

bool ResourceManager::ParseMusicResource(const XMLElement& element) {
    MusicRes* const defined = Define<MusicRes>(*this, element, musicMap);
    if (defined == nullptr) {
        return false;
    }
    MusicRes& record = *defined;
    if (!ReadVolume(element.attributes, record.volume)) {
        return Fail(u"ERROR : Failed to load stream: " + record.path +
                    u", modifier volume must be in range [MIN_VOLUME..MAX_VOLUME]");
    }
    // Set by the attribute's presence, whatever its value.
    record.forceLoad = Has(element.attributes, u"forceload");
    return true;
}

bool ResourceManager::ParseFontResource(const XMLElement& element) {
    FontRes* const defined = Define<FontRes>(*this, element, fontMap);
    if (defined == nullptr) {
        return false;
    }
    FontRes& record = *defined;
    record.variant = ValueOf(element.attributes, u"variant");
    // The kind of font is decided by the text from the last dot, in any case: "fonts/Main.TTF" is
    // a TrueType font, and a path without a dot is not.
    const size_t dot = record.path.rfind(u'.');
    record.trueType = dot != std::u16string::npos && ToLowerCopy(record.path.substr(dot)) == u".ttf";
    if (record.trueType) {
        // Size is required for TrueType fonts only; on other fonts it is accepted but not read.
        if (!Has(element.attributes, u"size")) {
            return Fail(u"ERROR : FreeType Font needs modifier 'size'.");
        }
        record.size = ReadInt(ValueOf(element.attributes, u"size"));
        // This also catches a size without digits, which reads 0.
        if (record.size < 1) {
            return Fail(u"ERROR : Free Type Font modifier 'size' out of range.");
        }
    }
    return true;
}

bool ResourceManager::ParseMovieResource(const XMLElement& element) {
    MovieRes* const defined = Define<MovieRes>(*this, element, movieMap);
    if (defined == nullptr) {
        return false;
    }
    MovieRes& record = *defined;
    record.preload = Has(element.attributes, u"preload");
    return true;
}

bool ResourceManager::CheckAttributes(const XMLElement& element) {
    for (const AllowedAttributes& allowed : AllowedAttributeTable()) {
        if (allowed.element != element.value) {
            continue;
        }
        // Attributes come out of the map in sorted order, so with several unknown names the first
        // in that order is reported, not the first one written.
        for (const auto& [name, value] : element.attributes) {
            if (allowed.names.count(name) == 0) {
                return Fail(u"ERROR : Unknown " + allowed.kindName + u" modifier: '" + name + u"'.");
            }
        }
        return true;
    }
    // An element without a row in the table passes here and is refused by ParseResources as an
    // invalid section.
    return true;
}

bool ResourceManager::ParseResources() {
    if (reader == nullptr || currentList == nullptr) {
        return false;
    }
    XMLElement element;
    while (reader->NextElement(&element)) {
        // Each element's own end tag is consumed at the bottom of the loop, so one seen here
        // belongs to the section.
        if (element.kind == XMLElement::KindEnd) {
            return true;
        }
        if (element.kind == XMLElement::KindText) {
            return Fail(u"ERROR : Element Not Expected '" + element.value + u"'.");
        }
        if (element.kind != XMLElement::KindStart) {
            continue;
        }
        // Checked before anything is defined, so an element with an unknown attribute leaves no
        // record behind.
        if (!CheckAttributes(element)) {
            return false;
        }
        bool parsed = false;
        if (element.value == u"Image") {
            parsed = ParseImageResource(element);
        } else if (element.value == u"Sound") {
            parsed = ParseSoundResource(element);
        } else if (element.value == u"Font") {
            parsed = ParseFontResource(element);
        } else if (element.value == u"SetDefaults") {
            parsed = ParseSetDefaults(element);
        } else if (element.value == u"Music") {
            parsed = ParseMusicResource(element);
        } else if (element.value == u"Movie") {
            parsed = ParseMovieResource(element);
        } else {
            return Fail(u"ERROR : Invalid Section '" + element.value + u"'.");
        }
        if (!parsed) {
            return false;
        }
        // The end tag must follow at once, which refuses text and nested elements. The read reuses
        // the same element and overwrites the attributes, so parsing has to be finished by now;
        // the record keeps its own copy of them.
        if (!reader->NextElement(&element)) {
            return false;
        }
        if (element.kind != XMLElement::KindEnd) {
            return Fail(u"ERROR : Unexpected element found '" + element.value + u"'.");
        }
    }
    // The input stopped before the section's end tag. No message is recorded here, and
    // ParseSection supplies one.
    return false;
}

}  // namespace Lark
