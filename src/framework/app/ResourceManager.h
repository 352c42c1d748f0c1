#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Lark {

class FontRef;
class ImageRef;
class LarkImage;
class LarkMovie;
class XMLElement;
class XMLParser;

// Named resources (images, sounds, music streams, fonts and movies) declared in resource-list
// XML, kept in groups that load and unload as a whole and handed out by id.
//
// A resource list is read element by element: SetDefaults sets the folder that relative paths are
// taken from and a prefix for the ids that follow; Image, Sound, Music, Font and Movie each define
// one record in the group that is current. Records stay defined until the manager goes; unloading
// a group only releases what its records hold. Images and fonts come from the application's
// shared caches, sounds and music from its sound and music managers.
//
// Every failure is recorded through Fail, which keeps the first message until the next load
// starts, and makes the operation answer false; only the look-ups throw, a
// ResourceManagerException carrying that recorded message.
class ResourceManager {
public:
    struct BaseRes;
    struct ImageRes;
    struct SoundRes;
    struct MusicRes;
    struct FontRes;
    struct MovieRes;

    enum Kind : int32_t {
        KindImage = 0,
        KindSound = 1,
        KindMusic = 2,
        KindFont = 3,
        KindMovie = 4,
    };

    // One kind's records by id, compared unit by unit.
    using ResourceMap = std::map<std::u16string, std::unique_ptr<BaseRes>>;

    ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    // Releases what every record holds, then the records. The reader is not the manager's.
    virtual ~ResourceManager();

    // Reads a resource-list file:
    //   <ResourceManifest>
    //     <Resources id="group"> SetDefaults, Image, Sound, Music, Font and Movie elements </Resources>
    //   </ResourceManifest>
    // Each Resources section adds its records to the group its id names (found without regard to
    // case); the defaults carry over from one section to the next. False at the first error,
    // keeping the records defined before it.
    [[nodiscard]] virtual bool ParseResourcesFile(const std::u16string& path);

    // Empties the list, then reads integers separated by commas, each the way ReadInt reads it:
    // "" gives (0) and "5," gives (5, 0).
    virtual void ParseIntList(const std::u16string& text, std::vector<int32_t>& list);
    // Fills the record from the element's path, id and attributes and files it in the kind's map
    // and the current group. On failure the record is deleted.
    virtual bool ParseCommonAttributes(const XMLElement& element, std::unique_ptr<BaseRes> record, ResourceMap& map);
    virtual bool ParseImageResource(const XMLElement& element);
    virtual bool ParseSoundResource(const XMLElement& element);
    virtual bool ParseMusicResource(const XMLElement& element);
    virtual bool ParseFontResource(const XMLElement& element);
    virtual bool ParseMovieResource(const XMLElement& element);
    virtual bool ParseSetDefaults(const XMLElement& element);
    // Refuses an attribute that the element's kind does not take; other elements pass.
    virtual bool CheckAttributes(const XMLElement& element);
    // Reads the elements of one section from the reader, up to the section's end tag. False when
    // an element is refused, or when the input ends or breaks first (which records nothing: the
    // reader holds the error). Needs a reader and a current group.
    virtual bool ParseResources();

    // Each loads its record through the cache or manager of its kind; false, with the record
    // unloaded, when that fails.
    virtual bool LoadImageResource(ImageRes& record);
    virtual bool LoadSoundResource(SoundRes& record);
    virtual bool LoadMusicResource(MusicRes& record);
    virtual bool LoadFontResource(FontRes& record);
    virtual bool LoadMovieResource(MovieRes& record);
    // Releases what the group's records hold (every record's, for an empty name); the records stay
    // defined and the group no longer counts as loaded.
    virtual void DeleteResources(const std::u16string& group);
    virtual void DeleteResourceMap(ResourceMap& map, const std::u16string& group);

    // Loads every record of the group that is not loaded yet and not made by the program. True
    // when nothing failed; the group then counts as loaded. A group no section declared loads
    // nothing and answers true.
    [[nodiscard]] virtual bool LoadResources(const std::u16string& group);
    // Clears the recorded error and readies LoadNextResource to walk the group.
    virtual void StartLoadResources(const std::u16string& group);
    // Loads the next record that needs it: true when one loaded, false at the end of the group
    // or when loading failed (the error is then recorded).
    virtual bool LoadNextResource();
    // Called after each record loaded; does nothing here.
    virtual void ResourceLoaded(BaseRes& record);

    // The loaded object of the id. A missing or unloaded id records "not found" and throws a
    // ResourceManagerException with the recorded error, which is an earlier one when one is still
    // recorded.
    virtual ImageRef FindImageOrThrow(const std::u16string& id);
    virtual int32_t GetSoundThrow(const std::u16string& id);
    virtual int32_t GetMusicThrow(const std::u16string& id);
    virtual FontRef GetFontThrow(const std::u16string& id);
    // The movie stays the record's.
    virtual LarkMovie* GetMovieThrow(const std::u16string& id);

    // Records the message unless an error is recorded already, adding the reader's line and file
    // when there is a reader. Always false, so that callers can return it.
    bool Fail(const std::u16string& message);
    std::u16string GetErrorText() const { return errorText; }
    bool HasFailed() const { return errorFlag; }

    // The record of that id, or null.
    const ImageRes* GetImageRes(const std::u16string& id) const;
    const SoundRes* GetSoundRes(const std::u16string& id) const;
    const MusicRes* GetMusicRes(const std::u16string& id) const;
    const FontRes* GetFontRes(const std::u16string& id) const;
    const MovieRes* GetMovieRes(const std::u16string& id) const;
    // The ids of the group's records in the order they were defined.
    std::vector<std::u16string> GetGroupIds(const std::u16string& group) const;
    // Whether the group's last LoadResources succeeded and it has not been deleted since.
    bool IsGroupLoaded(const std::u16string& group) const;
    // An image or font record holds its object, a sound or music record its id, a movie record
    // its movie.
    static bool IsLoaded(const BaseRes& record);

protected:
    using RecordList = std::vector<BaseRes*>;

    // Makes the group current and puts the load cursor at the start of its list, which is made
    // empty when the group has none.
    void SelectGroup(const std::u16string& group);

    // Group names are kept lower-cased (A-Z only), which compares them without regard to case.
    std::set<std::u16string> loadedGroups;
    ResourceMap imageMap;
    ResourceMap soundMap;
    ResourceMap musicMap;
    ResourceMap fontMap;
    ResourceMap movieMap;
    std::map<std::u16string, RecordList> groupMap;
    std::u16string currentGroup;
    RecordList* currentList = nullptr;
    size_t loadCursor = 0;
    XMLParser* reader = nullptr;
    std::u16string errorText;
    bool errorFlag = false;
    std::u16string defaultPath;
    std::u16string idPrefix;

private:
    // Records "<what> resource not found: <id>" and throws the recorded error.
    [[noreturn]] void ThrowNotFound(const std::u16string& what, const std::u16string& id);
    // The parts of a resource-list file: the manifest's content and one Resources section.
    bool ParseManifest();
    bool ParseSection(const XMLElement& section);
    // The alpha of the image from a separate picture of the same size, or from a picture of one
    // cel repeated over every cel.
    bool ApplyAlphaImage(const ImageRes& record, LarkImage& picture);
    bool ApplyAlphaGrid(const ImageRes& record, LarkImage& picture);
    void ApplyModifiers(const ImageRes& record, LarkImage* picture);
    // False, keeping the image as it is, for a scale text that does not give a usable size.
    bool ApplyScale(const ImageRes& record, LarkImage& picture);
};

}  // namespace Lark
