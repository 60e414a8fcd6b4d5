/*
 * Appends the closing summary to the report object and writes that object as JSON; the summary
 * must be added before writing.
 */
#include "proof/LabProofReport.h"

#include "proof/RunFiles.h"

namespace marrowick
{
void addProofSummary (juce::DynamicObject& report, int checks, const juce::StringArray& failures,
                      const juce::StringArray& notBuilt, const lab::BounceResult& fiveLaneBounce)
{
    // An empty list leaves the key out altogether, so a reader must take its absence as none.
    if (! notBuilt.isEmpty())
    {
        juce::Array<juce::var> names;
        for (const auto& name : notBuilt)
            names.add (name);
        report.setProperty ("notBuilt", names);
    }
    // DynamicObject keeps properties in the order they were first set, so the order of these calls
    // is the order in the file.
    report.setProperty ("passed", failures.isEmpty());
    report.setProperty ("checks", checks);
    report.setProperty ("failures", failures.joinIntoString ("; "));
    report.setProperty ("fiveLaneBounceSha256", fiveLaneBounce.sha256);
    report.setProperty ("fiveLaneFrames", (juce::int64) fiveLaneBounce.frames);
    report.setProperty ("fiveLanePeak", (double) fiveLaneBounce.peak);
}

bool writeLabProofReport (const juce::File& folder, const juce::DynamicObject::Ptr& report)
{
    return writeRunJson (folder.getChildFile ("lab-proof.json"), juce::var (report.get()));
}
} // namespace marrowick
