/*
 * Splits the command line into tokens and looks for a verification switch among them; the list of
 * switches is built once, on first use.
 */
#include "app/CommandLine.h"

namespace marrowick
{
const juce::StringArray& verificationSwitches()
{
    static const juce::StringArray switches { "--render-preview", "--render-lab", "--render-lab-engine", "--p0-ui-proof",
                                              "--startup-proof", "--startup-motion-proof", "--connection-recovery-proof",
                                              "--recovery-menu-proof" };
    return switches;
}

juce::StringArray commandLineTokens (const juce::String& commandLine)
{
    juce::StringArray tokens;
    tokens.addTokens (commandLine, " \n\r\t", "\"");
    // Neighbouring blanks leave empty tokens: two blanks between a and b give three tokens, of
    // which two stay.
    tokens.removeEmptyStrings();
    return tokens;
}

bool holdsVerificationSwitch (const juce::String& commandLine)
{
    for (const auto& token : commandLineTokens (commandLine))
        if (verificationSwitches().contains (token, false))
            return true;
    return false;
}
} // namespace marrowick
