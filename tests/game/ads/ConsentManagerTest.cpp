// The consent flow of the menu's ConsentManager over the consent service: required in the EEA
// until the player answers, not required elsewhere, the debug geography only for the listed
// device, the form shown as a dialog and loaded again when it is dismissed.
#include "game/ads/ConsentManager.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "services/consent/ConsentForm.h"
#include "services/consent/ConsentInformation.h"
#include "tests/common/HeadlessWorld.h"

namespace trayek {
namespace {

using svc::ConsentGeography;
using svc::ConsentInformation;
using svc::ConsentStatus;

class ConsentManagerTest : public eng::testing::HeadlessWorldTest {
  protected:
    ConsentInformation& service() { return ConsentInformation::Of(world.engine()); }
    // A manager whose debug settings list this device (or another one).
    ConsentManager* Start(bool listThisDevice) {
        auto* manager = world.CreateWith<ConsentManager>("Consent");
        manager->testDeviceHashedId = listThisDevice ? service().hashedDeviceId() : "0123ABCD";
        world.StepFrames(4);  // start, update answer, form loaded, shown
        return manager;
    }
    eng::GameObject* Dialog() { return world.Find(svc::ConsentForm::kDialogName); }
    void Press(const char* button) {
        eng::GameObject* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        eng::Transform* b = dialog->transform().FindDeep(button);
        ASSERT_NE(b, nullptr);
        b->gameObject().GetComponent<eng::Button>()->Press();
    }
};

TEST_F(ConsentManagerTest, InTheEeaTheFormIsShownUntilAnsweredThenReloadedButNotShownAgain) {
    service().SetGeography(ConsentGeography::EEA);
    ConsentManager* manager = Start(false);
    EXPECT_EQ(service().consentStatus(), ConsentStatus::Required);
    ASSERT_NE(manager->_consentForm, nullptr);
    ASSERT_NE(Dialog(), nullptr);
    const svc::ConsentForm* first = manager->_consentForm.get();

    Press(svc::ConsentForm::kRefuseName);
    world.StepFrames(3);
    EXPECT_EQ(service().consentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(service().personalisedAds());
    // Dismissal loads a fresh form, which stays hidden now that consent is no longer required.
    ASSERT_NE(manager->_consentForm, nullptr);
    EXPECT_NE(manager->_consentForm.get(), first);
    EXPECT_FALSE(manager->_consentForm->showing());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(world.ErrorCount(), 0) << ::testing::PrintToString(world.Errors());
}

TEST_F(ConsentManagerTest, TheDebugGeographyAppliesToTheListedDeviceOnly) {
    service().SetGeography(ConsentGeography::NotEEA);
    ConsentManager* other = Start(false);
    EXPECT_EQ(service().consentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(service().IsConsentFormAvailable());
    EXPECT_EQ(other->_consentForm, nullptr);
    EXPECT_EQ(Dialog(), nullptr);

    ConsentManager* listed = Start(true);
    EXPECT_EQ(service().effectiveGeography(), ConsentGeography::EEA);
    EXPECT_EQ(service().consentStatus(), ConsentStatus::Required);
    EXPECT_NE(listed->_consentForm, nullptr);
    EXPECT_NE(Dialog(), nullptr);
}

TEST_F(ConsentManagerTest, AStatusOtherThanRequiredLoadsTheFormWithoutShowingIt) {
    service().SetGeography(ConsentGeography::EEA);
    service().RecordAnswer(true);  // answered in an earlier run
    ConsentManager* manager = Start(false);
    EXPECT_EQ(service().consentStatus(), ConsentStatus::Obtained);
    ASSERT_NE(manager->_consentForm, nullptr);
    EXPECT_FALSE(manager->_consentForm->showing());
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(ConsentManagerTest, TheAnswerIsKeptInTheServicesOwnFileAcrossRuns) {
    service().SetGeography(ConsentGeography::EEA);
    Start(false);
    Press(svc::ConsentForm::kAgreeName);
    world.StepFrames(2);
    const auto file =
        std::filesystem::path(world.engine().config().dataDir) / ConsentInformation::kStateFile;
    ASSERT_TRUE(std::filesystem::exists(file));

    ConsentInformation next(file);  // the next run
    EXPECT_EQ(next.hashedDeviceId(), service().hashedDeviceId());
    next.SetGeography(ConsentGeography::EEA);
    next.Update({}, nullptr);
    EXPECT_EQ(next.consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(next.personalisedAds());
}

TEST_F(ConsentManagerTest, ErrorsAreLoggedAndEndTheFlow) {
    service().SetGeography(ConsentGeography::EEA);
    ConsentManager* manager = Start(false);
    ASSERT_NE(manager->_consentForm, nullptr);
    // Showing a form a second time is an error of the service; the manager logs it and stops.
    manager->_consentForm->Show([&](const auto& error) { manager->OnShowForm(error); });
    EXPECT_TRUE(world.Logged("shown already"));
    EXPECT_EQ(world.ErrorCount(), 1);

    // Loading without an available form, likewise.
    ConsentInformation elsewhere({});
    elsewhere.SetGeography(ConsentGeography::NotEEA);
    elsewhere.Update({}, nullptr);
    std::optional<svc::FormError> loadError;
    elsewhere.LoadConsentForm([&](auto form, const auto& error) {
        EXPECT_EQ(form, nullptr);
        loadError = error;
    });
    elsewhere.DeliverQueued();
    EXPECT_TRUE(loadError.has_value());
}

TEST(ConsentGeographyTest, TheLocalesCountryDecides) {
    struct Case {
        const char* locale;
        ConsentGeography geography;
    };
    const Case cases[] = {{"de_DE.UTF-8", ConsentGeography::EEA},
                          {"fr_FR", ConsentGeography::EEA},
                          {"nb_no.utf8", ConsentGeography::EEA},
                          {"id_ID.UTF-8", ConsentGeography::NotEEA},
                          {"en_US.UTF-8", ConsentGeography::NotEEA},
                          {"C", ConsentGeography::Unknown},
                          {"", ConsentGeography::Unknown}};
    for (const Case& c : cases)
        EXPECT_EQ(ConsentInformation::GeographyOfLocale(c.locale), c.geography) << c.locale;
}

}  // namespace
}  // namespace trayek
