/*
 * Builds a complete engine folder on disk: the programs, a little Python source, the
 * configuration, generated assets with their manifest, and the launcher settings. The order
 * matters, because each later piece records facts about earlier ones: the manifest hashes the
 * assets, the digest covers the runtime files, and the launcher settings carry that digest. The
 * marker file comes last, so its presence means that the steps before it succeeded. A failing step
 * ends the run with its message and leaves what was written so far in place.
 */
#include "standin/InstallationWriter.h"

#include "standin/JsonText.h"
#include "standin/LauncherSettings.h"
#include "standin/RuntimeDigest.h"
#include "core/Sha256.h"

#include <vector>

namespace marrowick::standin
{
namespace
{
struct AssetFile
{
    std::string path; // relative to "assets"
    // Kept in memory so that the manifest is computed from the very bytes that are written to
    // disk.
    std::string bytes;
};

// A minimal safetensors file: an 8-byte little-endian header length, then the JSON header.
std::string adapterBytes (const std::string& adapterId)
{
    // The id goes in without escaping, so it must hold no quotes or backslashes.
    std::string header = "{\"__metadata__\":{\"adapter\":\"" + adapterId + "\",\"format\":\"orvex-standin\"}}";
    // Spaces are legal after the JSON text and bring it to a multiple of 8: the header for full-v1
    // has 63 characters and becomes 64.
    while (header.size() % 8 != 0)
        header += ' ';
    std::string bytes (8, '\0');
    auto length = (unsigned long long) header.size();
    // Lowest byte first: a length of 64 is stored as 0x40 followed by seven zero bytes.
    for (int i = 0; i < 8; ++i)
        bytes[(size_t) i] = (char) ((length >> (8 * i)) & 0xff);
    return bytes + header;
}

// The synthesis presets the engine loads at start; each model colours its sounds a little differently.
std::string timbreBytes (const std::string& modelId, double brightness, double body)
{
    // std::to_string writes six decimals, so 0.45 appears as 0.450000.
    return "{\n  \"model\": \"" + modelId + "\",\n  \"brightness\": " + std::to_string (brightness)
           + ",\n  \"body\": " + std::to_string (body) + "\n}\n";
}

// The one list behind both the asset files and the manifest, so an entry added here gets written
// and hashed without further changes. The adapter paths in configText() are spelled out separately
// and must be kept in step with it.
std::vector<AssetFile> assetFiles()
{
    return {
        { "adapters/full-v1.safetensors", adapterBytes ("full-v1") },
        { "adapters/reviewed-v1.safetensors", adapterBytes ("reviewed-v1") },
        { "models/small-music/timbres.json", timbreBytes ("small-music", 0.45, 0.8) },
        { "models/small-sfx/timbres.json", timbreBytes ("small-sfx", 0.7, 0.5) },
    };
}

std::string manifestText (const std::vector<AssetFile>& files)
{
    std::string text = "{\n  \"package\": \"orvex-standin\",\n  \"version\": 1,\n  \"files\": [\n";
    for (size_t i = 0; i < files.size(); ++i)
    {
        text += "    {\"path\": " + jsonQuoted (files[i].path) + ", \"sha256\": \"" + sha256Hex (files[i].bytes.data(), files[i].bytes.size())
                + "\", \"size\": " + std::to_string (files[i].bytes.size()) + "}";
        // JSON allows no comma after the last entry.
        text += i + 1 < files.size() ? ",\n" : "\n";
    }
    return text + "  ]\n}\n";
}

// Must stay within what EngineSettings::read() accepts: one "key = value" per line under a
// section, strings and paths quoted as JSON, queue_max as bare digits, at most 16384 bytes. A key
// belongs to the nearest section above it, so a new engine key has to go before [engine.adapters].
std::string configText (const InstallationOptions& options)
{
    const auto path = [] (const juce::File& f) { return jsonQuoted (f.getFullPathName().toStdString()); };
    const auto assets = options.folder.getChildFile ("assets");
    return "# Stand-in ORVEX engine settings\n"
           "[library]\n"
           "root = " + path (options.libraryRoot) + "\n"
           "[engine]\n"
           "host = \"127.0.0.1\"\n"
           "device = " + jsonQuoted (options.device) + "\n"
           "hf_home = " + path (options.hfHome) + "\n"
           "pemmick_python = " + path (options.folder.getChildFile ("qc/python.exe")) + "\n"
           "default_adapter = \"full-v1\"\n"
           "default_strength = 0.75\n"
           "models = [\"small-sfx\", \"small-music\"]\n"
           "asset_root = " + path (assets) + "\n"
           "queue_max = 4\n"
           "[engine.adapters]\n"
           "reviewed-v1 = " + path (assets.getChildFile ("adapters/reviewed-v1.safetensors")) + "\n"
           "full-v1 = " + path (assets.getChildFile ("adapters/full-v1.safetensors")) + "\n";
}

const char* probeSource =
    "# Part of the stand-in engine package: a source whose compiled cache the integrity check can meet.\n"
    "def probe():\n"
    "    return \"orvex-standin\"\n";

const char* qcPackageSource = "# Quality-check helpers of the stand-in engine package.\n";

// Creates the parent folders as needed, so callers can name nested targets in any order.
[[nodiscard]] juce::Result writeText (const juce::File& file, const std::string& text)
{
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (text.data(), text.size()))
        return juce::Result::fail ("Could not write " + file.getFullPathName().toStdString() + ".");
    return juce::Result::ok();
}

[[nodiscard]] juce::Result copyProgram (const juce::File& program, const juce::File& target)
{
    if (! program.existsAsFile())
        return juce::Result::fail ("Program not found: " + program.getFullPathName().toStdString() + ".");
    // The copy is started as a program on a system that goes by the execute permission and not by
    // the .exe ending, so the permission is set explicitly.
    if (! target.getParentDirectory().createDirectory() || ! program.copyFileTo (target)
        || ! target.setExecutePermission (true))
        return juce::Result::fail ("Could not copy " + program.getFullPathName().toStdString() + ".");
    return juce::Result::ok();
}

// Leaves an empty, existing folder or fails without deleting anything it does not recognise. A
// folder that exists but is empty is accepted without `replace`.
[[nodiscard]] juce::Result prepareFolder (const InstallationOptions& options)
{
    const auto& folder = options.folder;
    if (! juce::File::isAbsolutePath (folder.getFullPathName()))
        return juce::Result::fail ("The installation folder must be an absolute path.");
    if (folder.exists() && ! folder.isDirectory())
        return juce::Result::fail ("The installation folder is a file.");
    if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0)
    {
        // Both the option and the marker are needed before anything is deleted. Since the marker
        // is written last, a folder left by a run that failed halfway is refused here as well and
        // has to be removed by hand.
        if (! options.replace || ! folder.getChildFile (installationMarkerName).existsAsFile())
            return juce::Result::fail ("The installation folder is not empty and holds no earlier stand-in installation.");
        // false keeps the deletion from following symbolic links, so folders they point to
        // survive.
        if (! folder.deleteRecursively (false))
            return juce::Result::fail ("Could not remove the earlier stand-in installation.");
    }
    if (! folder.createDirectory())
        return juce::Result::fail ("Could not create the installation folder.");
    return juce::Result::ok();
}
} // namespace

