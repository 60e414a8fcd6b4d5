/*
 * Computes the rectangles of a strip and of the whole mixer view, and the scroll arithmetic, from
 * plain sizes without touching a component. Painting, placing and hit testing use the same
 * results, which keeps what is drawn and what is clicked in step. Strip bounds are in content
 * coordinates, starting at 0, while the view's other rectangles are in view coordinates.
 */
#include "lab/mixer/MixerLayout.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
using R = juce::Rectangle<int>;
} // namespace

// Rows are taken from the top, then the menu and readout from the bottom, and the meter region
// gets what is left. A 108 by 400 track strip ends its top rows at y 184 and its region at 332,
// leaving a meter 112 pixels high.
StripLayout layoutStrip (int W, int H, bool isMaster)
{
    StripLayout l;
    l.shortStrip = H < 340;
    l.wide = W >= 140;
    const bool sh = l.shortStrip;
    const int iw = std::max (W - 16, 0);
    const int ih = std::max (H - 16, 0);
    const int gap = sh ? 2 : 4;
    int y = 8;
    int bottom = 8 + ih;
    const auto rest = [&] { return std::max (bottom - y, 0); };
    // Both lambdas read y and bottom as they stand at the call, so each cursor must be moved
    // before the next take. Rows that no longer fit shrink to zero height.
    const auto take = [&] (int wanted) { return std::min (rest(), wanted); };

    const int hh = std::min (ih, l.wide ? (sh ? 38 : 46) : (sh ? 48 : 58));
    l.header = R (8, y, iw, hh);
    y += hh;
    y += take (gap);
    l.badge = R (8, y, iw, take (sh ? 22 : 26));
    y += l.badge.getHeight();
    y += take (gap);
    l.separators[0] = y;

    if (isMaster)
    {
        l.masterText = R (8, y, iw, take (sh ? 34 : 76));
        y += l.masterText.getHeight();
    }
    else
    {
        const int rowY = y;
        const int row = take (34);
        if (sh)
        {
            // In a short strip the buttons and the pan share one row to save height. At width 108,
            // u is 54, so solo starts at 9, mute at 37 and the pan area at 62.
            const int u = std::min (iw, std::max (iw / 2, 54));
            l.solo = R (8 + (u - 52) / 2, rowY + (row - 24) / 2, 24, 24);
            l.mute = l.solo.translated (28, 0);
            l.pan = R (8 + u, rowY, iw - u, row);
            l.panKnob = R (l.pan.getX() + 3, rowY + row / 2 - 13, 26, 26);
            y += row;
        }
        else
        {
            const int u = std::min (iw, 76);
            const int v = 8 + (iw - u) / 2;
            l.solo = R (v, rowY + (row - 26) / 2, std::min (u, 26), 26);
            // Solo gets its width first and mute what remains: with 40 pixels, 26 and 14.
            const int muteWidth = std::min (u - l.solo.getWidth(), 26);
            l.mute = R (v + u - muteWidth, l.solo.getY(), muteWidth, 26);
            y += row;
            l.pan = R (8, y, iw, take (42));
            l.panKnob = R (0, 0, 32, 32).withCentre (l.pan.getCentre());
            y += l.pan.getHeight();
        }
    }

    l.separators[1] = y + 2;
    y += take (sh ? 4 : 8);

    // Master and short strips have no menu; their row gets zero height and the readout moves down
    // into its place.
    const bool menu = ! isMaster && ! sh;
    const int menuHeight = menu ? take (32) : 0;
    l.menuRow = R (8, bottom - menuHeight, iw, menuHeight);
    bottom -= menuHeight;
    if (menu)
    {
        l.menuButton = R (0, 0, 34, 24).withCentre (l.menuRow.getCentre());
        l.separators[2] = l.menuRow.getY() - 2;
    }

    const int readoutHeight = take (sh ? 20 : 24);
    l.readout = R (8, bottom - readoutHeight, iw, readoutHeight);
    bottom -= readoutHeight;

    const int E = rest() - take (sh ? 2 : 4);
    l.region = R (8, y, iw, E);
    const int pad = sh ? 8 : 10;
    const int sy = y + pad;
    // The extra 12 or 16 pixels below the scale make room for the channel letters.
    const int scaleHeight = std::max (std::max (E - (sh ? 12 : 16), 0) - 2 * pad, 0);
    const int meterWidth = l.wide ? 22 : 16;
    const int scaleWidth = l.wide ? 34 : 22;
    const int faderWidth = l.wide ? 36 : 26;
    const int x = 8 + std::max ((iw - meterWidth - scaleWidth - faderWidth) / 2, 2);
    l.meter = R (x, sy, meterWidth, scaleHeight);
    l.scale = R (x + meterWidth, sy, scaleWidth, scaleHeight);
    l.fader = R (x + meterWidth + scaleWidth, sy - 10, faderWidth, scaleHeight + 20);
    return l;
}

juce::Rectangle<float> stripGripBounds (const StripLayout& l)
{
    const auto h = l.header.toFloat();
    if (l.wide)
    {
        const float side = std::min (h.getHeight(), 38.0f);
        return { h.getX() + 2.0f, h.getCentreY() - side / 2.0f, side, side };
    }
    const float side = std::min (h.getHeight(), 30.0f);
    return { h.getCentreX() - side / 2.0f, h.getY(), side, side };
}

juce::Rectangle<int> stripBadgeBox (const StripLayout& l)
{
    if (l.badge.isEmpty())
        return {};
    const int width = std::min (64, l.badge.getWidth());
    return l.badge.withSizeKeepingCentre (width, l.badge.getHeight()).reduced (0, 1);
}

