// SceneLoading: forwards to the installed loading manager.
#include "game/common/SceneLoading.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/common/SceneNames.h"

namespace trayek {
namespace {

// Keeps one pointer to the installed flow and passes the static calls on to it, testing it for
// null each time. The facade does not own the flow, so a flow has to uninstall itself before it is
// destroyed, or the next call would use a dangling pointer.
SceneFlow* g_flow = nullptr;

// The driving scene can be started on its own (tests, --scene Play): its exits still lead out.
void LoadDirectly(const char* scene) {
    eng::Log::Info(std::string("SceneLoading: no loading manager; loading \"") + scene +
                   "\" directly");
    // Without a scene manager the request is dropped and only the log line remains.
    if (eng::SceneManager* scenes = eng::SceneManager::Instance())
        scenes->RequestLoad(scene, eng::LoadSceneMode::Single);
}

}  // namespace

SceneFlow* SceneLoading::flow() {
    return g_flow;
}

void SceneLoading::Install(SceneFlow* flow) {
    g_flow = flow;
}

void SceneLoading::Uninstall(SceneFlow* flow) {
    // A flow that was already replaced may uninstall late: after Install(A) and Install(B),
    // Uninstall(A) leaves B in place.
    if (g_flow == flow) g_flow = nullptr;
}

void SceneLoading::LoadPlay() {
    if (g_flow)
        g_flow->LoadPlay();
    else
        LoadDirectly(SceneNames::Play);
}

void SceneLoading::LoadMenu() {
    if (g_flow)
        g_flow->LoadMenu();
    else
        LoadDirectly(SceneNames::Menu);
}

void SceneLoading::ShowBannerAds() {
    if (g_flow) g_flow->ShowAds();
}

void SceneLoading::HideBannerAds() {
    if (g_flow) g_flow->HideAds();
}

void SceneLoading::ShowInterstitial() {
    if (g_flow) g_flow->ShowInterstitial();
}

void SceneLoading::DisableAppOpenAds() {
    if (g_flow) g_flow->disableAppOpenAds();
}

void SceneLoading::EnableAppOpenAds() {
    if (g_flow) g_flow->enableAppOpenAds();
}

bool SceneLoading::IsLoading() {
    return g_flow && g_flow->loading();
}

}  // namespace trayek
