// The built HUD, its dialogs, the pause pages and the menu laid out on the screens players have
// (16:9, the tall 19.5:9 phones, 4:3) at the smallest, the usual and the largest UI size: every
// control a finger can reach lies whole on the screen and apart from the others, and the dialogs
// and pages keep clear of the strip along the top middle where the advert banner hangs.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/input/MenuJeda.h"
#include "tests/game/play/PlayFixture.h"

namespace trayek::testing {
namespace {

struct Screen {
    int width, height;
    const char* name;
};
// The two 19.5:9 entries have the same shape (2340/1080 = 1560/720) but different pixel counts,
// which shows up a layout that depends on pixels instead of proportions.
constexpr Screen kScreens[] = {
    {1280, 720, "16:9"}, {2340, 1080, "19.5:9"}, {1560, 720, "19.5:9 small"}, {960, 720, "4:3"}};
constexpr float kSizes[] = {0.8f, 1.0f, 1.5f};
// The banner's strip: 300 by 90 units of the reference screen at the screen's own scale.
constexpr float kBannerWidth = 300.0f, kBannerHeight = 90.0f;

struct Box {
    eng::GameObject* object;
    float left, bottom, right, top;  // screen pixels, y up
};

// Corners 0 and 2 are diagonally opposite, so their smaller and larger coordinates span the
// rectangle. The object must have a RectTransform, as the result is used without a null check.
Box BoxOf(eng::GameObject* o) {
    const auto c = o->GetComponent<eng::RectTransform>()->GetWorldCorners();
    return {o, std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

// The width and height of the shared area turn negative when the boxes are apart, and both must
// exceed one pixel. Boxes spanning 0 to 100 and 99.5 to 200 share 0.5 pixels and do not overlap.
bool Overlap(const Box& a, const Box& b) {
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    return w > 1.0f && h > 1.0f;  // edges that touch are apart
}

// Walks up the parents starting with the object itself, so an object counts as inside itself.
bool Inside(const eng::Transform& t, const eng::GameObject* ancestor) {
    for (const eng::Transform* p = &t; p; p = p->parent())
        if (&p->gameObject() == ancestor) return true;
    return false;
}

std::string ScenePathOf(const eng::GameObject* o) {
    std::string path = o->name();
    for (const eng::Transform* p = o->transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

// Resize must run before the other helpers: they compare against the width and height it stores
// and name the screen and size from `where` in their messages.
class UiLayoutTest : public PlaySceneTest {
  protected:
    // The two frames after the change let the layout settle before anything is measured.
    void Resize(const Screen& screen, float size) {
        engine().input().SetScreenSize(screen.width, screen.height);
        engine().GetSystem<eng::UiSystem>()->SetUserScale(size);
        Step(2);
        where =
            std::string(screen.name) + " at " + std::to_string(static_cast<int>(size * 100)) + "%";
        width = static_cast<float>(screen.width);
        height = static_cast<float>(screen.height);
    }
    // The active controls under `root` (buttons and held controls), leaving out `except`'s tree.
    std::vector<Box> Controls(eng::GameObject* root, const eng::GameObject* except = nullptr) {
        std::vector<Box> boxes;
        // Adds an object once even when it carries both a Selectable and a PointerEventTrigger; a
        // second entry would only repeat its checks. Inactive objects are left out, so closed
        // dialogs and hidden pages do not take part.
        auto add = [&](eng::Component* c) {
            eng::GameObject* o = &c->gameObject();
            if (!o->activeInHierarchy() || !Inside(o->transform(), root)) return;
            if (except && Inside(o->transform(), except)) return;
            if (std::none_of(boxes.begin(), boxes.end(),
                             [&](const Box& b) { return b.object == o; }))
                boxes.push_back(BoxOf(o));
        };
        for (auto* c : engine().FindObjectsOfType<eng::Selectable>()) add(c);
        for (auto* c : engine().FindObjectsOfType<eng::PointerEventTrigger>()) add(c);
        return boxes;
    }
    void ExpectOnScreen(const Box& b) {
        // The half pixel of slack on each side absorbs rounding in the scaled layout.
        EXPECT_GE(b.left, -0.5f) << ScenePathOf(b.object) << " off the left, " << where;
        EXPECT_GE(b.bottom, -0.5f) << ScenePathOf(b.object) << " off the bottom, " << where;
        EXPECT_LE(b.right, width + 0.5f) << ScenePathOf(b.object) << " off the right, " << where;
        EXPECT_LE(b.top, height + 0.5f) << ScenePathOf(b.object) << " off the top, " << where;
    }
    // Each control whole on the screen and none over another.
    void ExpectApart(const std::vector<Box>& boxes) {
        // An empty list would pass the loops below without checking anything, for instance when a
        // page failed to open.
        ASSERT_FALSE(boxes.empty()) << where;
        for (size_t i = 0; i < boxes.size(); ++i) {
            ExpectOnScreen(boxes[i]);
            // Starting at i + 1 compares each pair once and never a box with itself.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                if (Inside(a.object->transform(), b.object) ||
                    Inside(b.object->transform(), a.object))
                    continue;  // a control made of parts
                EXPECT_FALSE(Overlap(a, b)) << ScenePathOf(a.object) << " and "
                                            << ScenePathOf(b.object) << " overlap, " << where;
            }
        }
    }
    // A dialog or page whole on the screen and below the banner's strip.
    void ExpectClearOfTheBanner(const std::string& path) {
        eng::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        const Box b = BoxOf(o);
        ExpectOnScreen(b);
        // The reference screen is 720 high. At 2340 by 1080 a unit is 1.5 pixels, so the strip is
        // 450 by 135 pixels: from 945 to 1395 across and from 945 to 1080 up. The user's UI size
        // does not change it.
        const float unit = height / 720.0f;
        const Box banner{nullptr, width / 2 - kBannerWidth / 2 * unit,
                         height - kBannerHeight * unit, width / 2 + kBannerWidth / 2 * unit,
                         height};
        EXPECT_FALSE(Overlap(b, banner)) << path << " reaches under the banner, " << where;
    }
    // Steps a frame after switching, so that the dialog is laid out before its box is read. A
    // missing path ends only this helper, not the calling test.
    void Open(const std::string& path, bool on) {
        eng::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        o->SetActive(on);
        Step();
    }

    std::string where;
    float width = 0.0f, height = 0.0f;
};

TEST_F(UiLayoutTest, TheHudItsDialogsAndThePausePagesFitEveryScreenAtEverySize) {
    ASSERT_TRUE(Start());
    Step(5);
    const std::vector<std::string> dialogs = {"CanvasHUD/PanelFinish", "CanvasHUD/PanelShop",
                                              "CanvasPeta/PanelLoadingMap"};
    auto& pause = *At("CanvasJeda")->GetComponent<MenuJeda>();
    for (const Screen& screen : kScreens) {
        for (float size : kSizes) {
            Resize(screen, size);
            // Measured while the dialogs are closed, so this covers the plain HUD; each dialog's
            // controls are checked on their own below.
            ExpectApart(Controls(At("CanvasHUD")));
            for (const std::string& dialog : dialogs) {
                Open(dialog, true);
                ExpectClearOfTheBanner(dialog);
                const std::vector<Box> controls = Controls(At(dialog));
                ExpectApart(controls);
                // The title is not a control, so ExpectApart does not see it and it needs its own
                // comparison.
                const Box title = BoxOf(At(dialog + "/Judul"));
                for (const Box& b : controls)
                    EXPECT_FALSE(Overlap(b, title))
                        << ScenePathOf(b.object) << " covers the title, " << where;
                // Closed again before the next one opens; otherwise its controls would count among
                // the HUD's at the next size.
                Open(dialog, false);
            }
            // The finish dialog's fare sits beside its caption, not under it.
            EXPECT_FALSE(Overlap(BoxOf(At("CanvasHUD/PanelFinish/LabelGaji")),
                                 BoxOf(At("CanvasHUD/PanelFinish/Gaji"))))
                << where;
            // The pause menu opens on its main page, which is why the loop presses nothing for
            // "HalamanUtama".
            pause.TombolJeda();
            Step();
            // The order matters: each later page is opened from the main page and left again at
            // the end of its round, so the next button press starts from the same place.
            for (const char* page : {"HalamanUtama", "HalamanKontrol", "PanelBantuan"}) {
                // The help panel hangs directly under the canvas, while the other two pages are
                // children of PanelJeda.
                const std::string path = std::string(page) == "PanelBantuan"
                                             ? "CanvasJeda/PanelBantuan"
                                             : "CanvasJeda/PanelJeda/" + std::string(page);
                if (std::string(page) == "HalamanKontrol") pause.TombolKontrol();
                if (std::string(page) == "PanelBantuan") pause.TombolBantuan();
                Step();
                // Controls skips inactive objects, so a page that did not open is reported here by
                // its path.
                ASSERT_TRUE(At(path)->activeInHierarchy()) << path;
                ExpectClearOfTheBanner(path);
                ExpectApart(Controls(At(path)));
                if (std::string(page) == "HalamanKontrol") pause.TombolKembali();
                // The same button opens and closes the help panel, so this second press puts it
                // away.
                if (std::string(page) == "PanelBantuan") pause.TombolBantuan();
                Step();
            }
            // Leaves the pause, so the next size starts from the running HUD again.
            pause.TombolLanjut();
            Step();
        }
    }
}

TEST_F(UiLayoutTest, EveryMenuPanelFitsEveryScreenAtEverySize) {
    ASSERT_TRUE(StartFresh("Menu"));
    Step(5);
    eng::GameObject* menu = At("CanvasMenu");
    ASSERT_NE(menu, nullptr);
    // These are the message names sent to MenuManager, one for each tab, and not scene paths.
    const char* tabs[] = {"TombolGarage", "TombolGraphic", "TombolControl", "TombolTraffic",
                          "TombolMap"};
    for (const Screen& screen : kScreens) {
        for (float size : kSizes) {
            Resize(screen, size);
            for (const char* tab : tabs) {
                engine().FindObject("MenuManager")->SendMessage(tab);
                Step();
                // Checks the whole canvas rather than one page, so controls that stay visible
                // beside the opened tab are compared with that tab's own.
                ExpectApart(Controls(menu));
            }
        }
    }
}

}  // namespace
}  // namespace trayek::testing