juce::Rectangle<int> stripClipLampZone (const StripLayout& l)
{
    // The 4 pixels on each side also cover the channel letters, whose boxes reach 2 pixels past
    // the bars.
    return { l.meter.getX() - 4, l.meter.getY() - 13, l.meter.getWidth() + 8, 13 };
}

juce::Rectangle<int> stripMeterArea (const StripLayout& l)
{
    const auto lamp = stripClipLampZone (l);
    return lamp.withBottom (std::max (l.region.getBottom(), lamp.getBottom()));
}

bool opensStripMenu (const StripLayout& l, juce::Point<int> at, bool rightButton)
{
    // A left click counts only near the header's right edge, a right click anywhere in the header.
    return l.header.contains (at) && (rightButton || at.x > l.header.getRight() - 16);
}

MixerViewLayout layoutMixerView (int W, int H, bool narrow)
{
    MixerViewLayout l;
    const int iw = std::max (W - 28, 0);
    l.header = R (14, 0, iw, std::min (std::max (H, 0), 36));
    const int sr = std::max (std::min (H - 36, 26), 0);
    l.scrollRow = R (14, H - sr, iw, sr);
    const int rest = std::max (H - 36 - sr, 0);
    l.stripHeight = rest - std::min (rest, 4);

    // The master's width depends on the strip width, so the strip width is first worked out from
    // an assumed reserve. In the wide density at W 1200 this gives (972 - 56) / 8 = 114, raised to
    // 150; the master then takes 170 and the viewport 992.
    const int provisional = std::max (iw - (narrow ? 142 : 200), 0);
    l.stripWidth = narrow ? 108 : std::clamp ((provisional - 56) / 8, 150, 200);
    const int masterWidth = std::min (narrow ? 132 : std::max (l.stripWidth + 14, 170), iw);
    l.master = R (14 + iw - masterWidth, 36, masterWidth, l.stripHeight);
    const int room = iw - masterWidth;
    l.viewport = R (14, 36, room - std::min (room, 10), l.stripHeight);
    return l;
}

int mixerContentWidth (const MixerViewLayout& l, int strips)
{
    // The last strip has no gap after it. With no strips the sum is -8 and the viewport width is
    // used.
    return std::max (l.viewport.getWidth(), (l.stripWidth + 8) * strips - 8);
}

juce::Rectangle<int> mixerStripBounds (const MixerViewLayout& l, int index)
{
    return { index * (l.stripWidth + 8), 0, l.stripWidth, l.stripHeight };
}

int mixerArrowStep (const MixerViewLayout& l)
{
    return l.stripWidth + 8;
}

int mixerVisibleStrips (const MixerViewLayout& l, int strips)
{
    if (strips <= 0)
        return 0;
    // Adding 8 makes up for that missing last gap: 830 pixels hold 838 / 116 = 7 narrow strips.
    return std::min ((l.viewport.getWidth() + 8) / mixerArrowStep (l), strips);
}

juce::Rectangle<int> densityPill (const MixerViewLayout& l, bool narrow)
{
    const int top = l.header.getCentreY() - 10;
    return { l.header.getRight() - (narrow ? 286 : 360), top, 70, 20 };
}

juce::Rectangle<int> scrollArrow (const MixerViewLayout& l, bool right)
{
    const auto& v = l.viewport;
    return { right ? v.getRight() - 26 : v.getX(), l.scrollRow.getY(), 26, l.scrollRow.getHeight() };
}

juce::Rectangle<float> scrollTrack (const MixerViewLayout& l)
{
    const auto& v = l.viewport;
    return { (float) v.getX() + 34.0f, (float) l.scrollRow.getCentreY() - 3.0f, (float) std::max (v.getWidth() - 68, 0), 6.0f };
}

juce::Rectangle<float> scrollThumb (const MixerViewLayout& l, int contentWidth, int viewX)
{
    const auto track = scrollTrack (l);
    const float vw = (float) l.viewport.getWidth();
    // The thumb's share of the track is the visible share of the content. With 830 of 1152 pixels
    // visible, a 762 track gets a thumb of about 549.
    float width = vw * track.getWidth() / (float) std::max (contentWidth, 1);
    width = width < 24.0f ? 24.0f : std::min (width, track.getWidth());
    float x = track.getX();
    if ((float) contentWidth > vw)
        x += (track.getWidth() - width) * ((float) viewX / ((float) contentWidth - vw));
    return track.withX (x).withWidth (width);
}

int scrollXForPointer (const MixerViewLayout& l, int contentWidth, float pointerX)
{
    const int vw = l.viewport.getWidth();
    // The 68 and the 34 below must match scrollTrack, or the pointer and the thumb drift apart.
    const int span = vw - 68;
    if (span <= 0 || contentWidth <= vw)
        return 0;
    const double fraction = std::clamp ((pointerX - (float) (l.viewport.getX() + 34)) / (double) span, 0.0, 1.0);
    return (int) std::lround ((contentWidth - vw) * fraction);
}

int revealStripX (const MixerViewLayout& l, int contentWidth, int index, int viewX)
{
    const auto strip = mixerStripBounds (l, index);
    const int vw = l.viewport.getWidth();
    if (strip.getX() >= viewX && strip.getRight() <= viewX + vw)
        return viewX;
    // Leaves the 8 pixel gap visible to the left of the strip where the scroll range allows. A
    // strip at 232 scrolls to 224, while one at 928 stops at the end, 322, for a content of 1152
    // in 830.
    return std::clamp (strip.getX() - 8, 0, std::max (contentWidth - vw, 0));
}
} // namespace marrowick::lab
