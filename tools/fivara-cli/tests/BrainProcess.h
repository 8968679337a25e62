#pragma once
// Runs the real `fivara-cli brain` as a child process, its standard input and
// output on pipes, the way a Gomocup manager runs a brain.

#include <string>
#include <vector>

struct BrainRun {
    std::vector<std::string> lines;  // what the brain wrote, one item a line
    bool exited = false;             // it ended by itself before the deadline
    int status = -1;                 // its exit status, when it exited
};

// Writes `script` to a fresh `fivara-cli brain OPTIONS...` while reading what
// it answers (so a brain that writes a lot never blocks the writer), then
// closes its input unless `keepInputOpen`, and collects its answers until it
// ends. A brain still running at the deadline is killed (exited stays false).
BrainRun runBrainProcess(const std::string& script, const std::vector<std::string>& options,
                         bool keepInputOpen = false);
