/*
 * Tests that CaptureKey's Escape and left-button checks react to keys 27 and 1 only when the key
 * is down at the moment of checking and newly pressed since the last check. Escape ends the
 * program by throwing ProgramEnded, counted on endTrap.
 */
#include "settings/CaptureKey.h"

#include "platform/KeyState.h"
#include "support/TestEnv.h"

namespace {

using platform::KeyState;

class CaptureKeyTest : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        keys.releaseAll();
        keys.query(27);
        keys.query(1);
    }
    void TearDown() override
    {
        // Repeats SetUp's reset so the shared KeyState instance passes no held key or leftover
        // state to the next test.
        SetUp();
        TestEnv::TearDown();
    }
    KeyState &keys = KeyState::instance();
};

TEST_F(CaptureKeyTest, EscEndsTheProgramOnlyWhileItIsDown)
{
    keys.notePressed(27);
    keys.noteReleased(27);
    CaptureKey::CheckEscape(); // tapped and let go between two checks
    EXPECT_EQ(endTrap->ends, 0);

    keys.notePressed(27);
    EXPECT_THROW(CaptureKey::CheckEscape(), platform::ProgramEnded);
    EXPECT_EQ(endTrap->ends, 1);
    CaptureKey::CheckEscape(); // still held, but no new press
    EXPECT_EQ(endTrap->ends, 1);
}

TEST_F(CaptureKeyTest, LeftButtonClickedOnlyWhileItIsDown)
{
    keys.notePressed(1);
    keys.noteReleased(1);
    EXPECT_FALSE(CaptureKey::LeftButtonClicked());
    keys.notePressed(1);
    EXPECT_TRUE(CaptureKey::LeftButtonClicked());
    EXPECT_FALSE(CaptureKey::LeftButtonClicked());
}

} // namespace