// The strings are inserted unescaped, which suits hex digests but not arbitrary text.
std::string InstallationValues::toJson() const
{
    return "{\n  \"manifestSha256\": \"" + manifestSha256 + "\",\n  \"manifestEntries\": " + std::to_string (manifestEntries)
           + ",\n  \"runtimeFileCount\": " + std::to_string (runtimeFileCount) + ",\n  \"runtimeListDigest\": \""
           + runtimeListDigest + "\",\n  \"codeHash\": \"" + codeHash + "\"\n}\n";
}

Outcome<InstallationValues> writeInstallation (const InstallationOptions& options, const InstallationPrograms& programs)
{
    using Written = Outcome<InstallationValues>;
    const auto& folder = options.folder;
    const auto libraryPath = options.libraryRoot.getFullPathName();
    // Tested before prepareFolder(), which may delete the installation folder: a Library inside it
    // would be lost with it. The opposite nesting, an installation inside the Library, is refused
    // too.
    if (! juce::File::isAbsolutePath (libraryPath) || options.libraryRoot == folder
        || options.libraryRoot.isAChildOf (folder) || folder.isAChildOf (options.libraryRoot))
        return Written::failure ("The shared Library must be an absolute folder outside the installation.");
    if (const auto prepared = prepareFolder (options); prepared.failed())
        return Written::failure (prepared.getErrorMessage());
    if (! options.libraryRoot.createDirectory())
        return Written::failure ("Could not create the shared Library folder.");

    // One step after the other; the first that fails ends the installation.
    auto step = copyProgram (programs.launcher, folder.getChildFile ("launcher/launcher.exe"));
    // Each step runs just when the one before succeeded, so `step` ends up holding the first
    // failure.
    if (step.wasOk())
        step = copyProgram (programs.engine, folder.getChildFile ("runtime/python.exe"));
    if (step.wasOk())
        step = copyProgram (programs.qc, folder.getChildFile ("qc/python.exe"));
    if (step.wasOk())
        step = writeText (folder.getChildFile ("runtime/lib/standin_probe.py"), probeSource);
    if (step.wasOk())
        step = writeText (folder.getChildFile ("qc/lib/site-packages/standin_qc/__init__.py"), qcPackageSource);
    if (step.wasOk())
        step = writeText (folder.getChildFile ("app/config.local.toml"), configText (options));
    if (step.failed())
        return Written::failure (step.getErrorMessage());

    const auto assets = assetFiles();
    for (const auto& asset : assets)
        if (const auto written = writeText (folder.getChildFile ("assets").getChildFile (asset.path), asset.bytes); written.failed())
            return Written::failure (written.getErrorMessage());
    const auto manifest = manifestText (assets);
    if (const auto written = writeText (folder.getChildFile ("assets/manifest.json"), manifest); written.failed())
        return Written::failure (written.getErrorMessage());

    // The launcher settings are not part of the digest, so the digest can be written into them.
    const auto digest = computeRuntimeDigest (folder);
    // The digest is taken from the folder itself, so the runtime files must be in place by now;
    // one changed later would no longer agree with the values below.
    if (! digest.ok)
        return Written::failure ("Could not hash the installation's runtime files.");
    InstallationValues values;
    values.manifestSha256 = sha256Hex (manifest.data(), manifest.size());
    values.manifestEntries = (int) assets.size();
    values.runtimeFileCount = digest.fileCount;
    values.runtimeListDigest = digest.listDigest;
    // The same digest under two names: here it is the code hash that also goes into the launcher
    // settings.
    values.codeHash = digest.listDigest;

    LauncherSettings settings;
    settings.codeHash = values.codeHash;
    settings.faults = options.faults;
    if (const auto written = writeText (folder.getChildFile ("launcher/launcher.cfg"), settings.toText()); written.failed())
        return Written::failure (written.getErrorMessage());
    if (const auto written = writeText (folder.getChildFile (installationMarkerName), values.toJson()); written.failed())
        return Written::failure (written.getErrorMessage());
    return Written::success (std::move (values));
}
} // namespace marrowick::standin
