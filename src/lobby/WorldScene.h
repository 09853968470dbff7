#pragma once
// Entry object of the world scene (the lobby): the loading dots, then the first-visit popups in
// their order (intro cartoon, guide, notice reward, the daily gift once per launch).
#include "engine/Component.h"
#include "engine/Ref.h"

class WorldUIController;

class WorldScene : public engine::Component {
public:
    // Set by the scene: the lobby frame, shown once loading is over.
    engine::Ref<WorldUIController> worldUI;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Loading();
    // Opens the kind and waits until it has closed; nothing when the build has no such popup.
    engine::Routine OpenAndWait(int popupType, bool raiseBlock);
    void DailyGiftCheck();
};
