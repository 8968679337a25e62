#pragma once
// The user agreement page, pushed over the login screen; its back button and
// the back key pop it.
//
// Main thread only.

#include "app/CBaseScene.h"

class FivaraAgreementScene : public CBaseScene {
  public:
    static constexpr const char* kName = "FivaraAgreementScene";
    static constexpr const char* kLayout = "FivaraAgreementLayer.json";
    static engine::RefPtr<FivaraAgreementScene> create();
    bool init() override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
};
