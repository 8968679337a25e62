#include "ScriptDriver.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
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
constexpr double kSettleTimeoutSeconds = 120.0;

std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty();
}

bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || s.empty()) return false;
    out = static_cast<int>(v);
    return true;
}

std::string formatNumber(float v) {
    std::ostringstream s;
    s << static_cast<long>(v >= 0 ? v + 0.5f : v - 0.5f);
    return s.str();
}

// The scene's name, or its class name when it has none.
std::string sceneName(const engine::Node& scene) {
    if (!scene.getName().empty()) return scene.getName();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(scene).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : typeid(scene).name();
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
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str(), path);
}

int ScriptDriver::runText(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            // '#' begins a comment, except right after "find " where it marks a tag.
            const auto words = split(line.substr(0, hash));
            if (!(words.size() == 1 && words[0] == "find")) line.erase(hash);
        }
        if (split(line).empty()) continue;
        std::string error;
        if (!runLine(line, error)) {
            err_ << sourceName << ":" << number << ": " << error << "\n";
            out_.flush();
            return 2;
        }
        out_.flush();
        if (app_.isQuitRequested()) break;
    }
    return 0;
}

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
    if (cmd == "tap") {
        if (!point(p)) return false;
        app_.injectTouch(Phase::Began, p);
        app_.frame(kFrame);
        app_.injectTouch(Phase::Ended, p);
        app_.frame(kFrame);
    } else if (cmd == "down" || cmd == "move" || cmd == "up") {
        if (!point(p)) return false;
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
        app_.injectText(line.substr(start));
        app_.frame(kFrame);
    } else if (cmd == "wait") {
        float seconds = 0;
        if (w.size() != 2 || !toFloat(w[1], seconds) || seconds < 0 || seconds > 86400) {
            error = "wait wants a number of seconds";
            return false;
        }
        app_.runFor(seconds);
    } else if (cmd == "realwait" || cmd == "waitfor") {
        // Answers over the network come in real time, not in the virtual
        // time of a headless run: frames are paced by the wall clock.
        const bool until = cmd == "waitfor";
        float seconds = 0;
        if (w.size() != (until ? 3u : 2u) || !toFloat(w.back(), seconds) || seconds < 0 ||
            seconds > 86400) {
            error = until ? "waitfor wants a name and a number of seconds: waitfor NAME SECONDS"
                          : "realwait wants a number of seconds";
            return false;
        }
        if (!realWait(seconds, until ? w[1] : std::string())) {
            out_ << "timeout " << w[1] << "\n";
        } else if (until) {
            find(w[1]);
        }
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
        if (w[1][0] == '#' && !toInt(w[1].substr(1), tag)) {
            error = "find #TAG wants a number";
            return false;
        }
        find(w[1]);
    } else if (cmd == "dump") {
        dump();
    } else {
        error = "unknown command: " + cmd;
        return false;
    }
    return true;
}

bool ScriptDriver::realWait(double seconds, const std::string& name) {
    const auto shown = [&] {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        engine::Node* node = scene ? (scene->getName() == name ? scene : scene->findByName(name))
                                   : nullptr;
        return node && node->isVisibleOnScreen();
    };
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() - start < limit && !app_.isQuitRequested()) {
        if (!name.empty() && shown()) return true;
        app_.frame(kFrame);
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
    }
    return name.empty() || shown();
}

void ScriptDriver::find(const std::string& what) {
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
    if (!node) {
        out_ << "missing " << what << "\n";
        return;
    }
    const engine::Size s = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace({s.width / 2, s.height / 2});
    out_ << "found " << what << (node->isVisibleOnScreen() ? " visible " : " hidden ")
         << formatNumber(centre.x) << " " << formatNumber(centre.y) << "\n";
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
    for (const auto& line : engine::collectStateLines()) out_ << line << "\n";
}

}  // namespace fivara
