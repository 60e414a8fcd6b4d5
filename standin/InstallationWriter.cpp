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
    std::string bytes;
};

// A minimal safetensors file: an 8-byte little-endian header length, then the JSON header.
std::string adapterBytes (const std::string& adapterId)
{
    std::string header = "{\"__metadata__\":{\"adapter\":\"" + adapterId + "\",\"format\":\"orvex-standin\"}}";
    while (header.size() % 8 != 0)
        header += ' ';
    std::string bytes (8, '\0');
    auto length = (unsigned long long) header.size();
    for (int i = 0; i < 8; ++i)
        bytes[(size_t) i] = (char) ((length >> (8 * i)) & 0xff);
    return bytes + header;
}

// The synthesis presets the engine loads at start; each model colours its sounds a little differently.
std::string timbreBytes (const std::string& modelId, double brightness, double body)
{
    return "{\n  \"model\": \"" + modelId + "\",\n  \"brightness\": " + std::to_string (brightness)
           + ",\n  \"body\": " + std::to_string (body) + "\n}\n";
}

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
        text += i + 1 < files.size() ? ",\n" : "\n";
    }
    return text + "  ]\n}\n";
}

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

bool writeText (const juce::File& file, const std::string& text, std::string& error)
{
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (text.data(), text.size()))
    {
        error = "Could not write " + file.getFullPathName().toStdString() + ".";
        return false;
    }
    return true;
}

bool copyProgram (const juce::File& program, const juce::File& target, std::string& error)
{
    if (! program.existsAsFile())
    {
        error = "Program not found: " + program.getFullPathName().toStdString() + ".";
        return false;
    }
    if (! target.getParentDirectory().createDirectory() || ! program.copyFileTo (target)
        || ! target.setExecutePermission (true))
    {
        error = "Could not copy " + program.getFullPathName().toStdString() + ".";
        return false;
    }
    return true;
}

bool prepareFolder (const InstallationOptions& options, std::string& error)
{
    const auto& folder = options.folder;
    if (! juce::File::isAbsolutePath (folder.getFullPathName()))
    {
        error = "The installation folder must be an absolute path.";
        return false;
    }
    if (folder.exists() && ! folder.isDirectory())
    {
        error = "The installation folder is a file.";
        return false;
    }
    if (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0)
    {
        if (! options.replace || ! folder.getChildFile (installationMarkerName).existsAsFile())
        {
            error = "The installation folder is not empty and holds no earlier stand-in installation.";
            return false;
        }
        if (! folder.deleteRecursively (false))
        {
            error = "Could not remove the earlier stand-in installation.";
            return false;
        }
    }
    if (! folder.createDirectory())
    {
        error = "Could not create the installation folder.";
        return false;
    }
    return true;
}
} // namespace

std::string InstallationValues::toJson() const
{
    return "{\n  \"manifestSha256\": \"" + manifestSha256 + "\",\n  \"manifestEntries\": " + std::to_string (manifestEntries)
           + ",\n  \"runtimeFileCount\": " + std::to_string (runtimeFileCount) + ",\n  \"runtimeListDigest\": \""
           + runtimeListDigest + "\",\n  \"codeHash\": \"" + codeHash + "\"\n}\n";
}

bool writeInstallation (const InstallationOptions& options, const InstallationPrograms& programs,
                        InstallationValues& values, std::string& error)
{
    const auto& folder = options.folder;
    const auto libraryPath = options.libraryRoot.getFullPathName();
    if (! juce::File::isAbsolutePath (libraryPath) || options.libraryRoot == folder
        || options.libraryRoot.isAChildOf (folder) || folder.isAChildOf (options.libraryRoot))
    {
        error = "The shared Library must be an absolute folder outside the installation.";
        return false;
    }
    if (! prepareFolder (options, error))
        return false;
    if (! options.libraryRoot.createDirectory())
    {
        error = "Could not create the shared Library folder.";
        return false;
    }

    if (! copyProgram (programs.launcher, folder.getChildFile ("launcher/launcher.exe"), error)
        || ! copyProgram (programs.engine, folder.getChildFile ("runtime/python.exe"), error)
        || ! copyProgram (programs.qc, folder.getChildFile ("qc/python.exe"), error)
        || ! writeText (folder.getChildFile ("runtime/lib/standin_probe.py"), probeSource, error)
        || ! writeText (folder.getChildFile ("qc/lib/site-packages/standin_qc/__init__.py"), qcPackageSource, error)
        || ! writeText (folder.getChildFile ("app/config.local.toml"), configText (options), error))
        return false;

    const auto assets = assetFiles();
    for (const auto& asset : assets)
        if (! writeText (folder.getChildFile ("assets").getChildFile (asset.path), asset.bytes, error))
            return false;
    const auto manifest = manifestText (assets);
    if (! writeText (folder.getChildFile ("assets/manifest.json"), manifest, error))
        return false;

    // The launcher settings are not part of the digest, so the digest can be written into them.
    const auto digest = computeRuntimeDigest (folder);
    if (! digest.ok)
    {
        error = "Could not hash the installation's runtime files.";
        return false;
    }
    values.manifestSha256 = sha256Hex (manifest.data(), manifest.size());
    values.manifestEntries = (int) assets.size();
    values.runtimeFileCount = digest.fileCount;
    values.runtimeListDigest = digest.listDigest;
    values.codeHash = digest.listDigest;

    LauncherSettings settings;
    settings.codeHash = values.codeHash;
    settings.faults = options.faults;
    return writeText (folder.getChildFile ("launcher/launcher.cfg"), settings.toText(), error)
           && writeText (folder.getChildFile (installationMarkerName), values.toJson(), error);
}
} // namespace marrowick::standin
