#include <gtest/gtest.h>

#include "editor/ParameterBinding.h"
#include "support/EditorTesting.h"

#include <cmath>

namespace
{
using namespace EditorTesting;

struct Binding : ::testing::Test
{
    ZorvelAudioProcessor processor;
    HostRecorder host{processor};
    juce::ToggleButton button;
};
} // namespace

// The filter panel's two toggles: power (boolean) and type (choice index 0 or 1).
TEST_F (Binding, TogglesFollowAndWriteTheirBooleanAndChoiceParameters)
{
    auto& power = *processor.filterParameters.power;
    auto& type = *processor.filterParameters.type;

    struct Case
    {
        float stored;
        bool powerShown, typeShown;
    };

    // The boolean is on from a stored 0.5; the choice takes the nearest index, and the
    // framework's rounding takes a half to the even index.
    const Case cases[] = {{0.0f, false, false},
                          {0.49f, false, false},
                          {0.5f, true, false},
                          {0.51f, true, true},
                          {1.0f, true, true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        setFromHost (power, c.stored);
        setFromHost (type, c.stored);

        ParameterBinding::follow (button, power);
        EXPECT_EQ (button.getToggleState(), c.powerShown);
        ParameterBinding::follow (button, type);
        EXPECT_EQ (button.getToggleState(), c.typeShown);
    }

    power = true;
    type = 0;
    host.clear();

    button.setToggleState (false, juce::dontSendNotification);
    ParameterBinding::write (power, button);
    button.setToggleState (true, juce::dontSendNotification);
    ParameterBinding::write (type, button);

    EXPECT_FALSE (power.get());
    EXPECT_EQ (type.getIndex(), 1);
    ASSERT_EQ (host.changes.size(), 2u);

    host.clear();
    ParameterBinding::write (type, button); // already index 1
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (Binding, AFloatWithinOneStepOfTheStoredValueIsNoChange)
{
    auto& pan = *processor.mixerParameters.pan;
    juce::Slider slider;
    slider.setRange (-1.0, 1.0); // continuous, so any double passes

    pan = 0.3f;
    host.clear();

    slider.setValue (std::nextafter (pan.get(), 1.0f), juce::dontSendNotification);
    ParameterBinding::write (pan, slider);
    EXPECT_TRUE (host.changes.empty());

    slider.setValue (0.31, juce::dontSendNotification);
    ParameterBinding::write (pan, slider);
    EXPECT_EQ (host.changes.size(), 1u);
}
