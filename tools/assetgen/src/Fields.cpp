/*
 * Reads values out of a JSON object by key, checking type and range on the way. Getters look keys
 * up through find(), which also notes them as read; a bad value adds a line to the shared problem
 * list and yields a fallback, so parsing carries on and one run can gather many problems. Nested
 * objects become children with their own record of read keys but the same problem list and the
 * same worded flag. finish() compares the object's keys with that record, so it must come after
 * the getters, on parent and children alike.
 */
#include "Fields.h"

#include <cmath>

namespace assetgen {

const std::string& LocalText::in(const std::string& language) const {
    // Static, because the function returns a reference that must outlive the call when the
    // language is missing.
    static const std::string none;
    auto it = byLanguage.find(language);
    return it == byLanguage.end() ? none : it->second;
}

// Keeps a copy of the JSON but mere pointers to the palette and the problem list, so those two
// must outlive this object and its children.
Fields::Fields(const nlohmann::json& object, const Palette& palette, Problems& problems,
               std::string context)
    : object_(object),
      palette_(&palette),
      problems_(&problems),
      context_(std::move(context)),
      worded_(std::make_shared<bool>(false)) {
    if (!object_.is_object()) {
        problems_->add(context_ + ": expected an object");
        // An empty object in place of the wrong value lets later getters take their missing-key
        // path.
        object_ = nlohmann::json::object();
    }
}

void Fields::problem(const std::string& key, const std::string& what) {
    problems_->add(context_ + ": field '" + key + "': " + what);
}

bool Fields::has(const char* key) const {
    return object_.contains(key);
}

const nlohmann::json* Fields::find(const char* key) {
    // Noted before the lookup, so a key whose value later fails its check is not also reported as
    // unknown. The pointer returned points into object_ and is good as long as this object lives.
    read_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

double Fields::number(const char* key, double fallback, double lo, double hi) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_number()) {
        problem(key, "expected a number");
        return fallback;
    }
    const double d = v->get<double>();
    // Both bounds are allowed values. Something out of range is replaced by the fallback, not
    // clamped to the nearer bound.
    if (!std::isfinite(d) || d < lo || d > hi) {
        problem(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return fallback;
    }
    return d;
}

int Fields::integer(const char* key, int fallback, int lo, int hi) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) {
        problem(key, "expected a whole number");
        return fallback;
    }
    // Read wide and narrowed after the range check, so 3000000000 is reported instead of wrapping
    // into a plausible int.
    const auto i = v->get<long long>();
    if (i < lo || i > hi) {
        problem(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return fallback;
    }
    return static_cast<int>(i);
}

bool Fields::flag(const char* key, bool fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        problem(key, "expected true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string Fields::string(const char* key, const std::string& fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_string()) {
        problem(key, "expected a string");
        return fallback;
    }
    return v->get<std::string>();
}

// Requires presence, not content: an empty string passes, and a value of the wrong type is
// reported by string() and comes back empty.
std::string Fields::requiredString(const char* key) {
    if (!has(key)) {
        read_.insert(key);
        problem(key, "is required");
        return {};
    }
    return string(key, {});
}

std::string Fields::choice(const char* key, std::initializer_list<const char*> options,
                           const char* fallback) {
    // The fallback goes through the same comparison, so it has to be one of the options, or a
    // missing key would be reported as a bad choice. It also means a non-string value gives one
    // problem, not two.
    const std::string value = string(key, fallback);
    std::string list;
    for (const char* o : options) {
        if (value == o) return value;
        list += std::string(list.empty() ? "" : ", ") + o;
    }
    problem(key, "'" + value + "' is not one of: " + list);
    return fallback;
}

Color Fields::color(const char* key, const Color& fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_string()) {
        problem(key, "expected a colour string such as \"#c89a5a\" or a palette name");
        return fallback;
    }
    const std::string s = v->get<std::string>();
    // Hex is tried first, so a palette entry whose name is itself a valid hex colour cannot be
    // reached.
    if (auto c = parseHexColor(s)) return *c;
    if (auto it = palette_->find(s); it != palette_->end()) return it->second;
    problem(key, "'" + s + "' is neither a #hex colour nor a palette name");
    return fallback;
}

std::vector<Color> Fields::colors(const char* key) {
    std::vector<Color> out;
    const auto* v = find(key);
    if (!v) return out;
    if (!v->is_array()) {
        problem(key, "expected a list of colours");
        return out;
    }
    for (const auto& e : *v) {
        std::optional<Color> c;
        if (e.is_string()) {
            c = parseHexColor(e.get<std::string>());
            if (!c)
                if (auto it = palette_->find(e.get<std::string>()); it != palette_->end())
                    c = it->second;
        }
        if (!c) {
            problem(key, "every entry must be a #hex colour or a palette name");
            // One bad entry drops the whole list, so callers don't get a list whose positions have
            // shifted.
            return {};
        }
        out.push_back(*c);
    }
    return out;
}

