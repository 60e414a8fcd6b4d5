/*
 * Keeps the light or dark choice in a small JSON file in the client state folder. Reading falls
 * back to light when a check fails, so callers see no error, while writing reports its outcome as
 * a Result. The overloads without a file argument find the path themselves, and the writing one
 * also checks that the state folder may be used.
 */
#include "app/UiPreferences.h"

#include "core/AtomicWrite.h"
#include "engine/ClientFolders.h"
#include "engine/RuntimeConnection.h"
#include "engine/StrictJson.h"

namespace marrowick
{
namespace
{
// Far more than the two members need; a larger file is not a preferences file.
constexpr juce::int64 maxPreferencesBytes = 16384;

bool connectionFullyUsable (const SavedConnection& c)
{
    return c.valid && c.stateFolderAvailable && c.stateFolderWritable && c.launcherAvailable && c.libraryAvailable
           && c.libraryWritable;
}
} // namespace

juce::File uiPreferencesFile()
{
    const auto folder = clientStateDirectory();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("ui-preferences.json");
}

visual::Theme readUiPreferences (const juce::File& file)
{
    juce::String text;
    juce::var value;
    // The size limit applies while reading, so an oversized file never reaches the parser.
    if (file == juce::File() || ! file.existsAsFile() || ! readSmallTextFile (file, 0, maxPreferencesBytes, text)
        || ! parseStrictJson (text, value))
        return visual::Theme::light;
    if (value["schema"].toString() != uiPreferencesSchema)
        return visual::Theme::light;
    // The comparison is exact, so "Dark" or a missing member gives light.
    return value["appearance"].toString() == "dark" ? visual::Theme::dark : visual::Theme::light;
}

visual::Theme readUiPreferences() { return readUiPreferences (uiPreferencesFile()); }

juce::String uiPreferencesText (visual::Theme theme)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("schema", uiPreferencesSchema);
    object->setProperty ("appearance", theme == visual::Theme::dark ? "dark" : "light");
    // The var takes over the released object by reference count, and the object is freed with it.
    const auto text = juce::JSON::toString (juce::var (object.release()), false);
    return text.replace ("\r\n", "\n") + "\n";
}

juce::Result writeUiPreferences (const juce::File& file, visual::Theme theme)
{
    if (file == juce::File())
        return juce::Result::fail ("No state folder is known.");
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return juce::Result::fail ("The state folder could not be created.");

    // The folder must exist by now, because the new text is first written beside the target. A
    // failed write returns before the move, so the old file stays as it was.
    AtomicWrite write (file);
    const auto text = uiPreferencesText (theme).toStdString();
    if (write.write (text.data(), text.size()).failed())
        return juce::Result::fail ("The preferences could not be written.");
    if (! write.moveOverTarget (true))
        return juce::Result::fail ("The preferences could not be moved into place.");
    return juce::Result::ok();
}

juce::Result writeUiPreferences (visual::Theme theme)
{
    const auto file = uiPreferencesFile();
    if (file == juce::File())
        return juce::Result::fail ("No state folder is known.");
    // A set MW_CLIENT_STATE_DIR skips the connection check. Without it a single missing flag, such
    // as a library that is not writable, refuses the write.
    if (juce::SystemStats::getEnvironmentVariable ("MW_CLIENT_STATE_DIR", {}).isEmpty()
        && ! connectionFullyUsable (readSavedConnection (runtimeConnectionFile())))
        return juce::Result::fail ("The saved connection is not usable.");
    return writeUiPreferences (file, theme);
}
} // namespace marrowick
