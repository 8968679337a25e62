/*
 * Turns manifest JSON into checked picture entries, each with a painter ready to draw it.
 * loadPictureManifest reads the text and parsePictureManifest does the rest: it builds the
 * palette, has manifestEntries merge styles into each list item, then reads the merged fields and
 * hands them to the parser of the entry's kind. Complaints about single entries gather in one
 * Problems object, so a run can report many at once, and a single one makes the whole parse fail.
 * Only an unreadable file, invalid JSON or a wrong outer shape ends the work early.
 */
#include "Manifest.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// The folder error message in parsePictureManifest spells these names out again, so change both
// together.
const char* const kFolders[] = {"res-fivara-skin4", "res-fivaraOnline-skin2", "PublicRes"};
// Render.cpp compares output states with these same strings to choose the look of a variant, so a
// new state needs handling there too.
const char* const kVariantStates[] = {"pressed", "disabled", "off"};

}  // namespace

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction would wrap around for a tail longer than
    // s.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string joinedProblems(const Problems& problems) {
    std::string out;
    for (const auto& line : problems.lines()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

namespace {

// Builds the merged object in layers, where a later layer replaces a key's whole value and nested
// objects are not combined. With styles {size: 1, color: 2} and {color: 3} under an entry {size:
// 4}, the result is size 4 and color 3.
nlohmann::json withStyles(const nlohmann::json& entry, const nlohmann::json& styles,
                          Problems& problems, const std::string& context) {
    nlohmann::json merged = nlohmann::json::object();
    auto it = entry.find("style");
    if (it != entry.end()) {
        std::vector<std::string> names;
        if (it->is_string()) {
            names.push_back(it->get<std::string>());
        } else if (it->is_array()) {
            for (const auto& n : *it)
                if (n.is_string()) names.push_back(n.get<std::string>());
        }
        if (names.empty())
            problems.add(context + ": field 'style': expected a style name or a list");
        for (const auto& name : names) {
            // When styles is not an object, manifestEntries has already reported that; find is
            // skipped here and each name counts as unknown.
            auto s = styles.is_object() ? styles.find(name) : styles.end();
            if (s == styles.end() || !s->is_object()) {
                problems.add(context + ": field 'style': no style named '" + name + "'");
                continue;
            }
            for (auto f = s->begin(); f != s->end(); ++f) merged[f.key()] = f.value();
        }
    }
    for (auto f = entry.begin(); f != entry.end(); ++f)
        if (f.key() != "style") merged[f.key()] = f.value();
    return merged;
}

}  // namespace

// Needs root to be an object that already contains listKey, because the const lookup below cannot
// create a missing key. parsePictureManifest checks this before calling. Entries that are not
// objects are left out of the result, so its indexes may differ from those in the JSON list.
std::vector<ManifestEntry> manifestEntries(const nlohmann::json& root, const std::string& listKey,
                                           const std::vector<std::string>& extraKeys,
                                           const std::string& sourceName, Problems& problems) {
    const nlohmann::json styles = root.value("styles", nlohmann::json::object());
    if (!styles.is_object()) problems.add(sourceName + ": styles: expected an object");
    for (auto it = root.begin(); it != root.end(); ++it) {
        const bool known =
            it.key() == listKey || it.key() == "styles" || it.key() == "comment" ||
            std::find(extraKeys.begin(), extraKeys.end(), it.key()) != extraKeys.end();
        if (!known) problems.add(sourceName + ": unknown top-level field '" + it.key() + "'");
    }
    std::vector<ManifestEntry> out;
    const auto& list = root[listKey];
    for (size_t i = 0; i < list.size(); ++i) {
        // Messages count from zero: the third entry reads "pictures[2]", followed by its file name
        // when it has one.
        std::string context = sourceName + ": " + listKey + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
            problems.add(context + ": expected an object");
            continue;
        }
        // This looks at the raw entry, so a file name supplied by a style does not appear in the
        // context.
        if (list[i].contains("file") && list[i]["file"].is_string())
            context += " (" + list[i]["file"].get<std::string>() + ")";
        nlohmann::json fields = withStyles(list[i], styles, problems, context);
        out.push_back({std::move(context), std::move(fields)});
    }
    return out;
}

bool isResourceFolder(const std::string& folder) {
    for (const char* f : kFolders)
        if (folder == f) return true;
    return false;
}

// Checks characters first, then each part between slashes. "menu/open.png" and "a..b.png" pass,
// "a//b.png" fails on its empty part, and "a/../b.png" fails on "..".
bool isSafeRelativeName(const std::string& name) {
    // A trailing slash has to be caught here, since getline yields no empty last part for "a/".
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/';
        if (!plain) return false;
    }
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

// Lists the normal picture first, then the variants in the map's alphabetical order. All languages
// of one state stay next to each other, and renderPictures relies on that to group them into one
// job.
std::vector<PictureOutput> PictureEntry::outputs() const {
    std::vector<PictureOutput> out;
    std::vector<std::pair<std::string, std::string>> states = {{"normal", file}};
    for (const auto& [state, name] : variants) states.emplace_back(state, name);
    for (const auto& [state, name] : states) {
        if (worded) {
            for (const char* lang : kLanguages)
                out.push_back({folder + "/" + lang + "/" + name, lang, state});
        } else {
            out.push_back({folder + "/pub/" + name, "", state});
        }
    }
    return out;
}

