/*
 * Runs a text script against the application, one command a line. Files and strings both become
 * streams and end in runStream, which strips comments and hands each line to runLine; the first
 * bad line stops the script with status 2. Commands act on the application by injecting input and
 * then stepping frames, so the game moves on only as commands ask for it. Queries by name or tag
 * go through findAnswer, which find, tap and await share, while dump and the state form of await
 * read the registered state lines.
 */
#include "ScriptDriver.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/StateProbe.h"
#include "engine/WorkerThreads.h"

namespace fivara {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// The time-out message of settle spells out 120 s, so change both together.
constexpr double kSettleTimeoutSeconds = 120.0;

std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// True only when the whole word is a number: "12px" fails because parsing stops at the p. out is
// written even on failure, so callers must not use it then. An empty string needs its own test,
// since its end pointer also rests on the terminator.
bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty();
}

// Like toFloat, but out keeps its old value on failure.
bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || s.empty()) return false;
    out = static_cast<int>(v);
    return true;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. The
// cast truncates, so the half has to be added or taken away according to the sign.
std::string formatNumber(float v) {
    std::ostringstream s;
    s << static_cast<long>(v >= 0 ? v + 0.5f : v - 0.5f);
    return s.str();
}

// The scene's name, or its class name when it has none.
std::string sceneName(const engine::Node& scene) {
    if (!scene.getName().empty()) return scene.getName();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence the std::free deleter. The result is copied
    // into the returned string before the buffer goes.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(scene).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : typeid(scene).name();
}

// Cuts at every '|' and keeps empty pieces, so the result has at least one entry: "a||b" gives
// "a", "" and "b", and a word without a bar comes back whole.
std::vector<std::string> splitAlternatives(const std::string& word) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (;;) {
        const auto bar = word.find('|', start);
        out.push_back(word.substr(start, bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

std::string join(std::vector<std::string>::const_iterator from,
                 std::vector<std::string>::const_iterator to) {
    std::string out;
    for (auto it = from; it != to; ++it) out += (out.empty() ? "" : " ") + *it;
    return out;
}

// A state line that is `text`, or `text` followed by a space and more.
bool stateLineMatches(const std::string& line, const std::string& text) {
    // The test for a following space keeps matches to whole words: "over 3" does not match the
    // line "over 30". A line shorter than text already fails the compare, so the index after it
    // stays in range.
    return line.compare(0, text.size(), text) == 0 &&
           (line.size() == text.size() || line[text.size()] == ' ');
}
}  // namespace

ScriptDriver::ScriptDriver(engine::Application& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err) {}

int ScriptDriver::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        err_ << "fivara: cannot read script " << path << "\n";
        return 2;
    }
    return runStream(in, path);
}

int ScriptDriver::runText(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    return runStream(in, sourceName);
}

int ScriptDriver::runStream(std::istream& in, const std::string& sourceName) {
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            // '#' begins a comment, except right after "find ", "tap " or
            // "await " where it marks a tag.
            const auto words = split(line.substr(0, hash));
            // The text before the first '#' decides: "tap " is a single command word, so in "tap
            // #5" the '#' belongs to a tag, while "tap 10 20 # corner" has three words before it
            // and loses the rest.
            const bool tag = words.size() == 1 &&
                             (words[0] == "find" || words[0] == "tap" || words[0] == "await");
            if (!tag) line.erase(hash);
        }
        // Blank and comment-only lines are counted for messages but not run; runLine reads the
        // first word without checking that there is one.
        if (split(line).empty()) continue;
        std::string error;
        if (!runLine(line, error)) {
            err_ << sourceName << ":" << number << ": " << error << "\n";
            out_.flush();
            return 2;
        }
        out_.flush();
        // A quit caused by a command ends the script with status 0, and the lines after it are not
        // run.
        if (app_.isQuitRequested()) break;
    }
    return 0;
}

