#pragma once
// The picture manifest: which pictures exist, in which resource folder, and
// the recipe each is drawn from. Loading checks every entry before anything
// is drawn, so a bad manifest never leaves half a set of pictures behind.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Painter.h"
#include "Result.h"

namespace assetgen {

struct PictureOutput {
    std::string path;      // relative to the resource root, e.g. res-fivara-skin4/zh/menu/open.png
    std::string language;  // empty for pub
    std::string state;     // normal or a variant name
};

struct PictureEntry {
    std::string file;    // name the game asks for, e.g. playui/black.png
    std::string folder;  // res-fivara-skin4, res-fivaraOnline-skin2 or PublicRes
    std::string kind;
    std::string comment;
    Size size;
    bool worded = false;
    Color matte;                                  // what transparent parts of a JPEG become
    std::map<std::string, std::string> variants;  // state -> file
    std::shared_ptr<const Painter> painter;

    std::vector<PictureOutput> outputs() const;
};

struct PictureManifest {
    std::vector<PictureEntry> pictures;
};

// The resource folders pictures and sounds may be written to.
bool isResourceFolder(const std::string& folder);
// A file name inside a resource folder: relative, no "..", plain characters.
bool isSafeRelativeName(const std::string& name);

Result<PictureManifest> parsePictureManifest(const std::string& jsonText,
                                             const std::string& sourceName);
Result<PictureManifest> loadPictureManifest(const std::filesystem::path& path);

// One entry of a manifest list with its styles applied ("style": a name or
// a list, applied in order, the entry's own fields on top), and the text
// that names it in messages.
struct ManifestEntry {
    std::string context;
    nlohmann::json fields;
};

// The entries of root[listKey]; reports top-level keys other than listKey,
// "styles", "comment" and `extraKeys`, and entries that are not objects.
std::vector<ManifestEntry> manifestEntries(const nlohmann::json& root, const std::string& listKey,
                                           const std::vector<std::string>& extraKeys,
                                           const std::string& sourceName, Problems& problems);
std::string joinedProblems(const Problems& problems);
bool endsWith(const std::string& s, const std::string& tail);

// Whole-file read; the error names the file.
Result<std::string> readTextFile(const std::filesystem::path& path);

}  // namespace assetgen
