#include "lab/effects/FxMeterBallistics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marrowick::lab;

TEST (FxMeterBallistics, LevelsJumpUpAndFallTwentySixDbASecond)
{
    FxMeterHold m;
    EXPECT_DOUBLE_EQ (m.advance (10.0), 1.0 / 30.0);  // the first tick
    m.takePeaks (1.0f, 0.5f, 1.0 / 30.0);
    EXPECT_FLOAT_EQ (m.inDb, 0.0f);
    EXPECT_NEAR (m.outDb, -6.0206f, 1e-3f);
    // Two ticks half a second apart count 0.2 s: 5.2 dB.
    const double dt = m.advance (10.5);
    EXPECT_DOUBLE_EQ (dt, 0.2);
    m.takePeaks (0.0f, 0.0f, dt);
    EXPECT_NEAR (m.inDb, -5.2f, 1e-4f);
    EXPECT_DOUBLE_EQ (m.advance (10.4), 0.0);  // a clock that went back counts nothing
    for (int i = 0; i < 200; ++i)
        m.takePeaks (0.0f, 0.0f, 0.1);
    EXPECT_FLOAT_EQ (m.inDb, -120.0f);
    EXPECT_EQ (peakToDb (0.0f), -120.0f);
    EXPECT_EQ (peakToDb (-1.0f), -120.0f);
    EXPECT_EQ (peakToDb (1e-9f), -120.0f);
    EXPECT_EQ (peakToDb (std::nanf ("")), -120.0f);
}

TEST (FxMeterBallistics, GainReductionDeepensAtOnceAndRecoversThirtyDbASecond)
{
    for (float reported : { 6.0f, -6.0f })
    {
        FxMeterHold m;
        m.takeFrame (-10.0f, -16.0f, reported, 1.0 / 30.0);
        EXPECT_FLOAT_EQ (m.grDb, -6.0f) << reported;
        EXPECT_FLOAT_EQ (m.inDb, -10.0f);
        m.fallBack (0.1);
        EXPECT_NEAR (m.grDb, -3.0f, 1e-5f);
        m.fallBack (0.2);  // within 0.2 s of no frames it is back at 0
        EXPECT_FLOAT_EQ (m.grDb, 0.0f);
        EXPECT_NEAR (m.inDb, -10.0f - 26.0f * 0.3f, 1e-4f);
    }
    FxMeterHold m;
    m.takeFrame (-10.0f, -10.0f, -12.0f, 0.0);
    m.takeFrame (-10.0f, -10.0f, -2.0f, 0.1);  // a smaller reduction recovers at 30 dB/s only
    EXPECT_NEAR (m.grDb, -9.0f, 1e-5f);
    m.reset();
    EXPECT_EQ (m.inDb, -120.0f);
    EXPECT_EQ (m.grDb, 0.0f);
}
