# The JUCE modules are compiled once, into one static library that every target links.
pkg_check_modules(QV_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)
pkg_check_modules(QV_SYSLIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib freetype2 fontconfig alsa)

add_library(quorvane_juce STATIC ${CMAKE_CURRENT_LIST_DIR}/juce_anchor.cpp)
target_link_libraries(quorvane_juce
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra
    juce::juce_audio_basics juce::juce_audio_devices juce::juce_audio_formats
    juce::juce_audio_processors juce::juce_audio_utils
    juce::juce_dsp juce::juce_cryptography
  PUBLIC
    juce::juce_recommended_config_flags
    PkgConfig::QV_CODECS PkgConfig::QV_SYSLIBS Threads::Threads ${CMAKE_DL_LIBS})
target_compile_definitions(quorvane_juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_WEB_BROWSER=0
  # No code uses JUCE's URL streams: the engine client drives libcurl itself (session/CMakeLists.txt), since
  # JUCE's curl stream sleeps 100 ms before every request and its own socket client shifts a POST body.
  JUCE_USE_CURL=0
  JUCE_JACK=1
  JUCE_ALSA=1
  JUCE_USE_FLAC=1
  JUCE_USE_OGGVORBIS=1
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  JUCE_MODAL_LOOPS_PERMITTED=0)
# Re-export what the module targets gave this library, so users see the same headers and settings.
set_target_properties(quorvane_juce PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:quorvane_juce,INCLUDE_DIRECTORIES>"
  INTERFACE_COMPILE_DEFINITIONS "$<TARGET_PROPERTY:quorvane_juce,COMPILE_DEFINITIONS>"
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:quorvane_juce,INCLUDE_DIRECTORIES>")
# JUCE's own sources are not held to the project's warning settings.
target_compile_options(quorvane_juce PRIVATE -w)
