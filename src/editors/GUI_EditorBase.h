#pragma once
#include "engine/GRect.h"
#include "gui/GUI_Callback.h"
#include "gui/GUI_Drag.h"
#include "gui/GUI_WindowBase.h"
#include "sim/SIM_ShipHull.h"

#include <string>
#include <vector>

class GUI_ButtonText;
class SIM_ShipHull;

// The panel every hull sub-editor is: 300 x 512 beside the hull view. A
// sub-editor owns copies of one section's items, draws them over the view,
// reads them from the hull's file and writes them back as its section.
class GUI_EditorBase : public GUI_WindowBase {
public:
    // The hull view: the picture spans 512 view pixels from (200, 100).
    static constexpr float kViewLeft = 200.0f;
    static constexpr float kViewTop = 100.0f;
    static constexpr float kViewRight = 712.0f;
    static constexpr float kViewBottom = 712.0f;
    // The hull picture's side in view pixels (twice its 256 picture units).
    static constexpr float kPictureSize = 512.0f;
    static constexpr float kPanelLeft = 724.0f;
    static constexpr float kPanelTop = 100.0f;

    GUI_EditorBase();

    void Draw() override;

    virtual void DrawItems() {}
    // Appends the section's text: header, one line per item, an empty line.
    virtual void WriteSection(std::string& out) const = 0;
    virtual void ReadSection(const SIM_ShipHull& hull) = 0;
    virtual const char* SectionName() const = 0;
    virtual bool HasItems() const = 0;
    // A place one of the section's lines gives, in that line's own units,
    // with the spans the hull reader takes on each axis.
    struct Place {
        std::string what; // as the author reads it: "Engine glow 2"
        float x = 0.0f;
        float y = 0.0f;
        SIM_ShipHull::Span across = SIM_ShipHull::kPictureSpan;
        SIM_ShipHull::Span down = SIM_ShipHull::kPictureSpan;
        bool Taken() const { return across.Holds(x) && down.Holds(y); }
    };
    // Every place the section would be written with (each item's, its
    // rectangle's corners, its emitters' or hardpoints').
    virtual void ListPlaces(std::vector<Place>& out) const { (void)out; }
    // What the author should hear of the section a save writes (items it
    // keeps where the game will not take or show them); empty when nothing.
    // Every editor keeps what it places, drags or moves where the reader
    // takes it, so a place outside was read so from the file and not moved
    // since: it is saved as it was, and named.
    virtual std::string SaveNotes() const { return OffHullNotes(); }
    std::string OffHullNotes() const;
    // A value kept inside what the reader takes.
    static float Hold(float value, SIM_ShipHull::Span span);
    // "Engine glow 2": an item's kind from the string table and its number.
    static std::string ItemName(const char* key, size_t index);

    // Clicks and keys on the hull view that no window took.
    virtual bool OnViewLeftClick(float x, float y);
    virtual bool OnViewRightClick(float x, float y);
    virtual void OnEditorKey(int key);
    // One step of a drag on the view (a point, a slot, a rectangle being
    // pulled): follows the pointer while the button is down, ends at the
    // pointer once it is up.
    virtual void StepDrag(float mouseX, float mouseY, bool leftDown) { (void)mouseX, (void)mouseY, (void)leftDown; }

    const SIM_ShipHull* GetHull() const { return m_hull; }

    // The raw values of a section of a file, in file order.
    static std::vector<std::string> ReadRawValues(const std::string& fileName, const char* section);
    // Comma-separated fields, blanks around each trimmed.
    static std::vector<std::string> SplitFields(const std::string& value, char separator = ',');
    static float ToFloat(const std::string& field);
    static bool InView(float x, float y);

protected:
    // A button at (l, t, r, b) from the panel's corner, grown to the right
    // as far as its label needs to keep clear of the skin's end caps.
    GUI_ButtonText* AddPanelButton(const char* key, GUI_Callback callback, float l, float t, float r, float b);
    // The panel's buttons from index `first` on made as wide as the widest
    // of them, so that a column reads as one.
    void EvenColumn(size_t first);
    void DrawLabel(const std::string& text, float x, float y, float size = 16.0f) const;
    void SetHull(const SIM_ShipHull& hull) { m_hull = &hull; }
    // A press on the view starts a drag; it is let go where the button went
    // up, even when the next press came in the same frame (GUI_Drag).
    void BeginViewDrag() { m_viewDrag.Begin(); }
    // Once a frame, from the editor's drawing: StepDrag at the pointer.
    void StepViewDrag();

    const SIM_ShipHull* m_hull = nullptr;

private:
    GUI_Drag m_viewDrag{[this](float x, float y) {
        StepDrag(x, y, true);
        StepDrag(x, y, false);
    }};
};