// Expects a line with at least one word. A command that fails sets error and returns false,
// leaving the effects of earlier lines in place.
bool ScriptDriver::runLine(const std::string& line, std::string& error) {
    using Phase = engine::EventDispatcher::TouchPhase;
    const auto w = split(line);
    const std::string& cmd = w[0];
    auto point = [&](engine::Vec2& p) {
        if (w.size() != 3 || !toFloat(w[1], p.x) || !toFloat(w[2], p.y)) {
            error = cmd + " wants two numbers: " + cmd + " X Y";
            return false;
        }
        return true;
    };
    engine::Vec2 p;
    // One word that is not a number means a node. "tap 360" goes to the coordinate branch instead
    // and fails there for want of a second number, so a node with a numeric name has to be tapped
    // by tag.
    if (cmd == "tap" && w.size() == 2 && !toFloat(w[1], p.x)) {
        // A named node: its centre, as find reports it.
        const std::string answer = findAnswer(w[1]);
        const auto at = split(answer);
        // A usable answer has five words, as in "found ok visible 360 640"; "missing ok" has two.
        // The point is worked out once, so the release lands where the press did even if the node
        // moves in the frame between.
        if (at.size() != 5 || at[2] != "visible" || !toFloat(at[3], p.x) || !toFloat(at[4], p.y)) {
            error = "tap: " + w[1] + " is not there to tap (" + answer + ")";
            return false;
        }
        app_.injectTouch(Phase::Began, p);
        app_.frame(kFrame);
        app_.injectTouch(Phase::Ended, p);
        app_.frame(kFrame);
    } else if (cmd == "tap") {
        if (!point(p)) return false;
        app_.injectTouch(Phase::Began, p);
        app_.frame(kFrame);
        app_.injectTouch(Phase::Ended, p);
        app_.frame(kFrame);
    } else if (cmd == "down" || cmd == "move" || cmd == "up") {
        if (!point(p)) return false;
        // Each of these sends one phase only, so a drag is written as down, some moves and up,
        // with a frame after each.
        app_.injectTouch(cmd == "down" ? Phase::Began : cmd == "move" ? Phase::Moved : Phase::Ended, p);
        app_.frame(kFrame);
    } else if (cmd == "key") {
        if (w.size() != 2 || (w[1] != "back" && w[1] != "backspace")) {
            error = "key wants back or backspace";
            return false;
        }
        const auto code = w[1] == "back" ? engine::KeyCode::Back : engine::KeyCode::Backspace;
        app_.injectKey(code, true);
        app_.injectKey(code, false);
        app_.frame(kFrame);
    } else if (cmd == "type") {
        // The rest of the line, as typed into the attached text field.
        const auto start = line.find_first_not_of(" \t", line.find("type") + 4);
        if (start == std::string::npos) {
            error = "type wants the text to type";
            return false;
        }
        // Cut from the raw line rather than joined from w, so runs of spaces inside the text
        // survive.
        app_.injectText(line.substr(start));
        app_.frame(kFrame);
    } else if (cmd == "wait") {
        float seconds = 0;
        if (w.size() != 2 || !toFloat(w[1], seconds) || seconds < 0 || seconds > 86400) {
            error = "wait wants a number of seconds";
            return false;
        }
        app_.runFor(seconds);
    } else if (cmd == "settle") {
        if (w.size() != 1) {
            error = "settle takes no argument";
            return false;
        }
        if (!engine::waitForWorkerThreads(kSettleTimeoutSeconds)) {
            error = "settle: background work still running after 120 s";
            return false;
        }
        app_.frame(kFrame);
    } else if (cmd == "shot") {
        if (w.size() != 2) {
            error = "shot wants a file name";
            return false;
        }
        if (!app_.saveScreenshot(w[1])) {
            error = "shot: cannot write " + w[1];
            return false;
        }
    } else if (cmd == "find") {
        if (w.size() != 2) {
            error = "find wants a name or #tag";
            return false;
        }
        int tag = 0;
        // Checked here because findAnswer reads the tag with atoi, which would turn a word like
        // "#abc" into tag 0.
        if (w[1][0] == '#' && !toInt(w[1].substr(1), tag)) {
            error = "find #TAG wants a number";
            return false;
        }
        // A node that is not there is an answer, not an error, so the script goes on.
        find(w[1]);
    } else if (cmd == "dump") {
        dump();
    } else if (cmd == "await") {
        return await(w, error);
    } else {
        error = "unknown command: " + cmd;
        return false;
    }
    return true;
}

void ScriptDriver::find(const std::string& what) {
    out_ << findAnswer(what) << "\n";
}

// Without a running scene the answer is "missing". The scene itself is compared before its nodes
// are searched. The centre is half the content size taken to world space, then rounded, so tap
// NAME also hits whole coordinates.
std::string ScriptDriver::findAnswer(const std::string& what) const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Node* node = nullptr;
    if (scene) {
        if (what[0] == '#') {
            const int tag = std::atoi(what.c_str() + 1);
            node = scene->getTag() == tag ? scene : scene->findByTag(tag);
        } else {
            node = scene->getName() == what ? scene : scene->findByName(what);
        }
    }
    if (!node) return "missing " + what;
    const engine::Size s = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace({s.width / 2, s.height / 2});
    return "found " + what + (node->isVisibleOnScreen() ? " visible " : " hidden ") +
           formatNumber(centre.x) + " " + formatNumber(centre.y);
}

