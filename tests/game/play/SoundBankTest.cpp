// The generated sound effects.
#include "play/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Engine/Engine.h"

namespace {

using Gameplay::SoundBank;
using SoundLogic::AudioClipType;

TEST(SoundBankTest, EveryTypeHasAShortAudibleSoundOfItsOwn) {
    Engine::Application app;
    // Holds whole sample arrays, so two types with identical sounds collapse into one entry and
    // the size check at the end fails.
    std::set<std::vector<float>> distinct;
    for (AudioClipType type : SoundBank::Types()) {
        SCOPED_TRACE(SoundLogic::ToString(type));
        auto clip = SoundBank::Make(type);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetName(), SoundLogic::ToString(type));
        EXPECT_EQ(clip->SampleRate(), SoundBank::SampleRate);
        EXPECT_GT(clip->Length(), 0.02f);
        EXPECT_LT(clip->Length(), 1.0f);
        float peak = 0;
        for (float s : clip->Samples()) {
            // Checked before the peak is taken, because std::max(peak, NaN) returns peak and would
            // let a NaN pass unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.1f);
        // The peak may reach 0.9 but not pass it; the small margin only absorbs float rounding.
        EXPECT_LE(peak, 0.9f + 1e-6f);
        // Starts and ends quietly: no click at either end.
        EXPECT_LT(std::fabs(clip->Samples().front()), 0.05f);
        EXPECT_LT(std::fabs(clip->Samples().back()), 0.05f);
        distinct.insert(clip->Samples());
        EXPECT_EQ(SoundBank::Make(type)->Samples(), clip->Samples()) << "the same every time";
    }
    EXPECT_EQ(distinct.size(), SoundBank::Types().size());
    EXPECT_EQ(SoundBank::Make(AudioClipType::None), nullptr);
    // A value outside the enumeration gives null, just as None does.
    EXPECT_EQ(SoundBank::Make(static_cast<AudioClipType>(99)), nullptr);
}

} // namespace
