#pragma once

#include <cstdint>

namespace marrowick::lab
{

namespace osken
{
// The choices of the "osken" parameters, as indexes.
enum Mode : int32_t
{
    clean = 0,
    punch = 1,
    glue = 2,
    upDown = 3,
    limit = 4
};
enum Detector : int32_t
{
    peak = 0,
    rms = 1,
    hybrid = 2
};
enum BandMode : int32_t
{
    fullBand = 0,
    twoBands = 1,
    threeBands = 2
};
enum Clip : int32_t
{
    clipOff = 0,
    softClip = 1,
    hardClip = 2
};
enum Quality : int32_t
{
    eco = 0,
    high = 1,
    oversampled = 2
};
} // namespace osken

// The settings of the dynamics processor. The initial values are the catalogue's defaults.
struct OskenParams
{
    int32_t mode = osken::clean;
    float driveDb = 0.0f;
    float thresholdDb = -18.0f;
    float ratio = 4.0f;
    float amount = 0.5f;
    float attackMs = 10.0f;
    float releaseMs = 120.0f;
    float kneeDb = 6.0f;
    float makeupDb = 0.0f;
    bool autoMakeup = true;
    float outputDb = 0.0f;
    float ceilingDb = -1.0f;
    float mix = 1.0f;
    float detectorHpfHz = 80.0f;
    int32_t detector = osken::hybrid;
    float upDownBalance = 0.0f;
    int32_t bandMode = osken::fullBand;
    float lowCrossoverHz = 120.0f;
    float highCrossoverHz = 2500.0f;
    float lowTrimDb = 0.0f;
    float midTrimDb = 0.0f;
    float highTrimDb = 0.0f;
    int32_t clip = osken::softClip;
    int32_t quality = osken::high;
};

// The settings the processor runs with: every value clamped to its range, then the combinations
// that cannot run as set remapped ("UP/DOWN MB" needs bands, "LIMIT" runs full band, the oversampled
// clip only exists in full band).
OskenParams sanitiseOskenParams (const OskenParams& p);

} // namespace marrowick::lab
