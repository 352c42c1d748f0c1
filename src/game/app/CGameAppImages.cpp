#include <algorithm>
#include <string>

#include "engine/core/KEngineFiles.h"
#include "framework/core/LarkLog.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "framework/ui/graphics/LarkImage.h"
#include "framework/ui/graphics/StandInImage.h"
#include "game/app/CGameApp.h"
#include "game/app/rules/GameRuleLookups.h"
#include "game/app/rules/NameTables.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/app/xml/MissingResources.h"
#include "game/app/xml/ReadDiskFile.h"

namespace Lark {

bool gUseSeasonVariants = false;
bool gUseNumberedSpringBack = false;

namespace {

// Hands the request for numbered variants from a GetImage call to the nested call it makes.
bool gNumberedVariantPending = false;

// The key with the highest numbered variant (key_<n>, n from the current level down to 1) that
// exists as a JPEG or PNG file; the key itself when none does.
std::string NumberedVariant(const std::string& key) {
    for (int32_t n = GetCurrentLevelOrZero(); n >= 1; --n) {
        const std::string candidate = key + "_" + std::to_string(n);
        if (CGameApp::ResourceFileExists(candidate + ".jpg") || CGameApp::ResourceFileExists(candidate + ".png")) {
            return candidate;
        }
    }
    return key;
}

// A description file beside the image (folder/stem.xml) sets the picture's cel grid and frame
// delay (in seconds, fractions kept) for every later request. Rows and columns below 1 count as 1;
// a delay that is none (zero, negative, not a number, or no attribute) takes the default.
void ReadDescription(std::string_view name, LarkImage& picture) {
    // Most pictures have no description: its absence is no missing file.
    const std::string path = PathFolder(name, true) + PathFileName(name, true) + ".xml";
    const std::unique_ptr<CXmlNode> root = PathExists(std::string_view(DiskPath(path))) ? LoadXmlFile(path) : nullptr;
    if (root == nullptr) {
        return;
    }
    picture.SetCols(std::max(GetIntAttribute(*root, "cols"), 1));
    picture.SetRows(std::max(GetIntAttribute(*root, "rows"), 1));
    AnimInfo anim = picture.GetAnimInfo();
    const float delay = ReadDecimalFloat(GetStringAttribute(*root, "frame_delay"));
    anim.frameDelay = delay > 0.0f ? delay : AnimInfo().frameDelay;
    picture.SetAnimInfo(anim);
}

// The name as the image map and the atlas index know it: folder and file name without extension,
// in lower case with '/' separators.
std::string ImageKey(std::string_view name) {
    return NormalizePath(PathFolder(name, true) + PathFileName(name, true));
}

}  // namespace

bool CGameApp::ResourceFileExists(std::string_view path) {
    KResourceInfo info;
    return KEngineFiles::getFileInfo(path, info);
}

CImageInfo CGameApp::GetImage(std::string_view name, bool usePlaceholder) {
    const std::string stem = PathFileName(name, true);
    std::string key = ImageKey(name);
    if (gNumberedVariantPending) {
        key = NumberedVariant(key);
        gNumberedVariantPending = false;
    }
    if (gUseSeasonVariants && stem != "path") {
        const std::string suffix = GetSeasonSuffix();
        if (!suffix.empty()) {
            gUseSeasonVariants = false;
            if (gUseNumberedSpringBack && NormalizePath(stem) + suffix == "back_spring") {
                gNumberedVariantPending = true;
            }
            // A variant that is not there is no missing picture: the plain one stands in.
            const MissingResourceProbe probe;
            CImageInfo seasonal = GetImage(key + suffix, false);
            gUseSeasonVariants = true;
            if (seasonal.image != nullptr) {
                return seasonal;
            }
        }
    }

    CImageInfo info;
    std::string pictureName = key;
    const ResourceIndexes::AtlasIndex& atlas = indexes.GetAtlasIndex();
    if (const auto entry = atlas.find(key); entry != atlas.end()) {
        info = entry->second;
        pictureName = entry->second.fileName;
    }
    LarkImage* picture = nullptr;
    if (const auto found = imageMap.find(pictureName); found != imageMap.end()) {
        picture = found->second.get();
    } else if (std::unique_ptr<LarkImage> loaded = LoadImageNarrow(pictureName, true)) {
        ++imageLoads;
        picture = loaded.get();
        imageMap.emplace(pictureName, std::move(loaded));
        ReadDescription(name, *picture);
    }
    if (picture == nullptr) {
        ReportMissingResource("image", name);
    }
    info.image = picture;
    if (picture == nullptr && usePlaceholder && placeholderImage != nullptr) {
        // The record gets the placeholder's layout and the name's stand-in, which draws it.
        picture = placeholderImage.get();
        info.image = StandInFor(key, name);
    }
    if (info.wholeImage && picture != nullptr) {
        info.name = NarrowString(picture->GetFilePath());
        info.sourceRect = Rect{0, 0, picture->GetWidth(), picture->GetHeight()};
        info.rows = picture->GetRows();
        info.columns = picture->GetCols();
        info.anim = picture->GetAnimInfo();
    }
    return info;
}

LarkImage* CGameApp::StandInFor(const std::string& key, std::string_view name) {
    std::unique_ptr<StandInImage>& standIn = standIns[key];
    if (standIn == nullptr) {
        standIn = std::make_unique<StandInImage>(*placeholderImage, std::string(name));
    }
    return standIn.get();
}

void CGameApp::SayPlaceholderDrawn(const LarkImage& image) {
    const std::string& name = image.StandsInFor();
    if (placeholdersSaid.insert(name).second) {
        LogMessage("Picture %s cannot be loaded; the placeholder %s is drawn in its place", name.c_str(),
                   kPlaceholderImage);
    }
}

}  // namespace Lark
