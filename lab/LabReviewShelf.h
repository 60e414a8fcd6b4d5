#pragma once

#include "lab/ReviewShelfRules.h"
#include "lab/WorkspacePanels.h"

namespace marrowick::lab
{
// The strip where the candidates of a LAB generation wait: tiles A to D with a waveform, the
// length, play, and + ADD AS TRACK (or REPLACE and + TRACK for a clip's results). It only
// reports; the page fills `content` and the peaks arrive from a worker through `peaksFor`.
class LabReviewShelf final : public LabPanel
{
public:
    LabReviewShelf();

    // Takes the content; keeps the selection within the candidates; repaints.
    void setContent (const ShelfContent& content);
    const ShelfContent& shelfContent() const { return content; }
    int selectedTile() const { return selected; }

    std::function<void (const SourceItem&)> onInsert, onAudition, onReplace;
    std::function<bool (const SourceItem&)> isAuditioning;
    std::function<void()> onCancelGeneration;
    // The peaks a worker read for a candidate; nullptr while they are not here.
    std::function<const std::vector<float>* (const SourceItem&)> peaksFor;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

private:
    void paintTile (juce::Graphics& g, int index, bool candidate);

    ShelfContent content;
    int selected = 0;
    int pressedTile = -1;
    juce::Point<float> pressedAt;
    bool dragStarted = false;
};
} // namespace marrowick::lab
