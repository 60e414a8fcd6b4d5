/*
 * Edits the effect chains and the channel equaliser of a small project and compares the outcome
 * with fixed orders, values and sentences. The Chains fixture builds the project through addInsert
 * and keeps the id of each new insert, and the tests then address inserts by that id alone,
 * whether they sit on a track or on the master. Accepted edits change the project in place, while
 * refused ones must leave its text as it was.
 */
#include "EditFixtures.h"

#include "model/EffectCatalogue.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace marrowick::lab;
using namespace marrowick::lab::fixtures;

namespace
{
// A track with three inserts (delay, chorus, reverb in that order) and one on the master.
struct Chains
{
    // Declared before the ids, and filled through the constructor body, so each Chains starts with
    // its own project and nothing carries over between cases.
    Project project = makeProject (48000, 1);
    juce::String delay, chorus, reverb, masterOsken;

    Chains()
    {
        juce::String error;
        // Receives the insert just added, from which the new instance id is read. It is reused for
        // each call, so the id has to be copied out before the next one.
        InsertSlot slot;
        const auto& track = project.tracks[0].trackId;
        // The second of each pair points to the member that takes the id. Index -1 appends here,
        // so the chain follows the order of this list; moveInsert treats -1 differently and moves
        // to the front.
        for (auto [kind, id] : { std::pair { "delay", &delay }, std::pair { "chorus", &chorus }, std::pair { "reverb", &reverb } })
        {
            EXPECT_TRUE (qvtest::succeeded (addInsert (project, track, kind, -1, &slot), error)) << error;
            *id = slot.instanceId;
        }
        EXPECT_TRUE (qvtest::succeeded (addInsert (project, "MASTER", "osken", -1, &slot), error)) << error;
        masterOsken = slot.instanceId;
    }

    // Turns the chain into readable names by comparing ids. Whatever is neither the delay nor the
    // chorus is called "reverb", so a fourth insert on the track would need its own name here.
    juce::String order() const
    {
        juce::StringArray ids;
        for (const auto& slot : project.tracks[0].inserts)
            ids.add (slot.instanceId == delay ? "delay" : slot.instanceId == chorus ? "chorus" : "reverb");
        return ids.joinIntoString (",");
    }
};
} // namespace

TEST (InsertEdits, MovingAnInsertKeepsTheOthersInOrder)
{
    struct Case
    {
        const char* which;
        // The position in the finished chain, counted after the insert has been taken out. Moving
        // delay to 1 first leaves chorus, reverb and then gives chorus, delay, reverb. Values
        // below 0 go to the front and values past the end go last.
        int index;
        const char* order;
    } cases[] = {
        { "delay", 5, "chorus,reverb,delay" },
        { "delay", -1, "delay,chorus,reverb" },
        { "delay", 0, "delay,chorus,reverb" },
        { "delay", 1, "chorus,delay,reverb" },
        { "reverb", 0, "reverb,delay,chorus" },
        { "reverb", 2, "delay,chorus,reverb" },
        { "chorus", 99, "delay,reverb,chorus" },
    };
    for (const auto& c : cases)
    {
        // A new fixture for each case, since the expected orders all start from delay, chorus,
        // reverb.
        Chains f;
        const auto id = juce::String (c.which) == "delay" ? f.delay : juce::String (c.which) == "chorus" ? f.chorus : f.reverb;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (moveInsert (f.project, id, c.index), error)) << error;
        EXPECT_EQ (f.order(), c.order) << c.which << " to " << c.index;
    }

    Chains f;
    juce::String error;
    // A single insert on the master stays where it is, with index 3 brought back to 0.
    ASSERT_TRUE (qvtest::succeeded (moveInsert (f.project, f.masterOsken, 3), error));
    EXPECT_EQ (f.project.masterInserts[0].instanceId, f.masterOsken);
}

