/*
 * Checks an installation's configuration text and builds a new one that points at the folder it is
 * now in. readEngineConfig drives the work: parseEngineConfigText splits the file into a table of
 * raw values, which are then decoded as JSON where their content matters. Paths inside the
 * installation must fit together around the old asset root and are replaced by the new folder's,
 * while the library and hf_home paths are kept. The result is written line by line, and one failed
 * check refuses the whole configuration.
 */
#include "engine/EngineConfig.h"

#include "engine/ClientFolders.h"
#include "engine/EngineFileChecks.h"
#include "engine/EngineInstallation.h"
#include "engine/StrictJson.h"
#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
constexpr int maxConfigBytes = 16384;

// Full names as parseEngineConfigText builds them. A new key needs a place here and a line in the
// text that readEngineConfig writes; with only the first it would be accepted and then dropped.
const char* const knownKeys[] = {
    "library.root",           "engine.host",      "engine.device",      "engine.hf_home",
    "engine.pemmick_python",  "engine.default_adapter", "engine.default_strength", "engine.models",
    "engine.asset_root",      "engine.queue_max", "engine.pitch_retries", "engine.adapters.reviewed-v1",
    "engine.adapters.full-v1",
};

bool isKnownKey (const juce::String& key)
{
    for (const char* known : knownKeys)
        if (key == known)
            return true;
    return false;
}

// Only absolute texts become paths; a relative one must never be resolved against a working folder.
juce::File absolutePath (const juce::String& text)
{
    // An empty File is the one sign of failure, so a missing key, a value that is no string and a
    // relative path all meet the same test in the caller.
    return platform::isAbsolutePathText (text) ? juce::File (text) : juce::File();
}

// "engine.queue_max" and "engine.pitch_retries": digits only, at most 10000. The value is returned
// in plain decimal form, since TOML refuses the leading zeros that the digits may carry.
bool readCount (const juce::String& raw, juce::String& decimal)
{
    if (raw.isEmpty() || ! raw.containsOnly ("0123456789"))
        return false;
    int value = 0;
    for (auto c : raw)
    {
        // The limit is tested after each digit, so value never exceeds 100009 and a long run of
        // digits cannot overflow. "0012" gives 12; "10001" fails at its last digit.
        value = value * 10 + (int) (c - '0');
        if (value > 10000)
            return false;
    }
    decimal = juce::String (value);
    return true;
}
} // namespace

// On false the table may still hold the keys read before the bad line, so it must not be used.
bool parseEngineConfigText (const juce::String& text, EngineConfigTable& table)
{
    table.clear();
    juce::StringArray lines;
    lines.addLines (text); // line feed, carriage return or both end a line
    juce::String section;
    bool inSection = false;
    for (const auto& rawLine : lines)
    {
        const auto line = rawLine.trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        if (line.startsWithChar ('[') && line.endsWithChar (']'))
        {
            // Nothing is trimmed inside the brackets, so "[ engine ]" is refused. A section may be
            // opened twice, as only keys are tested for repeats.
            section = line.substring (1, line.length() - 1);
            if (section != "library" && section != "engine" && section != "engine.adapters")
                return false;
            inSection = true;
            continue;
        }
        const int equals = line.indexOfChar ('=');
        if (equals < 1 || ! inSection)
            return false;
        const auto key = section + "." + line.substring (0, equals).trim();
        if (table.count (key) != 0)
            return false;
        table[key] = line.substring (equals + 1).trim();
    }
    return true;
}

juce::String configValue (const EngineConfigTable& table, const juce::String& key)
{
    const auto it = table.find (key);
    if (it == table.end())
        return {};
    juce::var value;
    if (! parseStrictJson (it->second, value) || ! value.isString())
        return {};
    return value.toString();
}

juce::String quoteTomlString (const juce::String& text)
{
    juce::String out ("\"");
    for (auto c : text)
    {
        switch (c)
        {
            case '"': out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\b': out << "\\b"; break;
            case '\t': out << "\\t"; break;
            case '\n': out << "\\n"; break;
            case '\f': out << "\\f"; break;
            case '\r': out << "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4).toUpperCase();
                else
                    out += c;
        }
    }
    return out + "\"";
}

