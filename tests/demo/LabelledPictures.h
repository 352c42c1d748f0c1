#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LabelLines.h"
#include "framework/ui/graphics/Rect.h"
#include "support/TempFolder.h"

// Every cel of the demo's pictures that the picture generator's tables give a label (pictures
// with their variants and sequence files, and atlas entries with their sequence frames), as the
// program folder holds it and as the generator draws it without any label: the generator itself
// runs on its tables with the labels taken out, into a folder of its own.
class LabelledPictures {
public:
    struct Cel {
        // The picture's name as the game asks for it ("images/hud/button_run_over"), with the
        // cel's number where the picture is a grid of cels.
        std::string picture;
        // The PNG file that holds it, relative to the program folder, and its place there.
        std::string file;
        Lark::Rect rect;
        std::string label;
    };

    // The tables images.tsv and atlases.tsv in the tables folder; the generator make_images in
    // the tools folder; the program folder it laid out.
    LabelledPictures(const std::filesystem::path& tables, const std::filesystem::path& tools,
                     const std::filesystem::path& program);
    LabelledPictures(const LabelledPictures&) = delete;
    LabelledPictures& operator=(const LabelledPictures&) = delete;

    // What kept the pictures from being read, or empty.
    const std::string& Problem() const { return problem; }
    const std::vector<Cel>& Cels() const { return cels; }
    // The file as the program folder holds it, and as the generator draws it without labels.
    const PicturePixels& Drawn(const std::string& file);
    const PicturePixels& Bare(const std::string& file);

private:
    void AddImageRow(const std::vector<std::string>& columns);
    void AddAtlasRow(const std::vector<std::string>& columns);
    // The cels of one picture of the size in the file at the place, cut by the grid ("CxR@delay"
    // or anything else for one cel).
    void AddCels(const std::string& picture, const std::string& file, const Lark::Rect& place, const std::string& grid,
                 const std::string& label);
    bool DrawWithoutLabels(const std::filesystem::path& tables);
    // The file under the root, read into the map the first time it is asked for.
    static const PicturePixels& Cached(std::map<std::string, PicturePixels>& read, const std::filesystem::path& root,
                                       const std::string& file);

    std::filesystem::path program;
    std::filesystem::path tools;
    TempFolder bare;
    std::string problem;
    std::vector<Cel> cels;
    // The places of each atlas's entries, as its description in the program folder gives them.
    std::map<std::string, std::map<std::string, Lark::Rect>> atlasPlaces;
    std::map<std::string, PicturePixels> drawn;
    std::map<std::string, PicturePixels> bareFiles;
};