Result<std::string> readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::string>::failure(path.string() + ": cannot be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    // Reaching the end of the file does not set bad(), only a real read error does. An empty file
    // therefore gives an empty string, not a failure.
    if (in.bad()) return Result<std::string>::failure(path.string() + ": read failed");
    return ss.str();
}

Result<PictureManifest> parsePictureManifest(const std::string& jsonText,
                                             const std::string& sourceName) {
    using R = Result<PictureManifest>;
    // The last two arguments turn exceptions off, so bad input gives a discarded value, and allow
    // comments in the JSON.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false, true);
    if (root.is_discarded()) return R::failure(sourceName + ": not valid JSON");
    if (!root.is_object() || !root.contains("pictures") || !root["pictures"].is_array())
        return R::failure(sourceName + ": expected an object with a \"pictures\" list");

    Problems problems;
    Palette palette;
    // The palette is filled before any entry is read because each Fields object below is given it.
    if (auto p = root.find("palette"); p != root.end()) {
        if (!p->is_object())
            problems.add(sourceName + ": palette: expected an object");
        else
            for (auto c = p->begin(); c != p->end(); ++c) {
                // A value that is not a string becomes nullopt and so shares the message for a
                // malformed colour.
                auto color = c->is_string() ? parseHexColor(c->get<std::string>()) : std::nullopt;
                if (!color)
                    problems.add(sourceName + ": palette '" + c.key() + "': not a #hex colour");
                else
                    palette[c.key()] = *color;
            }
    }
    PictureManifest manifest;
    // Every output path seen so far, across all entries, so that no two outputs write to the same
    // file.
    std::set<std::string> paths;
    for (auto& [context, merged] :
         manifestEntries(root, "pictures", {"palette"}, sourceName, problems)) {
        Fields f(merged, palette, problems, context);

        PictureEntry e;
        e.file = f.requiredString("file");
        e.folder = f.requiredString("folder");
        e.kind = f.requiredString("kind");
        e.comment = f.string("comment", "");
        e.matte = f.color("matte", Color::rgb(0, 0, 0));
        // An empty name is not judged here; the folder and kind checks below leave out empty
        // values in the same way.
        if (!e.file.empty() && (!isSafeRelativeName(e.file) ||
                                !(endsWith(e.file, ".png") || endsWith(e.file, ".jpg"))))
            f.problem("file",
                      "'" + e.file + "' must be a relative .png or .jpg name of plain characters");
        if (!e.folder.empty() && !isResourceFolder(e.folder))
            f.problem(
                "folder",
                "'" + e.folder + "' is not res-fivara-skin4, res-fivaraOnline-skin2 or PublicRes");
        if (!e.file.empty() && e.comment.empty())
            f.problem("comment", "say where the game uses this picture");
        e.size = f.size("size");

        Fields variants = f.object("variants");
        // Only variants that pass the name check are stored, so outputs() never builds a path from
        // a rejected one.
        for (const char* state : kVariantStates) {
            if (!variants.has(state)) continue;
            const std::string name = variants.string(state, "");
            if (!isSafeRelativeName(name) || !(endsWith(name, ".png") || endsWith(name, ".jpg")))
                variants.problem(state, "'" + name + "' must be a relative .png or .jpg name");
            else
                e.variants[state] = name;
        }
        variants.finish();

        auto kind = pictureKinds().find(e.kind);
        if (kind == pictureKinds().end()) {
            if (!e.kind.empty()) f.problem("kind", "no picture kind named '" + e.kind + "'");
        } else {
            // The kind's parser receives the same f and the size, so the size is read before this
            // and f.finish() is called after it.
            e.painter = kind->second(f, e.size);
            // Only "pressed" depends on the painter, because renderPicture makes the other two
            // variants by greying the normal look.
            if (e.variants.count("pressed") && !e.painter->drawsPressed())
                f.problem("variants", "kind '" + e.kind + "' has no pressed look");
        }
        e.worded = f.worded();
        f.finish();
        // outputs() combines folder, file, variants and worded, so this must wait until all four
        // are set. It also catches a variant that repeats its own entry's file name.
        for (const auto& out : e.outputs())
            if (!paths.insert(out.path).second)
                problems.add(context + ": " + out.path + " is written by an earlier entry too");
        manifest.pictures.push_back(std::move(e));
    }
    // Checked after the last entry, so the message covers the whole manifest with one problem per
    // line.
    if (!problems.empty()) return R::failure(joinedProblems(problems));
    return manifest;
}

Result<PictureManifest> loadPictureManifest(const std::filesystem::path& path) {
    auto text = readTextFile(path);
    if (!text) return Result<PictureManifest>::failure(text.error());
    // The path doubles as the source name that starts the parser's messages.
    return parsePictureManifest(text.value(), path.string());
}

}  // namespace assetgen
