#pragma once

#include <cstdint>

namespace marrowick::lab
{
// Where the other side of the A / B audition starts, so that it goes on from the moment of the
// sound the audition had reached. Both sides are renders of the clip's one source range: the
// original at the range's own length, the new side stretched evenly to its length. A position is
// therefore carried through the source: frame n of a side of `fromFrames` frames sounds the same
// source moment as frame n * toFrames / fromFrames of a side of `toFrames` frames (rounded to the
// nearest frame). A side that has played out, or a position that lands at or past the other
// side's end, leaves nothing to continue: the other side then starts from its beginning.
int64_t auditionContinueFrame (int64_t reachedFrame, int64_t fromFrames, int64_t toFrames);

// The same in seconds, as the preview reports and takes positions; both sides are at `rate`.
double auditionContinueSeconds (double reachedSeconds, int64_t fromFrames, int64_t toFrames, int32_t rate);
} // namespace marrowick::lab
