// The JUCE module sources are added to this library by its module targets; this file only gives the
// library a translation unit of its own.
namespace marrowick::detail { int juceLibraryAnchor = 0; }
