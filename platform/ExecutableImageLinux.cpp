/*
 * Applies the ELF header check to a file once RegularFileReader has opened it.
 */
#include "platform/ExecutableImage.h"

#include "platform/RegularFileReader.h"

namespace marrowick::platform
{
bool isX64Executable (const juce::File& file)
{
    RegularFileReader in (file);
    return in.isOpen() && isElfX8664Image (in);
}
} // namespace marrowick::platform
