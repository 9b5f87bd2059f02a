// The haptic gate: the registry's master switch and the player's stored choice, the game's
// seven types on the device's list, and no registry at all.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/sdk/haptics.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"
#include "presentation/haptic_manager.h"
#include "support/game_fixture.h"

namespace {

using Request = hex::HapticRequest;

constexpr hex::HapticTypes k_deviceTypes[] = {
    hex::HapticTypes::Selection,    hex::HapticTypes::Success,     hex::HapticTypes::Warning,
    hex::HapticTypes::Failure,      hex::HapticTypes::LightImpact, hex::HapticTypes::MediumImpact,
    hex::HapticTypes::HeavyImpact,  hex::HapticTypes::RigidImpact, hex::HapticTypes::SoftImpact,
};

Request Pattern(hex::HapticTypes type, bool defaultToRegularVibrate, bool allowLegacy) {
    return {.kind = Request::Kind::Pattern,
            .type = type,
            .defaultToRegularVibrate = defaultToRegularVibrate,
            .allowVibrationOnLegacyDevices = allowLegacy,
            .controllerIndex = -1};
}

// The registry with its storage and the haptic manager as children, as in the game scene;
// `withRegistry` false leaves the registry out.
class HapticManagerTest : public hex::testing::GameTest {
protected:
    void Load(bool withRegistry = true) {
        hex::SceneManager::RegisterScene("HapticsUnderTest", [this, withRegistry](hex::Scene&) {
            hex::Transform* parent = nullptr;
            if (withRegistry) {
                hex::GameObject& registry = hex::GameObject::Create("Managers");
                Managers& managers = registry.AddComponent<Managers>();
                parent = &registry.transform();
                managers.Storage = &hex::GameObject::Create("StorageManager", parent).AddComponent<StorageManager>();
            }
            haptics = &hex::GameObject::Create("HapticManager", parent).AddComponent<HapticManager>();
            if (withRegistry) Managers::Instance().HapticManager = haptics;
        });
        ASSERT_TRUE(hex::SceneManager::LoadScene("HapticsUnderTest"));
    }

    // Every device type with a mix of flags, then every game type: what each call should ask
    // for when the gate is open.
    std::vector<Request> PlayEverything() {
        std::vector<Request> expected;
        bool flag = false;
        for (const hex::HapticTypes type : k_deviceTypes) {
            haptics->Haptic(type, flag, !flag);
            expected.push_back(Pattern(type, flag, !flag));
            flag = !flag;
        }
        for (int number = 0; number <= 6; ++number) {
            haptics->Haptic(static_cast<HapticTypes>(number));
            expected.push_back(Pattern(static_cast<hex::HapticTypes>(number), false, true));
        }
        return expected;
    }

    HapticManager* haptics = nullptr;
};

// Either switch off silences every call, whatever the type; both on lets every call through
// as asked. Both switches are read at each call.
TEST_F(HapticManagerTest, OnlyTheRegistrySwitchAndTheStoredChoiceTogetherLetAHapticThrough) {
    struct Case {
        bool hapticEnabled;
        bool vibrationOn;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}, {true, true}};
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "IsHapticEnabled " << c.hapticEnabled << ", IsVibrationOn " << c.vibrationOn);
        Managers::Instance().IsHapticEnabled = c.hapticEnabled;
        StorageManager::Instance().SetIsVibrationOn(c.vibrationOn);
        hex::Haptics::Clear();
        const std::vector<Request> expected = PlayEverything();
        if (c.hapticEnabled && c.vibrationOn) {
            EXPECT_EQ(hex::Haptics::Requests(), expected);
        } else {
            EXPECT_TRUE(hex::Haptics::Requests().empty());
        }
    }
}

// Values outside the game's list (from a cast of designer data, say) play Success.
TEST_F(HapticManagerTest, GameTypesOutsideZeroToSixPlaySuccess) {
    Load();
    for (const int number : {7, 8, -1, 100}) haptics->Haptic(static_cast<HapticTypes>(number));
    EXPECT_EQ(hex::Haptics::Requests(), std::vector<Request>(4, Pattern(hex::HapticTypes::Success, false, true)));
}

// No registry: nothing plays, and asking does not make one (which would switch the log off).
TEST_F(HapticManagerTest, WithoutARegistryNothingPlaysAndNoneIsMade) {
    Load(false);
    haptics->Haptic(hex::HapticTypes::Failure, false, true);
    haptics->Haptic(HapticTypes::Success);
    EXPECT_TRUE(hex::Haptics::Requests().empty());
    EXPECT_TRUE(Managers::IsInstanceNull());
}

// The plain vibration is the device's own, outside the gate.
TEST_F(HapticManagerTest, DummyFunctionVibratesTheDevice) {
    Load();
    Managers::Instance().IsHapticEnabled = false;
    haptics->DummyFunction();
    EXPECT_EQ(hex::Haptics::Requests(), std::vector<Request>{Request{.kind = Request::Kind::Vibrate}});
}

}  // namespace
