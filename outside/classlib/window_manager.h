#pragma once
// WindowManager: runs one window of a procedure — set-up, event loop, dispatch of each event to
// the components and to the operations a procedure overrides, and the record-form protocol
// (prime the record for the request, write it on completion).
#include <cstdint>
#include <map>
#include <vector>

#include "outside/classlib/window_component.h"
#include "outside/runtime/value.h"
#include "outside/runtime/window.h"

namespace datos {
class FileManager;
class Record;
class RelationManager;
}  // namespace datos

namespace classlib {

class ErrorClass;
class TranslatorClass;

class WindowManager {
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    virtual ~WindowManager() = default;

    // The operations a procedure overrides, in their fixed order. A class that overrides one Run
    // or one Open brings the other back into scope with a using-declaration.
    virtual void Ask();                      // the event loop
    virtual int Init();
    virtual int Kill();                      // kLevelNotify when Init never ran or Kill already did
    virtual void Open();                     // opens the window given to Open(window, owner)
    virtual void Open(rt::Window& window, rt::Window* owner = nullptr);
    virtual void PrimeFields() {}            // values of a new record, before its window opens
    virtual int PrimeUpdate();               // prepares the primary record for the request
    virtual void Reset(bool force = false);
    virtual void RestoreField(int control);  // back to the value it had when the window opened
    virtual int Run();                       // Init, Ask, Kill; answers the response
    virtual int Run(int number, int request);
    virtual void SetAlerts();
    virtual void SetResponse(int response);  // answers response and closes the window
    virtual int TakeAccepted();
    virtual int TakeCompleted();
    virtual int TakeCloseEvent();            // kLevelNotify keeps the window open
    virtual int TakeEvent();
    virtual int TakeFieldEvent();
    virtual int TakeNewSelection() { return kLevelBenign; }
    virtual int TakeNotify() { return kLevelBenign; }
    virtual int TakeRejected();
    virtual int TakeSelected() { return kLevelBenign; }
    virtual int TakeWindowEvent();
    virtual void Update();                   // screen values into their variables
    virtual int TakeDisableButton();         // an accepted event on a disabled control
    virtual int InsertAction();
    virtual int ChangeAction();
    virtual int DeleteAction();
    virtual int SaveOnChangeAction();
    virtual int SaveOnInsertAction();
    virtual void OnCloseEventCancelled() {}

    // Components see every event first, in the order they were added.
    void AddItem(WindowComponent& component);
    // The translator translates the window as it opens.
    void AddItem(TranslatorClass& translator);
    // A control that closes the window with the response (the close button).
    void AddItem(int control, int response);
    // The file the form writes; without one, the primary relation's file.
    void AddUpdateFile(datos::FileManager& file);
    // The ditto key copies a field from `history`, which keeps each record the form saves.
    void AddHistoryFile(datos::Record& history, datos::Record& record);
    void AddHistoryField(int control, int field_number);   // field numbers from 1

    int Request = 0;
    int Response = 0;
    int FirstField = 0;                      // selected when the window opens
    std::uint8_t* VCRRequest = nullptr;      // the thread's navigation request
    ErrorClass* Errors = nullptr;
    int OkControl = 0;                       // completes the window
    int CancelControl = 0;                   // cancels it, unless registered with a response
    bool AcceptAll = true;                   // the completion first accepts every control again
    bool FilesOpened = false;
    bool ForcedReset = false;                // force still to pass to the next reset
    bool BatchMode = false;                  // after an insert the form primes the next record
    datos::RelationManager* Primary = nullptr;
    int HistoryKey = 0;

    rt::Window* window() const { return window_; }
    rt::Window* owner() const { return owner_; }
    const rt::Event& event() const;
    int field() const { return event().control; }
    int keycode() const { return event().keycode; }
    // True while the completion accepts every control again; resets wait until it ends.
    bool accepting_all() const { return accepting_all_; }
    const std::vector<WindowComponent*>& components() const { return components_; }

private:
    struct ResponseButton {
        int control;
        int response;
    };
    struct HistoryField {
        int control;
        int field_number;
    };

    int take_ok();
    bool accept_all_controls();
    int take_history(int control);
    datos::FileManager* update_file() const;
    void keep_record();
    void restore_record();
    void keep_history();

    rt::Window* window_ = nullptr;
    rt::Window* owner_ = nullptr;
    TranslatorClass* translator_ = nullptr;
    std::vector<WindowComponent*> components_;
    std::vector<ResponseButton> buttons_;
    datos::FileManager* update_file_ = nullptr;
    datos::Record* history_ = nullptr;
    datos::Record* history_record_ = nullptr;
    std::vector<HistoryField> history_fields_;
    std::vector<rt::Value> kept_record_;     // the primary record as the request found it
    std::map<int, rt::Value> opened_values_; // each control's value when the window opened
    bool initialised_ = false;
    bool accepting_all_ = false;
    bool reset_deferred_ = false;
    bool batch_saved_ = false;
};

}  // namespace classlib