Size Fields::size(const char* key) {
    const auto* v = find(key);
    if (!v) {
        problem(key, "is required ([width, height])");
        // A 1 x 1 size stands in after an error, so code that divides by the size or creates a
        // surface from it does not meet zero.
        return {1, 1};
    }
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number_integer() ||
        !(*v)[1].is_number_integer()) {
        problem(key, "expected [width, height] in whole pixels");
        return {1, 1};
    }
    const int w = (*v)[0].get<int>(), h = (*v)[1].get<int>();
    if (w < 1 || h < 1 || w > 4096 || h > 4096) {
        problem(key, "width and height must be 1..4096");
        return {1, 1};
    }
    return {w, h};
}

std::vector<double> Fields::numbers(const char* key, std::vector<double> fallback, size_t count) {
    const auto* v = find(key);
    if (!v) return fallback;
    // A count of 0 accepts a list of any length, including an empty one.
    if (!v->is_array() || (count && v->size() != count)) {
        problem(key, count ? "expected a list of " + std::to_string(count) + " numbers"
                           : "expected a list of numbers");
        return fallback;
    }
    std::vector<double> out;
    for (const auto& e : *v) {
        if (!e.is_number()) {
            problem(key, "expected numbers only");
            return fallback;
        }
        out.push_back(e.get<double>());
    }
    return out;
}

std::vector<std::string> Fields::strings(const char* key) {
    const auto* v = find(key);
    if (!v) return {};
    std::vector<std::string> out;
    if (!v->is_array()) {
        problem(key, "expected a list of strings");
        return out;
    }
    for (const auto& e : *v) {
        if (!e.is_string()) {
            problem(key, "expected strings only");
            return {};
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

// The result is all or nothing: a row of the wrong length or a single non-number returns the
// fallback, even if earlier rows were good. An empty outer list is valid and gives no rows.
std::vector<std::vector<double>> Fields::numberLists(const char* key, size_t innerCount,
                                                     std::vector<std::vector<double>> fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    const std::string expected =
        "expected a list of [" + std::to_string(innerCount) + " numbers] lists";
    if (!v->is_array()) {
        problem(key, expected);
        return fallback;
    }
    std::vector<std::vector<double>> out;
    for (const auto& inner : *v) {
        if (!inner.is_array() || inner.size() != innerCount) {
            problem(key, expected);
            return fallback;
        }
        std::vector<double> row;
        for (const auto& e : inner) {
            if (!e.is_number()) {
                problem(key, expected);
                return fallback;
            }
            row.push_back(e.get<double>());
        }
        out.push_back(std::move(row));
    }
    return out;
}

// The worded flag is set once the key exists, before its value is checked, so a malformed text
// still counts; an absent one does not.
LocalText Fields::text(const char* key, bool required) {
    LocalText out;
    const auto* v = find(key);
    if (!v) {
        if (required) problem(key, "is required (an object with zh, ft and ja texts)");
        return out;
    }
    *worded_ = true;
    if (!v->is_object()) {
        problem(key, "expected an object with zh, ft and ja texts");
        return out;
    }
    for (const char* lang : kLanguages) {
        auto it = v->find(lang);
        if (it == v->end() || !it->is_string() || it->get<std::string>().empty()) {
            problem(key, std::string("needs a non-empty '") + lang + "' text");
            // Goes on to the next language, so one pass reports each one that lacks a text.
            continue;
        }
        out.byLanguage[lang] = it->get<std::string>();
    }
    for (auto it = v->begin(); it != v->end(); ++it) {
        // The three names are compared as well because a known language with a rejected text is
        // absent from byLanguage, and would otherwise be reported a second time as unknown.
        if (!out.byLanguage.count(it.key()) && it.key() != "zh" && it.key() != "ft" &&
            it.key() != "ja")
            problem(key, "unknown language '" + it.key() + "' (use zh, ft, ja)");
    }
    return out;
}

Fields Fields::object(const char* key) {
    const auto* v = find(key);
    // A missing key gives an empty child, whose getters then return fallbacks or report required
    // fields under the dotted path. The child tracks its own keys, so the parent's finish() does
    // not check them.
    Fields child(v ? *v : nlohmann::json::object(), *palette_, *problems_, context_ + "." + key);
    // Replaces the child's fresh flag with the parent's, so a text read at any depth shows in
    // worded() of the outermost object.
    child.worded_ = worded_;
    return child;
}

std::vector<Fields> Fields::objects(const char* key) {
    std::vector<Fields> out;
    const auto* v = find(key);
    if (!v) return out;
    if (!v->is_array()) {
        problem(key, "expected a list of objects");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        // The index goes into the path, so the third entry of "items" is reported as "items[2]"
        // after the parent's context.
        Fields child((*v)[i], *palette_, *problems_,
                     context_ + "." + key + "[" + std::to_string(i) + "]");
        child.worded_ = worded_;
        out.push_back(std::move(child));
    }
    return out;
}

void Fields::finish() {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (!read_.count(it.key())) problems_->add(context_ + ": unknown field '" + it.key() + "'");
    }
}

}  // namespace assetgen
