#pragma once
// Marks the control that has the focus: another background colour (another one again when the
// control is required) and a box drawn around it on the window; optionally an indicator
// character beside it and the touch keyboard for text controls. Works on the window whose loop
// runs on the calling thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {
struct Control;
class Window;
}  // namespace rt

namespace core {

// What the highlight asks of the machine. The defaults are those of a machine without any of it:
// no folder in the registry or the system, no touch points, no touch-keyboard program.
struct HighlightMachine {
    std::function<std::string()> registry_common_files;    // the registry's 64-bit common folder
    std::function<std::string()> common_files;             // the system's common program-files folder
    std::function<int()> touch_points;
    std::function<int(const std::string& program)> run;    // 0 ran; kRunNotFound; other failures
};
inline constexpr int kRunNotFound = -4;

// Puts a machine in force (empty members keep the defaults); the next highlight object built
// reads its touch capability again.
void set_highlight_machine(HighlightMachine machine);

class FocusHighlightClass {
public:
    FocusHighlightClass();
    virtual ~FocusHighlightClass() = default;
    FocusHighlightClass(const FocusHighlightClass&) = delete;
    FocusHighlightClass& operator=(const FocusHighlightClass&) = delete;

    virtual void Init(bool ChangeColor, long BackgroundColor, bool UseBoldText, long BackgroundColorRequired,
                      bool DisplayBox, long BoxFillColor, long BoxBorderColor, int BoxSize,
                      long BoxFillColorRequired, long BoxBorderColorRequired, bool DisplayIndicator,
                      long IndicatorColor, const std::string& IndicatorCharacter, int IndicatorOffset);
    // The settings every procedure window uses.
    void Init();
    // Follows the focus: called for every event of the window.
    virtual void TakeEvent();
    virtual void RestoreControl();
    virtual void TakeControl(int control);
    virtual bool IsEligible(int control);
    virtual bool WantsKeyboard(int control);
    virtual void SetColor(bool on);
    virtual void DrawBox(bool on);

    // Without a switch only takes the process-wide one again.
    void SetOSK(std::optional<int> on_switch = std::nullopt);
    bool SaveControl(int control);
    void ShowKeyboard();
    void AddExcludedType(int type);

    bool ChangeColor = false;
    long BackgroundColor = 0;
    bool UseBoldText = false;
    long BackgroundColorRequired = 0;
    bool DisplayBox = false;
    long BoxFillColor = 0;
    long BoxBorderColor = 0;
    int BoxSize = 0;
    long BoxFillColorRequired = 0;
    long BoxBorderColorRequired = 0;
    bool DisplayIndicator = false;
    long IndicatorColor = 0;
    std::string IndicatorCharacter;
    int IndicatorOffset = 0;
    bool EnableOSK = false;
    std::string PopupTouchKeyboardFolder;   // the common program-files folder
    int SCField = 0;            // the control highlighted now, 0 none
    long SCColor = 0;           // its background and font style before the highlight
    int SCStyle = 0;
    int SCXPos = 0, SCYPos = 0, SCWidth = 0, SCHeight = 0;
    std::vector<int> ExcludedControlType;

private:
    rt::Control* saved_control() const;
};

// True once the touch keyboard has been started in this process.
bool touch_keyboard_started();

}  // namespace core
