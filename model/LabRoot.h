#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// The LAB root folder: MW_LAB_ROOT when set (empty when that is not an absolute path), else
// Documents/QUORVANE/LAB, or Documents/Marrowick/LAB when only that one exists. Not created here.
juce::File labRoot();
} // namespace marrowick::lab
