#include "BridgeTexts.h"

#include "bridge/PlatformBridge.h"

namespace bridge::texts {

namespace {
// The same choice of language as the game's texts: traditional Chinese for
// Taiwan and Hong Kong, Japanese for Japan, simplified Chinese otherwise.
int languageIndex() {
    const std::string locale = tavrin::common::getSystemLanguage();
    if (locale.rfind("zh_TW", 0) == 0 || locale.rfind("zh_HK", 0) == 0) return 1;
    if (locale.rfind("ja_", 0) == 0) return 2;
    return 0;
}

struct Entry {
    const char* zh;
    const char* ft;
    const char* ja;
};

Entry entry(Id id) {
    switch (id) {
        case Id::ExitQuestion: return {"确定要退出游戏吗？", "確定要退出遊戲嗎？", "ゲームを終了しますか？"};
        case Id::ExitConfirm: return {"退出", "退出", "終了"};
        case Id::ExitCancel: return {"再玩一会", "再玩一會", "続ける"};
        case Id::CopiedForSharing:
            return {"分享内容已复制到剪贴板", "分享內容已複製到剪貼簿", "共有内容をクリップボードにコピーしました"};
        case Id::ShareDefault:
            return {"我在玩《五子棋》，一起来下一盘吧！", "我在玩《五子棋》，一起來下一盤吧！",
                    "「五目並べ」で一緒に対局しませんか？"};
        case Id::PictureKept:
            return {"截图已保存：", "截圖已儲存：", "スクリーンショットを保存しました："};
    }
    return {"", "", ""};
}
}  // namespace

std::string get(Id id) {
    const Entry e = entry(id);
    switch (languageIndex()) {
        case 1: return e.ft;
        case 2: return e.ja;
        default: return e.zh;
    }
}

}  // namespace bridge::texts
