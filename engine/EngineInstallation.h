#pragma once

// What this client requires of an ORVEX engine installation and of a running engine: the folder
// layout, the launcher protocol, the discovery record and the names of the shared locks. Kept in
// one header without dependencies so that every part of the client names them the same way.

namespace marrowick::orvex
{
// Installation folder layout (paths relative to the installation folder, "/" separated).
inline constexpr const char* launcherFolderName = "launcher";
inline constexpr const char* launcherFileName = "launcher.exe";
inline constexpr const char* launcherPath = "launcher/launcher.exe";
inline constexpr const char* launcherConfigPath = "launcher/launcher.cfg";
inline constexpr const char* runtimePythonPath = "runtime/python.exe";
inline constexpr const char* qcPythonPath = "qc/python.exe";
inline constexpr const char* configPath = "app/config.local.toml";
inline constexpr const char* assetsFolder = "assets";
inline constexpr const char* manifestPath = "assets/manifest.json";
inline constexpr const char* reviewedAdapterPath = "adapters/reviewed-v1.safetensors"; // inside assets
inline constexpr const char* fullAdapterPath = "adapters/full-v1.safetensors";         // inside assets
// The folders whose files the runtime integrity check lists and hashes, in listing order.
inline constexpr const char* runtimeFolders[] = { "runtime", "qc", "launcher" };

// Where installations are looked for.
inline constexpr const char* registryKey = "HKEY_CURRENT_USER\\Software\\Marrowick\\Engine\\";
inline constexpr const char* registryLauncherPath = "LauncherPath";
inline constexpr const char* registryProtocolVersion = "LauncherProtocolVersion";
inline constexpr const char* defaultInstallFolder = "Programs/Drovelin/OrvexEngine"; // below LOCALAPPDATA

// Launcher protocol.
inline constexpr int launcherProtocolVersion = 1;
inline constexpr const char* launcherStartArgument = "start";
inline constexpr const char* launcherClientArgument = "--client";
inline constexpr int maxLauncherReplyChars = 16384;

// Environment the launcher is started with.
inline constexpr const char* envEngineConfig = "MW_ENGINE_CONFIG";
inline constexpr const char* envAssetRoot = "MW_ASSET_ROOT";
inline constexpr const char* envRunDir = "MW_RUN_DIR";
inline constexpr const char* envNumbaCacheDir = "NUMBA_CACHE_DIR";
inline constexpr const char* envNumbaLocator = "NUMBA_CACHE_LOCATOR_CLASSES";
inline constexpr const char* envHfOffline = "HF_HUB_OFFLINE";
inline constexpr const char* envTransformersOffline = "TRANSFORMERS_OFFLINE";
inline constexpr const char* envNoBytecode = "PYTHONDONTWRITEBYTECODE";

// Run folder made for every start, inside the temporary folder.
inline constexpr const char* runFolderPrefix = "quorvane-orvex-runtime-";
inline constexpr const char* runConfigName = "config.toml";
inline constexpr const char* runNumbaFolder = "numba";

// Discovery record written by a running engine, below LOCALAPPDATA.
inline constexpr const char* discoveryPath = "Marrowick/run/discovery.json";
inline constexpr int discoverySchemaVersion = 1;
inline constexpr int maxDiscoveryBytes = 16384;

// Named system-wide locks.
inline constexpr const char* startupLockName = "Local\\Marrowick.Engine.Launcher";
inline constexpr const char* locatorLockPrefix = "QUORVANE-ORVEX-LOCATOR-";
} // namespace marrowick::orvex
