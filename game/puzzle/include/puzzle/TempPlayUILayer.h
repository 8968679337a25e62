#pragma once
// An invisible layer on a puzzle collection that carries the file of the
// puzzle the player tapped, and opens on itself the question whether to
// continue that puzzle's saved match or start it anew.
//
// Main thread only.

#include <string>

#include "engine/Layer.h"
#include "match/NewGameOrContine.h"

class TempPlayUILayer : public engine::Layer, public PuzzleFileCarrier {
  public:
    static constexpr int kDialogDepth = 100;

    static engine::RefPtr<TempPlayUILayer> create(const std::string& puzzleFile);
    bool init() override;

    const std::string& getChanllegeFileSrc() const override { return file_; }
    void setChanllegeFileSrc(const std::string& file) { file_ = file; }

  private:
    std::string file_;
};