TEST (InsertEdits, RemoveBypassAndParameters)
{
    Chains f;
    juce::String error;
    // No channel is named in these calls: the id alone finds the insert on the track and, below,
    // on the master.
    ASSERT_TRUE (qvtest::succeeded (setInsertBypass (f.project, f.chorus, true), error));
    EXPECT_TRUE (findInsert (f.project, f.chorus)->bypass);
    ASSERT_TRUE (qvtest::succeeded (setInsertBypass (f.project, f.masterOsken, true), error));
    EXPECT_TRUE (f.project.masterInserts[0].bypass);

    const auto* delayType = findEffectType ("delay");
    const auto* oskenType = findEffectType ("osken");
    struct Case
    {
        juce::String instance;
        const EffectType* type;
        const char* parameter;
        double value;
    } cases[] = {
        { f.delay, delayType, delayType->params.front().id.toRawUTF8(), 1e6 },    // above its range
        { f.delay, delayType, delayType->params.back().id.toRawUTF8(), -1e6 },    // below its range
        { f.masterOsken, oskenType, "mode", 2.6 },                                // a choice: nearest index
        { f.masterOsken, oskenType, "ratio", std::nan ("") },                     // not finite: the default
        { f.masterOsken, oskenType, "thresholdDb", -30.0 },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (qvtest::succeeded (setInsertParameter (f.project, c.instance, c.parameter, c.value), error)) << c.parameter;
        const auto index = (size_t) c.type->paramIndex (c.parameter);
        // The expected value comes from the same normalise that the catalogue tests check, so this
        // shows that the edit applies it and writes to the right position.
        EXPECT_EQ (findInsert (f.project, c.instance)->parameters[index], c.type->params[index].normalise (c.value)) << c.parameter;
    }
    // Fixed numbers that do not depend on normalise: 2.6 rounds to index 3, and -30 is kept as
    // given.
    EXPECT_EQ (parameterValue (f.project.masterInserts[0], "mode"), 3.0f);
    EXPECT_EQ (parameterValue (f.project.masterInserts[0], "thresholdDb"), -30.0f);
    juce::String validation;
    // Values far out of range and a NaN were passed in above, and the project must still be valid.
    EXPECT_TRUE (qvtest::succeeded (validateProject (f.project), validation)) << validation;

    // Removing the middle insert closes the gap and keeps the other two in order.
    ASSERT_TRUE (qvtest::succeeded (removeInsert (f.project, f.chorus), error));
    EXPECT_EQ (f.order(), "delay,reverb");
    ASSERT_TRUE (qvtest::succeeded (removeInsert (f.project, f.masterOsken), error));
    EXPECT_TRUE (f.project.masterInserts.empty());
}

TEST (InsertEdits, Refusals)
{
    Chains f;
    // A fresh id that belongs to no insert and no track, so it serves for both kinds of missing
    // target.
    const auto gone = newId();
    struct Case
    {
        const char* name;
        // Each edit is wrapped in a function of the same shape, so edits with different arguments
        // can share one table and one set of checks.
        std::function<bool (Project&, juce::String&)> edit;
        const char* sentence;
    } cases[] = {
        { "move", [&] (Project& p, juce::String& e) { return qvtest::succeeded (moveInsert (p, gone, 0), e); }, "That effect no longer exists." },
        { "remove", [&] (Project& p, juce::String& e) { return qvtest::succeeded (removeInsert (p, gone), e); }, "That effect no longer exists." },
        { "bypass", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setInsertBypass (p, gone, true), e); }, "That effect no longer exists." },
        { "parameter of a missing effect", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setInsertParameter (p, gone, "mix", 0.5), e); }, "That effect no longer exists." },
        { "parameter in another case", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setInsertParameter (p, f.masterOsken, "Mode", 1), e); }, "Unknown effect parameter." },
        { "parameter of another effect", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setInsertParameter (p, f.chorus, "thresholdDb", 1), e); }, "Unknown effect parameter." },
        { "equaliser of a missing track", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setChannelEq (p, gone, ChannelEq {}), e); }, "That track no longer exists." },
    };
    // Taken once for the whole table. This works because no case may change the project, so each
    // starts from the same text.
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        // Emptied for each case, so the sentence compared below can only come from that edit.
        juce::String error;
        EXPECT_FALSE (c.edit (f.project, error)) << c.name;
        EXPECT_EQ (error, c.sentence) << c.name;
        EXPECT_EQ (projectText (f.project), before) << c.name;
    }
}

TEST (InsertEdits, EqualiserValuesAreClampedNotRefused)
{
    Chains f;
    ChannelEq eq;
    eq.on = true;
    // Below the lowest frequency, above the highest gain and below the lowest width, which gives
    // 20, 24 and 0.1. The next band tries the opposite ends and gives 20000, -24 and 18.
    eq.bands[0] = { 10.0, 30.0, 0.0 };
    eq.bands[1] = { 30000.0, -30.0, 20.0 };
    // Wholly within the limits, so it must come back unchanged.
    eq.bands[2] = { 1000.0, 6.0, 2.0 };
    // NaN cannot be clamped to either end, as every comparison with it is false, so it needs a
    // rule of its own.
    eq.bands[3] = { std::nan (""), std::nan (""), std::nan ("") };
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (setChannelEq (f.project, f.project.tracks[0].trackId, eq), error)) << error;
    const auto& stored = f.project.tracks[0].channelEq;
    EXPECT_TRUE (stored.on);
    EXPECT_EQ (stored.bands[0], (EqBand { 20.0, 24.0, 0.1 }));
    EXPECT_EQ (stored.bands[1], (EqBand { 20000.0, -24.0, 18.0 }));
    EXPECT_EQ (stored.bands[2], (EqBand { 1000.0, 6.0, 2.0 }));
    // The track's equaliser had not been touched before, so what was there is the default band.
    EXPECT_EQ (stored.bands[3], ChannelEq {}.bands[3]);  // a NaN keeps what was there
    juce::String validation;
    EXPECT_TRUE (qvtest::succeeded (validateProject (f.project), validation)) << validation;

    // The same values go to the master, where the first band's 10 must again become 20.
    ASSERT_TRUE (qvtest::succeeded (setChannelEq (f.project, "MASTER", eq), error));
    EXPECT_TRUE (f.project.masterEq.on);
    EXPECT_EQ (f.project.masterEq.bands[0].frequencyHz, 20.0);
}
