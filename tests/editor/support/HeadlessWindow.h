#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brixolan::test
{

// A desktop window with no native window behind it. Some components
// hit-test a click all the way up to their window before acting on it (the
// framework's keyboard plays no key otherwise); in a test they can sit in
// one of these. The framework's own windows cannot open on the bare virtual
// display the tests run on (no window manager: some window atoms are
// missing and the X server refuses the window's properties).
//
// It also paints as a window does, but only when told to: what the
// framework asks it to repaint is collected, and paintPendingRepaints()
// (the peer's performAnyPendingRepaintsNow()) paints exactly that region,
// with the software renderer, into an image of the window's size. A test
// that counts paints then sees those its components asked for and no
// others: no paint lands at a moment of the window system's choosing (a
// window of another test uncovering this one, a slow machine painting late).
class HeadlessWindow : public juce::Component
{
public:
    // A window whose subclass paints or holds its own children; it opens
    // with addToDesktop (0) and setVisible (true), as any window does.
    HeadlessWindow() = default;

    // Shows content (owned by the caller) at the window's top left.
    explicit HeadlessWindow (juce::Component& content)
    {
        setBounds (content.getBounds().withZeroOrigin());
        addAndMakeVisible (content);
        content.setTopLeftPosition (0, 0);
        addToDesktop (0);
        setVisible (true);
    }

    ~HeadlessWindow() override
    {
        removeFromDesktop();
    }

    // Paints what was asked to be repainted since the last time.
    void paintPendingRepaints()
    {
        if (auto* peer = getPeer())
            peer->performAnyPendingRepaintsNow();
    }

    // The region waiting to be painted, in the window's coordinates.
    juce::RectangleList<int> getPendingRepaints() const
    {
        if (auto* peer = dynamic_cast<const Peer*> (getPeer()))
            return peer->pending;

        return {};
    }

    // How often the window has painted, and what it holds now.
    int getNumWindowPaints() const
    {
        if (auto* peer = dynamic_cast<const Peer*> (getPeer()))
            return peer->numPaints;

        return 0;
    }

    juce::Image getPaintedImage() const
    {
        if (auto* peer = dynamic_cast<const Peer*> (getPeer()))
            return peer->image;

        return {};
    }

    // The window's stand-in peer; tests may give one to other desktop
    // components too.
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (juce::Component& component, int styleFlags) : juce::ComponentPeer (component, styleFlags) {}

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> localPosition, bool) const override { return bounds.withZeroOrigin().contains (localPosition); }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return false; }
        void toFront (bool) override {}
        void toBehind (juce::ComponentPeer*) override {}
        bool isFocused() const override { return false; }
        void grabFocus() override {}
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

        void repaint (const juce::Rectangle<int>& area) override
        {
            pending.add (area.getIntersection (bounds.withZeroOrigin()));
        }

        // As a native window paints: the pending region at once, clipped to
        // it, through the framework's own paint entry point.
        void performAnyPendingRepaintsNow() override
        {
            if (pending.isEmpty())
                return;

            if (image.getWidth() != bounds.getWidth() || image.getHeight() != bounds.getHeight())
                image = juce::Image (juce::Image::ARGB, juce::jmax (1, bounds.getWidth()), juce::jmax (1, bounds.getHeight()),
                                     true, juce::SoftwareImageType());

            const auto region = pending;
            pending.clear();

            juce::LowLevelGraphicsSoftwareRenderer renderer (image, {}, region);
            handlePaint (renderer);
            ++numPaints;
        }

        juce::Rectangle<int> bounds;
        juce::RectangleList<int> pending;
        juce::Image image;
        int numPaints = 0;
    };

private:
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new Peer (*this, styleFlags); }
};

} // namespace brixolan::test
