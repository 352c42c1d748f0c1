/*
 * Loads the resources of a group, hands them out by id and unloads them again. Five maps, one per
 * kind, hold the records, while groupMap lists the same records by lower-case group name.
 * StartLoadResources picks a group, each LoadNextResource call loads at most one record, and
 * LoadResources runs both to the end. The first failure sets errorFlag, which halts loading until
 * the next start. Unloading empties records but leaves them listed, so a group can be loaded
 * again.
 */
#include "framework/app/ResourceManager.h"

#include <string>

#include "framework/app/LarkAppBase.h"
#include "framework/app/ResourceManagerException.h"
#include "framework/app/ResourceRecords.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "framework/core/SoundManager.h"
#include "framework/core/XMLParser.h"
#include "framework/ui/fonts/FontCache.h"

namespace Lark {

namespace {

// Null without an application or its manager. Loading treats that as a failure, while unloading
// just forgets the id.
SoundManager* AppSoundManager() {
    return gAppBase != nullptr ? gAppBase->GetSoundManager() : nullptr;
}

MusicManager* AppMusicManager() {
    return gAppBase != nullptr ? gAppBase->GetMusicManager() : nullptr;
}

// The cast is unchecked, so the caller must name the record type that belongs to the map. The
// record is returned whether or not it is loaded.
template <class Record>
const Record* FindRecord(const ResourceManager::ResourceMap& map, const std::u16string& id) {
    const auto found = map.find(id);
    return found != map.end() ? static_cast<const Record*>(found->second.get()) : nullptr;
}

// The record of the id when it is loaded, else null.
template <class Record>
Record* FindLoaded(const ResourceManager::ResourceMap& map, const std::u16string& id) {
    const auto found = map.find(id);
    if (found == map.end() || !ResourceManager::IsLoaded(*found->second)) {
        return nullptr;
    }
    return static_cast<Record*>(found->second.get());
}

// Works per UTF-16 unit: units below 256 become one byte, the rest a question mark, so a character
// made of two surrogates gives two of them.
std::string NarrowForMessage(const std::u16string& text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (const char16_t unit : text) {
        narrow.push_back(unit < 256 ? static_cast<char>(unit) : '?');
    }
    return narrow;
}

}  // namespace

// The narrow text is built from the member, not from the parameter, which has been moved from by
// then. This relies on message being declared before narrowMessage.
ResourceManagerException::ResourceManagerException(std::u16string text)
    : message(std::move(text)), narrowMessage(NarrowForMessage(message)) {
}

void ResourceManager::SoundRes::DeleteResource() {
    if (soundId >= 0) {
        if (SoundManager* const manager = AppSoundManager()) {
            manager->ReleaseSample(soundId);
        }
        // The id is cleared even when no manager is left, so a second call releases nothing and
        // IsLoaded reports false.
        soundId = -1;
    }
}

void ResourceManager::MusicRes::DeleteResource() {
    if (musicId >= 0) {
        if (MusicManager* const manager = AppMusicManager()) {
            manager->ReleaseMusic(musicId);
        }
        musicId = -1;
    }
}

ResourceManager::ResourceManager() = default;

// The records give back what they hold through the application's managers, which is why the
// shutdown destroys this object before them.
ResourceManager::~ResourceManager() {
    for (ResourceMap* const map : {&imageMap, &soundMap, &musicMap, &fontMap, &movieMap}) {
        for (auto& [id, record] : *map) {
            record->DeleteResource();
        }
        map->clear();
    }
}

bool ResourceManager::Fail(const std::u16string& message) {
    if (errorFlag) {
        return false;
    }
    errorFlag = true;
    errorText = message;
    if (reader != nullptr) {
        if (reader->GetCurrentLineNum() > 0) {
            errorText += u" On Line " + WidenString(std::to_string(reader->GetCurrentLineNum()));
        }
        if (!reader->GetFileName().empty()) {
            errorText += u" in File '" + WidenString(reader->GetFileName()) + u"'.";
        }
    }
    return false;
}

void ResourceManager::SelectGroup(const std::u16string& group) {
    currentGroup = group;
    // Indexing creates an empty list for an unknown group, so loading such a group succeeds with
    // nothing to do.
    currentList = &groupMap[ToLowerCopy(group)];
    loadCursor = 0;
}

// The kind decides which cast is valid, and each kind has its own sign of being empty: an id of -1
// or a null pointer.
bool ResourceManager::IsLoaded(const BaseRes& record) {
    switch (record.kind) {
        case KindImage:
            return static_cast<const ImageRes&>(record).image.GetImage() != nullptr;
        case KindSound:
            return static_cast<const SoundRes&>(record).soundId != -1;
        case KindMusic:
            return static_cast<const MusicRes&>(record).musicId != -1;
        case KindFont:
            return static_cast<const FontRes&>(record).font.Get() != nullptr;
        case KindMovie:
            return static_cast<const MovieRes&>(record).movie != nullptr;
        default:
            return false;
    }
}

void ResourceManager::StartLoadResources(const std::u16string& group) {
    errorText.clear();
    errorFlag = false;
    SelectGroup(group);
}

// False means either that the list is finished or that a load failed; errorFlag tells the two
// apart.
bool ResourceManager::LoadNextResource() {
    if (errorFlag || currentList == nullptr) {
        return false;
    }
    while (loadCursor < currentList->size()) {
        // The cursor moves on before the load, so a failed record is not tried again until the
        // group is started anew. If the first of three records is already loaded, one call skips
        // it, loads the second and leaves the cursor at 2.
        BaseRes& record = *(*currentList)[loadCursor++];
        if (record.programMade || IsLoaded(record)) {
            continue;
        }
        switch (record.kind) {
            case KindImage:
                return LoadImageResource(static_cast<ImageRes&>(record));
            case KindSound:
                return LoadSoundResource(static_cast<SoundRes&>(record));
            case KindMusic:
                return LoadMusicResource(static_cast<MusicRes&>(record));
            case KindFont:
                return LoadFontResource(static_cast<FontRes&>(record));
            case KindMovie:
                return LoadMovieResource(static_cast<MovieRes&>(record));
            default:
                break;
        }
    }
    return false;
}

bool ResourceManager::LoadResources(const std::u16string& group) {
    errorText.clear();
    errorFlag = false;
    StartLoadResources(group);
    while (LoadNextResource()) {
    }
    if (errorFlag) {
        return false;
    }
    // Entered only after the whole list went through. When a load fails halfway, the records
    // loaded before it stay loaded, but the group is not added.
    loadedGroups.insert(ToLowerCopy(group));
    return true;
}

void ResourceManager::ResourceLoaded(BaseRes&) {
}

bool ResourceManager::LoadSoundResource(SoundRes& record) {
    SoundManager* const manager = AppSoundManager();
    const int32_t id = manager != nullptr ? manager->FindOrLoadSample(record.path, record.volume) : -1;
    if (id == -1) {
        return Fail(u"Failed to load sound: " + record.path);
    }
    record.soundId = id;
    ResourceLoaded(record);
    return true;
}

bool ResourceManager::LoadMusicResource(MusicRes& record) {
    MusicManager* const manager = AppMusicManager();
    const int32_t id = manager != nullptr ? manager->FindOrLoadMusic(record.path, record.forceLoad) : -1;
    if (id == -1) {
        return Fail(u"Failed to load stream: " + record.path);
    }
    // The manager cannot be null here: without one the id would be -1 and the method would have
    // returned.
    manager->SetMusicVolume(id, record.volume);
    record.musicId = id;
    ResourceLoaded(record);
    return true;
}

bool ResourceManager::LoadFontResource(FontRes& record) {
    FontCache* const cache = gAppBase != nullptr ? gAppBase->GetFontCache() : nullptr;
    // Fetched into a local first, so a failed load leaves the record's own font untouched.
    FontRef font;
    if (cache != nullptr) {
        cache->GetFont(font, record.path, record.variant, nullptr);
    }
    if (font.Get() == nullptr) {
        return Fail(u"Failed to load font: " + record.path);
    }
    record.font = std::move(font);
    if (record.trueType) {
        // Goes through the record because the local was moved from. The size applies to TrueType
        // fonts only.
        record.font.Get()->SetSize(record.size);
    }
    ResourceLoaded(record);
    return true;
}

bool ResourceManager::LoadMovieResource(MovieRes& record) {
    record.movie = std::make_unique<LarkMovie>();
    if (!record.movie->Load(record.path, record.preload)) {
        // Has to be dropped on failure, since IsLoaded takes any movie object for a loaded one.
        record.movie.reset();
        return Fail(u"ERROR : Failed to load Movie: " + record.path);
    }
    ResourceLoaded(record);
    return true;
}

void ResourceManager::DeleteResources(const std::u16string& group) {
    for (ResourceMap* const map : {&imageMap, &soundMap, &musicMap, &fontMap, &movieMap}) {
        DeleteResourceMap(*map, group);
    }
    loadedGroups.erase(ToLowerCopy(group));
}

void ResourceManager::DeleteResourceMap(ResourceMap& map, const std::u16string& group) {
    // Groups are found without regard to case when loading, so they are when unloading too:
    // otherwise a group loaded as "level1" would stay loaded after deleting "Level1".
    const std::u16string wanted = ToLowerCopy(group);
    for (auto& [id, record] : map) {
        // An empty group name matches every record. The records themselves stay in the map with
        // their paths, ready for another load.
        if (group.empty() || ToLowerCopy(record->group) == wanted) {
            record->DeleteResource();
        }
    }
}

// Does not return, so the getters below need no value after calling it. Going through Fail also
// sets errorFlag, which stops LoadNextResource until a new start clears it.
void ResourceManager::ThrowNotFound(const std::u16string& what, const std::u16string& id) {
    Fail(u"ERROR : " + what + u" resource not found: " + id);
    throw ResourceManagerException(GetErrorText());
}

ImageRef ResourceManager::FindImageOrThrow(const std::u16string& id) {
    // A record that is known but not loaded counts as missing, here and in the other throwing
    // getters.
    if (const ImageRes* const record = FindLoaded<ImageRes>(imageMap, id)) {
        return record->image;
    }
    ThrowNotFound(u"Image", id);
}

int32_t ResourceManager::GetSoundThrow(const std::u16string& id) {
    if (const SoundRes* const record = FindLoaded<SoundRes>(soundMap, id)) {
        // The record keeps the id and releases it when unloaded, so callers should not hold on to
        // it past that point.
        return record->soundId;
    }
    ThrowNotFound(u"Sound", id);
}

int32_t ResourceManager::GetMusicThrow(const std::u16string& id) {
    if (const MusicRes* const record = FindLoaded<MusicRes>(musicMap, id)) {
        return record->musicId;
    }
    ThrowNotFound(u"Music", id);
}

FontRef ResourceManager::GetFontThrow(const std::u16string& id) {
    if (const FontRes* const record = FindLoaded<FontRes>(fontMap, id)) {
        // The caller gets a reference of its own, and the one in the record stays in place.
        FontRef shared;
        shared.Assign(record->font);
        return shared;
    }
    ThrowNotFound(u"Font", id);
}

LarkMovie* ResourceManager::GetMovieThrow(const std::u16string& id) {
    if (const MovieRes* const record = FindLoaded<MovieRes>(movieMap, id)) {
        // The record still owns the movie; the pointer is good only until the record gives it up.
        return record->movie.get();
    }
    ThrowNotFound(u"Movie", id);
}

// Returns the record even when nothing is loaded for it, and null for an unknown id. It neither
// throws nor sets the error, and the four lookups after it behave alike.
const ResourceManager::ImageRes* ResourceManager::GetImageRes(const std::u16string& id) const {
    return FindRecord<ImageRes>(imageMap, id);
}

const ResourceManager::SoundRes* ResourceManager::GetSoundRes(const std::u16string& id) const {
    return FindRecord<SoundRes>(soundMap, id);
}

const ResourceManager::MusicRes* ResourceManager::GetMusicRes(const std::u16string& id) const {
    return FindRecord<MusicRes>(musicMap, id);
}

const ResourceManager::FontRes* ResourceManager::GetFontRes(const std::u16string& id) const {
    return FindRecord<FontRes>(fontMap, id);
}

const ResourceManager::MovieRes* ResourceManager::GetMovieRes(const std::u16string& id) const {
    return FindRecord<MovieRes>(movieMap, id);
}

std::vector<std::u16string> ResourceManager::GetGroupIds(const std::u16string& group) const {
    std::vector<std::u16string> ids;
    // Looks up without creating an entry, unlike SelectGroup. The ids come in the order in which
    // LoadNextResource goes through the group, loaded or not.
    const auto found = groupMap.find(ToLowerCopy(group));
    if (found != groupMap.end()) {
        for (const BaseRes* const record : found->second) {
            ids.push_back(record->id);
        }
    }
    return ids;
}

bool ResourceManager::IsGroupLoaded(const std::u16string& group) const {
    return loadedGroups.count(ToLowerCopy(group)) != 0;
}

}  // namespace Lark
