#include "match/SaveFailureNotice.h"

#include <atomic>
#include <string>

#include "bridge/PlatformBridge.h"
#include "engine/FileUtils.h"
#include "engine/MainThread.h"
#include "text/TextTables.h"

namespace {

std::atomic<bool> told{false};

// On the thread that wrote (the match save has a writer of its own): the
// toast is shown by the main thread.
void tellPlayerOnce(const std::string&) {
    if (told.exchange(true)) return;
    engine::performFunctionInMainThread([] {
        initModlgLayerText();
        tavrin::common::showToast(LN_Save_Failed);
    });
}

}  // namespace

void watchWriteFailures() {
    told = false;
    engine::FileUtils::getInstance()->setWriteFailureListener(&tellPlayerOnce);
}
