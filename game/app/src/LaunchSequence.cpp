#include "app/LaunchSequence.h"

#include "app/CStartScene.h"
#include "board/GameGlobals.h"
#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "match/MatchGlobals.h"
#include "match/PlayGobangScene.h"
#include "match/SaveFailureNotice.h"
#include "match/SaveFileManager.h"
#include "net/NetConfig.h"
#include "protocol/Defaults.h"
#include "ranking/CGameBaseInfo.h"
#include "text/LanguageCode.h"
#include "text/TextTables.h"

namespace app {

bool isValidStartupMatch(const std::string& spec);

namespace {
std::function<void(const std::string&)>& hookObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

constexpr int kFirstLaunchCoins = 300;

std::string& startupMatchSpec() {
    static std::string spec;
    return spec;
}

void startupMatch() {
    const std::string& spec = startupMatchSpec();
    if (spec.empty() || !isValidStartupMatch(spec)) return;
    g_bNewGame = true;
    if (spec == "two") {
        g_nPlayModel = 1;
        newPlayGame(1, "");
        return;
    }
    g_nPlayModel = 0;
    g_nLevel = spec[9] - '0';
    engine::Director::getInstance()->replaceScene(PlayGobangScene::createScene());
}
}  // namespace

std::vector<std::string> searchPathsFor(const std::string& lang) {
    // The folders of the maker's other titles have no place here: this game
    // reads nothing from them.
    return {"res-fivaraOnline-skin2/pub", "res-fivaraOnline-skin2/" + lang, "res-fivaraOnline-skin2/zh",
            "res-fivara-skin4/pub",       "res-fivara-skin4/" + lang,       "res-fivara-skin4/zh",
            "PublicRes/" + lang,          "PublicRes/pub",                  "PublicRes/zh"};
}

RankingEndpoint rankingEndpoint() {
    // Endpoints are settings of fivara.conf ("ranking_host", "ranking_port").
    const net::NetConfig config = net::netConfig();
    return {config.rankingHost, config.rankingPort, protocol::kRankingGameNumber};
}

std::vector<LaunchHook> launchHooks() {
    return {
        {"initApp", [] { tavrin::common::initApp(); }},
        {"giveGold",
         [] {
             auto* store = engine::UserDefault::getInstance();
             if (store->getBoolForKey("giveGold", false)) return;
             ns_common::MyUserHelper::getInstance()->addCoins(kFirstLaunchCoins);
             store->setBoolForKey("giveGold", true);
             store->flush();
         }},
        {"texts",
         [] {
             initCommonShareText();
             initRuleText();
         }},
        {"ranking",
         [] {
             // The network settings are taken from fivara.conf (read by initApp)
             // before the first hook that goes online.
             net::setNetConfig(net::configFromOnlineParams());
             const RankingEndpoint e = rankingEndpoint();
             CGameBaseInfo::Start(e.host, e.port, e.gameNumber);
         }},
        {"onlineParams", [] { ns_common::QynCommonParamGet(); }},
        {"settings", [] { SaveFileManager::getInstance()->getValueFromXmlOFile(); }},
    };
}

void setLaunchHookObserver(std::function<void(const std::string&)> observer) {
    hookObserver() = std::move(observer);
}

bool runLaunchSequence() {
    // Before anything is written: what a write killed midway left behind
    // goes, and a write that fails from now on is told to the player.
    engine::FileUtils::getInstance()->removeStaleTemporaryFiles();
    watchWriteFailures();
    setLocaleSource([] { return tavrin::common::getSystemLanguage(); });
    const std::string lang = getResourceFolderCode();
    engine::FileUtils::getInstance()->setSearchPaths(searchPathsFor(lang));
    for (const LaunchHook& hook : launchHooks()) {
        if (hookObserver()) hookObserver()(hook.name);
        hook.run();
    }
    auto* director = engine::Director::getInstance();
    // Tall screens are filled; wider ones show the whole area with borders.
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::ByAspect);
    director->setAspectThreshold(1.5f);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(CStartScene::create());
    startupMatch();
    return true;
}

bool isValidStartupMatch(const std::string& spec) {
    if (spec == "two") return true;
    return spec.size() == 10 && spec.rfind("computer:", 0) == 0 && spec[9] >= '1' && spec[9] <= '7';
}

void setStartupMatch(const std::string& spec) { startupMatchSpec() = spec; }

}  // namespace app
