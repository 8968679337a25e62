#pragma once
// Plays the game from a script, one command a line ('#' starts a comment):
//
//   tap X Y | down X Y | move X Y | up X Y   touches in design coordinates
//                                            (origin bottom-left); each is
//                                            followed by one frame
//   key back | key backspace                 press and release a key, one frame
//                                            (backspace edits the attached
//                                            text field when there is one)
//   type TEXT                                the rest of the line typed into
//                                            the attached text field
//   wait SECONDS                             frames of 1/60 s (virtual time
//                                            when headless)
//   realwait SECONDS                         frames of 1/60 s paced by the
//                                            wall clock, for answers that
//                                            come over the network
//   waitfor NAME SECONDS                     realwait until the node NAME is
//                                            visible: answers as find, or
//                                            "timeout NAME"
//   settle                                   wait, in real time, until no
//                                            worker thread the game started
//                                            runs, then one frame
//   shot FILE                                PNG of the current frame
//   find NAME | find #TAG                    "found NAME visible|hidden X Y"
//                                            (centre in design coordinates)
//                                            or "missing NAME"
//   dump                                     the running scene, its visible
//                                            named layers and dialogs, and
//                                            every registered state line
//
// Answers go to the output stream, one a line. An unknown or malformed
// command stops the script with a message naming the line.

#include <iosfwd>
#include <string>

namespace engine {
class Application;
}

namespace fivara {

class ScriptDriver {
public:
    ScriptDriver(engine::Application& app, std::ostream& out, std::ostream& err);

    // Runs a whole script; returns the process exit status (0, or 2 for a
    // bad script or an unreadable file).
    int runFile(const std::string& path);
    int runText(const std::string& text, const std::string& sourceName = "script");

private:
    // Runs one line; false with `error` set when the line is bad.
    bool runLine(const std::string& line, std::string& error);
    void find(const std::string& what);
    // Real-time frames for `seconds`, or until the node `name` (when not
    // empty) is visible; false when it did not show in time.
    bool realWait(double seconds, const std::string& name);
    void dump();

    engine::Application& app_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace fivara