bool readEngineConfig (const juce::File& engineFolder, juce::String& relocatedConfig, juce::File* sharedLibraryRoot)
{
    // Cleared first and filled last, so a false return leaves it empty; sharedLibraryRoot is not
    // touched on false.
    relocatedConfig.clear();
    if (engineFolder.getFullPathName().isEmpty())
        return false;
    const auto configFile = engineFolder.getChildFile (orvex::configPath);
    if (! isInsideFolder (configFile, engineFolder))
        return false;
    juce::String text;
    if (! readSmallTextFile (configFile, 1, maxConfigBytes, text))
        return false;

    EngineConfigTable table;
    if (! parseEngineConfigText (text, table))
        return false;
    for (const auto& entry : table)
        if (! isKnownKey (entry.first))
            return false;

    const auto library = absolutePath (configValue (table, "library.root"));
    const auto assetRoot = absolutePath (configValue (table, "engine.asset_root"));
    const auto pemmick = absolutePath (configValue (table, "engine.pemmick_python"));
    const auto hfHome = absolutePath (configValue (table, "engine.hf_home"));

    // The shared Library must be reached without a link, like every folder engine setup trusts.
    if (library == juce::File() || ! isUnredirected (library, true) || ! library.hasReadAccess())
        return false;
    if (assetRoot == juce::File() || assetRoot.getFileName() != orvex::assetsFolder)
        return false;
    if (hfHome == juce::File())
        return false;

    // The old interpreter path must sit at the expected place beside the old assets. Only then
    // does swapping in the path under engineFolder keep its meaning; the two adapters below are
    // held to the same rule.
    if (pemmick == juce::File() || pemmick != assetRoot.getParentDirectory().getChildFile (orvex::qcPythonPath))
        return false;
    const auto reviewed = absolutePath (configValue (table, "engine.adapters.reviewed-v1"));
    if (reviewed == juce::File() || reviewed != assetRoot.getChildFile (orvex::reviewedAdapterPath))
        return false;
    const auto full = absolutePath (configValue (table, "engine.adapters.full-v1"));
    if (full == juce::File() || full != assetRoot.getChildFile (orvex::fullAdapterPath))
        return false;

    if (configValue (table, "engine.host") != "127.0.0.1" || configValue (table, "engine.default_adapter") != "full-v1")
        return false;
    const auto device = configValue (table, "engine.device");
    if (device != "auto" && device != "cpu" && device != "cuda")
        return false;

    juce::var models;
    // The count comes first because at() throws on a missing key.
    if (table.count ("engine.models") == 0 || ! parseStrictJson (table.at ("engine.models"), models))
        return false;
    const auto* modelList = models.getArray();
    if (modelList == nullptr || modelList->size() != 2 || ! (*modelList)[0].isString() || ! (*modelList)[1].isString()
        || (*modelList)[0].toString() != "small-sfx" || (*modelList)[1].toString() != "small-music")
        return false;

    juce::var strength;
    // The brackets turn the bare number into a list: 0.5 is read as [0.5], while a text such as
    // 0.5, 1 gives two items and is refused.
    if (table.count ("engine.default_strength") == 0
        || ! parseStrictJson ("[" + table.at ("engine.default_strength") + "]", strength))
        return false;
    const auto* strengthList = strength.getArray();
    if (strengthList == nullptr || strengthList->size() != 1 || ! isJsonNumber ((*strengthList)[0]))
        return false;
    const double strengthValue = (double) (*strengthList)[0];
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (! (strengthValue >= 0.0 && strengthValue <= 1.0))
        return false;

    const auto& root = engineFolder;
    juce::String out;
    out << "[library]\n";
    out << "root = " << quoteTomlString (library.getFullPathName()) << "\n";
    out << "[engine]\n";
    out << "host = \"127.0.0.1\"\n";
    // The raw text still carries its quotes and has been found to decode to one of the three
    // names, so it goes out as it stands. The strength below is copied likewise and keeps its
    // written precision.
    out << "device = " << table.at ("engine.device") << "\n";
    out << "hf_home = " << quoteTomlString (hfHome.getFullPathName()) << "\n";
    out << "pemmick_python = " << quoteTomlString (root.getChildFile (orvex::qcPythonPath).getFullPathName()) << "\n";
    out << "default_adapter = \"full-v1\"\n";
    out << "default_strength = " << table.at ("engine.default_strength") << "\n";
    out << "models = [\"small-sfx\", \"small-music\"]\n";
    const auto assets = root.getChildFile (orvex::assetsFolder);
    out << "asset_root = " << quoteTomlString (assets.getFullPathName()) << "\n";
    for (const char* name : { "queue_max", "pitch_retries" })
    {
        const auto it = table.find (juce::String ("engine.") + name);
        if (it == table.end())
            continue;
        juce::String decimal;
        if (! readCount (it->second, decimal))
            return false;
        out << name << " = " << decimal << "\n";
    }
    // This section must come last, since a key written after its header would belong to
    // engine.adapters.
    out << "[engine.adapters]\n";
    out << "reviewed-v1 = " << quoteTomlString (assets.getChildFile (orvex::reviewedAdapterPath).getFullPathName()) << "\n";
    out << "full-v1 = " << quoteTomlString (assets.getChildFile (orvex::fullAdapterPath).getFullPathName()) << "\n";

    relocatedConfig = out;
    if (sharedLibraryRoot != nullptr)
        *sharedLibraryRoot = library;
    return true;
}
} // namespace marrowick