bool ScriptDriver::await(const std::vector<std::string>& w, std::string& error) {
    // The word "state" selects this form even with four words, so a node of that name cannot be
    // awaited by name.
    const bool stateForm = w.size() >= 4 && w[1] == "state";
    float seconds = 0;
    if ((w.size() != 4 && !stateForm) || !toFloat(w.back(), seconds) || seconds < 0 ||
        seconds > 86400) {
        error = "await wants NAME visible|hidden|missing SECONDS or state TEXT SECONDS";
        return false;
    }
    const std::vector<std::string> alternatives = splitAlternatives(w[w.size() - 2]);
    // What the condition looks at now: the answer when it holds, else empty;
    // `last` keeps what was seen, for the message on a time-out.
    std::string last;
    std::function<std::string()> check;
    std::string wanted;
    if (stateForm) {
        // For "await state online state my-turn|over 30" head is "online state", and the texts
        // become "online state my-turn" and "online state over". With a single word before the
        // seconds head is empty and each alternative stands alone.
        const std::string head = join(w.begin() + 2, w.end() - 2);
        std::vector<std::string> texts;
        for (const auto& alt : alternatives) texts.push_back(head.empty() ? alt : head + " " + alt);
        wanted = "state line " + join(w.begin() + 2, w.end() - 1);
        check = [this, texts, head, &last]() -> std::string {
            last.clear();
            for (const auto& line : engine::collectStateLines()) {
                for (const auto& text : texts)
                    if (stateLineMatches(line, text)) return line;
                if (!head.empty() && stateLineMatches(line, head))
                    last += (last.empty() ? "" : "; ") + line;
            }
            if (last.empty()) last = "no such line";
            return "";
        };
    } else {
        for (const auto& alt : alternatives) {
            if (alt != "visible" && alt != "hidden" && alt != "missing") {
                error = "await NAME wants visible, hidden or missing, not " + alt;
                return false;
            }
        }
        wanted = w[1] + " " + w[2];
        check = [this, &w, alternatives, &last]() -> std::string {
            last = findAnswer(w[1]);
            const auto words = split(last);
            // A found answer has its visibility as third word; a missing one has only two words,
            // so it is told apart first.
            const std::string seen = words[0] == "missing" ? "missing" : words[2];
            for (const auto& alt : alternatives)
                if (alt == seen) return last;
            return "";
        };
    }
    using SteadyClock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(kFrame));
    const auto deadline =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                 std::chrono::duration<double>(seconds));
    // Frames at the pace of a window's, so virtual time keeps up with the
    // clocks of the peers on the other end of the sockets.
    for (auto next = SteadyClock::now();;) {
        // Checked before the deadline, so a condition that already holds needs no frame, 0 seconds
        // still gives one look, and the last frame run is looked at too.
        if (const std::string answer = check(); !answer.empty()) {
            out_ << answer << "\n";
            return true;
        }
        // A quit ends the wait as well, and counts as a failure here.
        if (SteadyClock::now() >= deadline || app_.isQuitRequested()) break;
        // Counted from the previous target, not from now, so small delays do not add up; after a
        // slow frame the sleep returns at once until the pace is regained.
        next += frameTime;
        std::this_thread::sleep_until(next);
        app_.frame(kFrame);
    }
    error = "await: " + wanted + " not seen within " + w.back() + " s (last: " + last + ")";
    return false;
}

void ScriptDriver::dump() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        out_ << "scene none\n";
    } else {
        out_ << "scene " << sceneName(*scene) << "\n";
        // Top-level layers and the dialogs opened on them: named layers among
        // the scene's children and grandchildren, in drawing order.
        auto isShownLayer = [](const engine::Node& n) {
            return n.isVisible() && !n.getName().empty() &&
                   dynamic_cast<const engine::Layer*>(&n) != nullptr;
        };
        // Sorted first, because the list is printed in the order the children are stored. A hidden
        // child hides its own children from the list, but an unnamed visible one still has them
        // listed.
        scene->sortAllChildren();
        for (const auto& child : scene->getChildren()) {
            if (!child->isVisible()) continue;
            if (isShownLayer(*child)) out_ << "layer " << child->getName() << "\n";
            child->sortAllChildren();
            for (const auto& grandchild : child->getChildren()) {
                if (isShownLayer(*grandchild)) out_ << "layer " << grandchild->getName() << "\n";
            }
        }
    }
    // Printed even when no scene runs.
    for (const auto& line : engine::collectStateLines()) out_ << line << "\n";
}

}  // namespace fivara
