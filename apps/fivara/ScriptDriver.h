#pragma once
// Plays the game from a script, one command a line ('#' starts a comment):
//
//   tap X Y | down X Y | move X Y | up X Y   touches in design coordinates
//                                            (origin bottom-left); each is
//                                            followed by one frame
//   tap NAME | tap #TAG                      a tap on the centre of the node,
//                                            which must be visible
//   key back | key backspace                 press and release a key, one frame
//                                            (backspace edits the attached
//                                            text field when there is one)
//   type TEXT                                the rest of the line typed into
//                                            the attached text field
//   wait SECONDS                             frames of 1/60 s (virtual time
//                                            when headless)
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
//   await NAME|#TAG visible|hidden|missing SECS
//                                            frames paced in real time (for
//                                            answers that come over sockets)
//                                            until `find NAME` would answer
//                                            so; answers as find does
//   await state TEXT SECS                    the same, until a state line is
//                                            TEXT or starts with TEXT and a
//                                            space; answers with that line
//
// In both kinds of await the last word before SECS may list alternatives
// separated by '|' ("await state online state my-turn|over 30"). An await
// that runs out of time stops the script with what it saw last.
//
// Answers go to the output stream, one a line, flushed after every command.
// An unknown or malformed command stops the script with a message naming
// the line. A script read from a stream (`--script -`: standard input) runs
// each line as it arrives, so a test can steer the game from what it
// answered; while it waits for the next line no frame runs (answers from
// the network wait in their queues until an `await` or `wait`).

#include <iosfwd>
#include <string>
#include <vector>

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
    // Runs the lines of a stream as they come, until its end.
    int runStream(std::istream& in, const std::string& sourceName);

private:
    // Runs one line; false with `error` set when the line is bad.
    bool runLine(const std::string& line, std::string& error);
    void find(const std::string& what);
    // What `find` answers for NAME, without the line's end.
    std::string findAnswer(const std::string& what) const;
    bool await(const std::vector<std::string>& words, std::string& error);
    void dump();

    engine::Application& app_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace fivara
