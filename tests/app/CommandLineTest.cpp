/*
 * Pins how a command line is split into tokens and when it counts as holding a verification
 * switch. The match is on a whole token and on exact case, and quote characters stay part of their
 * token, so a switch inside quotes does not count.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST (CommandLine, OnlyExactSwitchTokensEndTheProgram)
{
    const struct
    {
        const char* line;
        bool verification;
    } cases[] {
        { "--startup-proof", true },
        { "alpha --startup-proof beta", true },
        { "a\t--render-lab\nb", true },
        { "x\r--recovery-menu-proof", true },
        { "--p0-ui-proof", true },
        { "--render-preview --render-lab-engine", true },
        { "--startup-motion-proof", true },
        { "--connection-recovery-proof", true },
        { "--STARTUP-PROOF", false },
        { "--Startup-Proof", false },
        { "--startup-proof=1", false },
        { "--startup-proofs", false },
        { "-startup-proof", false },
        { "\"a --startup-proof\"", false },
        { "\"--startup-proof", false },
        { "", false },
        { "file.kestrap", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (marrowick::holdsVerificationSwitch (c.line), c.verification) << c.line;
    // The rows above name eight different switches, so a switch added to the list fails here until
    // the count, and with it the table, is looked at again.
    EXPECT_EQ (marrowick::verificationSwitches().size(), 8);
}

TEST (CommandLine, TokensKeepQuotedPartsTogether)
{
    const auto tokens = marrowick::commandLineTokens ("one  \"two three\"\tfour\n");
    ASSERT_EQ (tokens.size(), 3);
    EXPECT_EQ (tokens[1], "\"two three\"");
    EXPECT_EQ (tokens[2], "four");
}
